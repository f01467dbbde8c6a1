// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A path as the user typed it, made absolute and clean: a file:// URI is its local path, "~" and
// "~/" are the home folder, a relative path is taken below base, "." and ".." are resolved by
// name and repeated or trailing slashes go. Empty stays empty.
QString CleanBrowsePath(const QString &text, const QString &base);

// The local path of a file:// URI (host empty or "localhost"), percent escapes decoded; any
// other text as it is.
QString LocalPathFromUri(const QString &text);

// What the path combo's text asks for: a folder to open, a file mask, or both.
struct PathAndMask
{
    QString strFolder; // empty: stay in the current folder
    QString strMask;   // empty: keep the mask
};

// text is not an existing folder: a last part with an extension is a mask for the folder before
// it ("/data/*.txt"); a bare name is a mask alone ("*.txt", "report"); anything else is a folder,
// which the tree then reports when it does not exist.
PathAndMask SplitPathAndMask(const QString &text);
