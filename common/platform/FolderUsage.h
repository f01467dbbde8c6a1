// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QString>
#include <atomic>
#include <unordered_set>
#include <vector>

namespace Platform {

// Sums of sizes stop at the largest value instead of wrapping round (sparse files can declare
// sizes near 2^63 each).
inline quint64 SaturatingAdd(quint64 a, quint64 b)
{
    return a > ~quint64(0) - b ? ~quint64(0) : a + b;
}

inline void SaturatingAdd(std::atomic<quint64> &sum, quint64 add)
{
    quint64 old = sum.load(std::memory_order_relaxed);
    while (!sum.compare_exchange_weak(old, SaturatingAdd(old, add), std::memory_order_relaxed)) {
    }
}

// Files with more than one name, and folders, as seen by every reader of one tree (any
// thread): such a file is counted by the first folder that offers it, and a folder seen twice
// (a bind mount of the same file system) is entered once.
class CLinkSet
{
public:
    // True the first time (device, inode) is offered.
    bool Insert(quint64 device, quint64 inode);

private:
    struct Key {
        quint64 device;
        quint64 inode;
        friend bool operator==(const Key &, const Key &) = default;
    };
    struct KeyHash {
        size_t operator()(const Key &key) const { return size_t(key.inode * 0x9E3779B97F4A7C15ULL ^ key.device); }
    };
    QMutex m_mutex;
    std::unordered_set<Key, KeyHash> m_seen; // under m_mutex
};

// What one folder holds, without its subfolders' contents.
struct FolderUsage {
    quint64 nDataBytes = 0;          // st_size of every entry that is no folder (links as links)
    quint64 nAllocBytes = 0;         // st_blocks * 512 of the same
    std::vector<QString> aFolders;   // subfolders on device not seen before; never a link, never a
                                     // mount point of another file system
};

// Reads the entries of the folder path without following any link. device 0 is taken from
// path itself (the root of a walk) and returned. False (last error set) when the folder cannot
// be read, and when stop was set meanwhile (out then holds what was read so far).
bool ReadFolderUsage(const QString &path, quint64 &device, CLinkSet &links, const std::atomic<bool> &stop,
                     FolderUsage &out);

} // namespace Platform
