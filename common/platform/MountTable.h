// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace Platform {

enum class MountClass { Pseudo, Local, Network };

// One line of /proc/self/mountinfo.
struct MountEntry {
    QString strMountPoint;
    QString strType;     // "ext4", "fuse.sshfs", ...
    QString strSource;   // "/dev/sdb1", "server:/export", "//host/share"
    QString strRoot;     // the folder of the file system that is mounted (bind mounts)
    bool bReadOnly = false;

    bool operator==(const MountEntry &) const = default;
};

// Parses the text of a mountinfo file; lines that do not have its shape are skipped.
// Octal escapes (\040 for a blank) are undone; names that are not UTF-8 keep their bytes.
QList<MountEntry> ParseMountInfo(const QByteArray &text);
// The current table of this process; empty when it cannot be read.
QList<MountEntry> ReadMountTable();

// Pseudo: kernel and runtime file systems nobody keeps files on, and "/" (always shown on
// its own). Network: network file systems. Local: everything else.
MountClass ClassifyMount(const MountEntry &entry);

// Calls back on the owning thread's event loop when the kernel reports that the mount table
// changed and the entries read again differ from the last ones.
class CMountWatch
{
public:
    using Callback = std::function<void(const QList<MountEntry> &entries)>;

    CMountWatch();
    ~CMountWatch();
    CMountWatch(const CMountWatch &) = delete;
    CMountWatch &operator=(const CMountWatch &) = delete;

    void SetCallback(Callback fn);
    // False when /proc/self/mountinfo cannot be opened (no notifications then).
    bool IsValid() const;
    const QList<MountEntry> &Entries() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Platform
