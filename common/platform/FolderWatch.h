// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace Platform {

enum class FolderEvent { Created, Removed, Renamed, Changed, FolderGone };

// inotify watches on folders (each folder itself, not its subfolders): entries created,
// removed, moved in or out, attributes changed, files written; the folder itself removed or
// moved. Events are read on the owning thread's event loop.
// A folder that cannot be watched (gone, unreadable, the per-user watch limit reached) is left
// unwatched; that is never reported as an error.
class CFolderWatch
{
public:
    // folder: the watched folder as added; name: the entry inside it (empty for the folder
    // itself); for Renamed, name is the old name and newName the new one when both are known.
    using Callback = std::function<void(const QString &folder, FolderEvent event,
                                        const QString &name, const QString &newName, bool isDir)>;

    CFolderWatch();
    ~CFolderWatch();
    CFolderWatch(const CFolderWatch &) = delete;
    CFolderWatch &operator=(const CFolderWatch &) = delete;

    void SetCallback(Callback fn);
    bool AddFolder(const QString &path);
    void RemoveFolder(const QString &path);
    void Clear();
    QStringList Folders() const;
    // True when any watched folder changed since the last call; clears the flag. Reads what the
    // kernel has queued first, so it also works without an event loop turn.
    bool TakeChanged();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Platform
