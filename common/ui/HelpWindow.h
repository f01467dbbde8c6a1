// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// Opens page of the manual both programs carry (HELP_PAGE_*) in a non-modal window, scrolled to
// anchor (the top when empty). There is
// one such window per process: a later call raises it, moves it to parent's window (so a modal
// dialog does not block it) and scrolls to the new anchor.
void ShowHelp(QWidget *parent, const QString &page, const QString &anchor = {});

inline const QString HELP_PAGE_FERROW = QStringLiteral("ferrow.html");
inline const QString HELP_PAGE_SCANLET = QStringLiteral("scanlet.html");
