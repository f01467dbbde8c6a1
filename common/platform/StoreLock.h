// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The settings store's cross-process write lock: a file made with O_EXCL and held with flock(),
// the protocol QLockFile follows, so writers using either exclude each other. Unlike QLockFile
// it writes the lock file without fdatasync: a lock needs no durability, and on ext4 any
// fdatasync commits the journal and with it the data other writes left in the page cache.
class CStoreLock
{
public:
    explicit CStoreLock(QString path);
    ~CStoreLock();
    CStoreLock(const CStoreLock &) = delete;
    CStoreLock &operator=(const CStoreLock &) = delete;

    // Waits up to waitMs while another writer holds the file (QLockFile's own wait, which also
    // removes a lock its dead owner left).
    bool TryLock(int waitMs);
    void Unlock();

private:
    QString m_strPath;
    int m_fd = -1;
    std::unique_ptr<QLockFile> m_pWaitedLock;
};
