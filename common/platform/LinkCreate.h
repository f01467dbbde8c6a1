// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/platform/PathAnchor.h"

#include <QByteArray>
#include <QString>

namespace Platform {

// A new symbolic link at path holding text; an existing entry is never replaced (183).
bool CreateSymbolicLink(const QString &path, const QByteArray &text, PathAnchor *anchor = nullptr);
// A new hard link at path to the file existing; neither path is followed through a link.
bool CreateHardLink(const QString &existing, const QString &path, PathAnchor *anchor = nullptr);
// True when path exists as a folder that is not a link (links not followed).
bool IsRealFolder(const QString &path, PathAnchor *anchor = nullptr);

} // namespace Platform
