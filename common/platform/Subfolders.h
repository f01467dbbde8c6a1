// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <atomic>
#include <vector>

namespace Platform {

struct SubfolderRecord {
    QString strName;
    bool bLink = false;              // a symbolic link to a folder
    // False only where the file system counts subfolders in the link count and this one has
    // none (ext4, tmpfs, xfs: st_nlink == 2); true whenever that is not known.
    bool bMayHaveSubfolders = true;
};

// The folders and links to folders in path, hidden ones included, unsorted. An entry that
// vanishes while listed is skipped. False with the last error set (3 missing, 5 unreadable)
// when path cannot be read; stop, when set, ends the listing early with what was found.
bool ListSubfolders(const QString &path, std::vector<SubfolderRecord> &out,
                    const std::atomic<bool> *stop = nullptr);

} // namespace Platform
