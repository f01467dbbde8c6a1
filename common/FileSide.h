// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/platform/FileHandle.h"

#include <QString>

class CFindData;

// Open flags.
constexpr quint32 OPEN_WRITE = 0x0001;      // else for reading
constexpr quint32 OPEN_CREATE_NEW = 0x1000; // with OPEN_WRITE: fail when the file exists
// With OPEN_WRITE: the caller has just listed the folder and the name was not there, so it is
// not looked up again; should it have appeared since, the commit still never replaces it.
constexpr quint32 OPEN_KNOWN_NEW = 0x2000;
// With OPEN_WRITE: the whole content is written at once, so a new file needs no temporary name.
constexpr quint32 OPEN_AT_ONCE = 0x4000;

// One side of a file operation: the local file system, or a remote connection. No remote
// connection is ever opened here, so with a non-zero m_hConnect every operation fails with
// ERROR_NOT_SUPPORTED rather than pretending to succeed.
class CFileSide
{
public:
    // Closes (so commits) any open file first. Writing replaces an existing file only when
    // Close commits it.
    bool Open(const QString &name, quint32 flags, quint32 transferType);
    // For comparing a file the caller has just listed as a regular file of size bytes.
    bool OpenListed(const QString &name, quint64 size);
    bool IsOpen() const { return m_file.IsOpen(); }
    // Bytes transferred, or -1.
    qint64 Read(void *buffer, qint64 count);
    qint64 Write(const void *buffer, qint64 count);
    // Moves up to count bytes from source's open file into this side's open file (in the kernel
    // where it can); bytes moved, 0 at the end of the source, -1 on failure.
    qint64 CopyFrom(CFileSide &source, qint64 count);
    // The same for a source with holes: they stay holes. Bytes passed, 0 at the end, -1.
    qint64 CopySparseFrom(CFileSide &source, qint64 count);
    bool IsSparse() const { return m_hConnect == 0 && m_file.IsSparse(); }
    bool Rewind() { return !FailIfRemote() && m_file.Rewind(); }
    // Extended attributes of the open source onto the open file; false with the first refusal.
    bool CopyExtendedAttributesFrom(const CFileSide &source);
    // Closes; a write is committed here. False when committing failed (the old target stays).
    // Closing a read leaves the last error as it was. True when nothing is open.
    bool Close();
    // Closes and throws away an unfinished write: a new file is removed, an existing target
    // keeps its old content. Keeps the last error of the failure that led here.
    void Discard();

    // On the open file.
    bool SetTimes(const CFindData &entry);
    bool SetMode(quint32 mode);
    bool CopyOwnerFrom(const CFileSide &source);
    // This write would replace the open source itself under another name.
    bool ReplacesFileOf(const CFileSide &source) const { return m_file.ReplacesFileOf(source.m_file); }

    // By name, on this side's file system.
    bool SetAttributes(const QString &name, quint32 attributes);
    // INVALID_FILE_ATTRIBUTES when they cannot be read.
    quint32 GetAttributes(const QString &name);
    // mode before the umask: a job makes its folders private until they are filled.
    bool CreateDir(const QString &name, quint32 mode = 0777);
    bool DeleteFile(const QString &name);
    // A file whose attributes were just listed (INVALID_FILE_ATTRIBUTES: unknown).
    bool DeleteListedFile(const QString &name, quint32 listedAttributes);
    bool RemoveDir(const QString &name);
    // Never replaces an existing target.
    bool Rename(const QString &oldName, const QString &newName);
    // The text of a symbolic link.
    bool ReadLink(const QString &name, QByteArray &text);

    // From here on, the entries below root are reached through open folders and no link below
    // root is followed (a job's walk). Without a root, paths are taken as written.
    bool SetRoot(const QString &root);
    void ClearRoot() { m_anchor.Clear(); }
    Platform::PathAnchor *Anchor() { return m_hConnect ? nullptr : &m_anchor; }
    // Exchanges connection and root with other (both without an open file).
    void SwapWith(CFileSide &other);

    quintptr m_hConnect = 0; // remote connection; 0 for the local file system

private:
    bool FailIfRemote() const;

    Platform::FileHandle m_file;
    Platform::PathAnchor m_anchor;
};
