// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/platform/PathAnchor.h"

#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

namespace Platform {

// One open file. Reading never opens a fifo, socket or device (ERROR_NOT_SUPPORTED) and never
// follows a link. Writing is fail-safe: the file is written under a temporary name in its
// folder and renamed into place only by Close, so a failed, cancelled or killed write never
// leaves a partial file under the target's name, and an existing target keeps its old content
// until then. A read-only existing target is refused with ERROR_ACCESS_DENIED before anything
// is written.
class FileHandle
{
public:
    FileHandle() = default;
    ~FileHandle(); // discards an uncommitted write
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    bool OpenRead(const QString &path, PathAnchor *anchor = nullptr);
    // A file that a listing has just shown as a regular file of listedSize bytes, opened for
    // comparing only: no fstat. Should more than listedSize bytes come (the entry was swapped
    // for a device since), its type is checked then, and anything but a regular file fails
    // with ERROR_NOT_SUPPORTED. Not for copying: owner, identity and holes stay unknown.
    bool OpenListed(const QString &path, quint64 listedSize, PathAnchor *anchor = nullptr);
    // createNew: fail with ERROR_FILE_EXISTS when the target exists (nothing is replaced).
    // knownNew: the caller knows the name is free and saves the look-up; the commit then fails
    // with ERROR_ALREADY_EXISTS should the name have been taken meanwhile.
    // unnamed: a new file is written without any name until Close links it into place (where
    // the file system allows), one directory operation instead of two. Meant for content that
    // is written at once: a longer write keeps its visible temporary name.
    bool OpenWrite(const QString &path, bool createNew, PathAnchor *anchor = nullptr, bool knownNew = false,
                   bool unnamed = false);
    bool IsOpen() const { return m_fd >= 0; }
    bool IsWriting() const { return m_writing; }
    int Descriptor() const { return m_fd; }

    // Bytes transferred, or -1. Short counts only at the end of the file.
    qint64 Read(void *buffer, qint64 count);
    qint64 Write(const void *buffer, qint64 count);
    // Moves up to count bytes from source's current position to this file's (in the kernel
    // where it can); bytes moved, 0 at the end of the source, -1 on failure.
    qint64 CopyFrom(FileHandle &source, qint64 count);
    // A read whose file has holes (fewer blocks than its size needs).
    bool IsSparse() const;
    // Back to the start of the file.
    bool Rewind();
    // Like CopyFrom, but a hole of the source becomes a hole here instead of written zeros; the
    // count includes the holes passed. At the end of the source this file gets its length.
    qint64 CopySparseFrom(FileHandle &source, qint64 count);
    // The source's extended attributes (ACLs and capabilities among them) onto this file. False
    // with the error of the first one refused; the others are still copied.
    bool CopyExtendedAttributesFrom(const FileHandle &source);

    bool SetTimes(quint64 ftLastAccess, quint64 ftLastWrite);
    bool SetMode(quint32 mode);
    // Gives the file source's owner and group when the process may (as root); true otherwise.
    bool CopyOwnerFrom(const FileHandle &source);
    // This write replaces an existing file that is the open source itself under another name
    // (a hard link, a path through a link).
    bool ReplacesFileOf(const FileHandle &source) const;

    // Closes; a write is committed (renamed into place; a new file never replaces an entry that
    // appeared meanwhile). False when committing failed, in which case the written data is
    // removed and the old target stays. The last error is left as it was before on success.
    bool Close();
    // Closes and removes whatever this write created; the old target stays. Reads just close.
    void Discard();

private:
    int OpenNoFollow(const QString &path, PathAnchor *anchor, AtPath &at);
    bool CheckTypeBeyond(qint64 got);
    qint64 ReadFully(void *buffer, qint64 count);
    int CommitUnnamed();
    bool NewFileOwnedBy(uid_t uid, gid_t gid);

    int m_fd = -1;
    bool m_writing = false;
    bool m_noCopyRange = false; // copy_file_range refused once: use read and write
    bool m_replacing = false;  // a write over an existing target
    bool m_unnamed = false;    // a new file without a temporary name (m_tempName empty)
    qint64 m_unchecked = -1;   // OpenListed: bytes left to read before the type is checked
    qint64 m_readToEnd = -1;   // OpenRead: bytes read so far; -1 for other opens
    AtPath m_at;           // the name the caller asked for, in its folder
    QByteArray m_tempName; // a write: the name being written, in the same folder
    struct stat m_st = {};  // a read: the open file; a replacing write: the replaced file
    // The folder whose new files get the group m_newFileGroup (its own with set-group-id).
    std::shared_ptr<const FolderFd> m_groupFolder;
    gid_t m_newFileGroup = 0;
};

} // namespace Platform
