// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace Platform {

// Creates a new file beside target under a fresh hidden temporary name (mode 0600, O_CLOEXEC)
// and returns its descriptor, with the name in tempPath; -1 with errno on failure.
int CreateTempBeside(const QByteArray &target, QByteArray &tempPath);
// Creates a symbolic link holding text beside target under a fresh temporary name; returns that
// name, or empty with errno on failure.
QByteArray MakeTempLink(const QByteArray &text, const QByteArray &target);

} // namespace Platform
