// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/archive/SlArchivePath.h"

#include "common/platform/FileSystem.h"
#include "scanlet/archive/Archiver.h"

// Each pass tries a shorter prefix, cut at its last slash: "/x/a.zip/sub/" is trimmed to
// "/x/a.zip/sub", then "/x/a.zip" is tried. Only prefixes with an archive extension are checked on
// disk, and the first one found there decides the answer.
bool SplitArchivePath(const QString &path, QString &archive, QString &folder)
{
    qsizetype end = path.size();
    // The end > 1 test keeps the leading '/' of a path such as "/", so a bare root is never
    // trimmed to nothing.
    while (end > 1 && path[end - 1] == u'/')
        --end;
    while (end > 0) {
        const QString candidate = path.left(end);
        if (CArchiver::GetLibraryIndex(candidate) >= 0) {
            const quint32 attributes = Platform::GetFileAttributes(candidate);
            if (attributes != INVALID_FILE_ATTRIBUTES) {
                constexpr quint32 NOT_A_FILE = FILE_ATTRIBUTE_DIRECTORY
                    | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
                // A folder, device or link with an archive name ends the search with false instead
                // of trying shorter prefixes; so does a file for which no library loads.
                if ((attributes & NOT_A_FILE) || !CArchiver().LoadLibraryFor(candidate))
                    return false;
                archive = candidate;
                // end + 1 skips the separating slash; when the whole path is the archive, mid past
                // the end gives an empty folder.
                folder = path.mid(end + 1);
                while (folder.endsWith(u'/'))
                    folder.chop(1);
                return true;
            }
        }
        const qsizetype slash = path.lastIndexOf(u'/', end - 1);
        // A slash at index 0 or no slash at all stops the search, so neither "/" nor an empty
        // prefix is ever looked up.
        if (slash <= 0)
            return false;
        end = slash;
    }
    return false;
}
