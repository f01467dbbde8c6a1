// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <QWidget>

// A control of a dialog by its object name, as a user finds it by its label. A missing control
// ends the test run at once: every later step would only dereference null.
template<typename T = QPushButton>
T *Child(const QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}
