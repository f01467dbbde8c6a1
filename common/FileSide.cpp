// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileSide.h"

#include "common/FindData.h"
#include "common/platform/FileSystem.h"

// True, with ERROR_NOT_SUPPORTED as the last error, for a remote side, so each caller bails out
// with one test; false for the local side, leaving the last error untouched.
bool CFileSide::FailIfRemote() const
{
    if (m_hConnect == 0)
        return false;
    Platform::SetLastError(ERROR_NOT_SUPPORTED);
    return true;
}

bool CFileSide::Open(const QString &name, quint32 flags, quint32 /*transferType: remote only*/)
{
    // Close runs before the remote check, so a pending write is committed even when the new open
    // then fails.
    Close();
    if (FailIfRemote())
        return false;
    // OPEN_CREATE_NEW, OPEN_KNOWN_NEW and OPEN_AT_ONCE each become one boolean argument of
    // OpenWrite; without OPEN_WRITE those bits are ignored and the file is opened for reading.
    if (flags & OPEN_WRITE)
        return m_file.OpenWrite(name, flags & OPEN_CREATE_NEW, &m_anchor, flags & OPEN_KNOWN_NEW,
                               flags & OPEN_AT_ONCE);
    return m_file.OpenRead(name, &m_anchor);
}

bool CFileSide::OpenListed(const QString &name, quint64 size)
{
    Close();
    return !FailIfRemote() && m_file.OpenListed(name, size, &m_anchor);
}

qint64 CFileSide::Read(void *buffer, qint64 count)
{
    if (FailIfRemote())
        return -1;
    // A read with no open file fails with ERROR_INVALID_HANDLE instead of reaching the handle.
    if (!m_file.IsOpen()) {
        Platform::SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return m_file.Read(buffer, count);
}

qint64 CFileSide::Write(const void *buffer, qint64 count)
{
    if (FailIfRemote())
        return -1;
    if (!m_file.IsOpen()) {
        Platform::SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return m_file.Write(buffer, count);
}

// Both sides must be local and open; count is passed through as it stands, so a caller wanting a
// full block loops, as MoveBlock does.
qint64 CFileSide::CopyFrom(CFileSide &source, qint64 count)
{
    if (FailIfRemote() || source.FailIfRemote())
        return -1;
    if (!m_file.IsOpen() || !source.m_file.IsOpen()) {
        Platform::SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return m_file.CopyFrom(source.m_file, count);
}

qint64 CFileSide::CopySparseFrom(CFileSide &source, qint64 count)
{
    if (FailIfRemote() || source.FailIfRemote())
        return -1;
    return m_file.CopySparseFrom(source.m_file, count);
}

bool CFileSide::CopyExtendedAttributesFrom(const CFileSide &source)
{
    if (FailIfRemote() || source.FailIfRemote())
        return false;
    return m_file.CopyExtendedAttributesFrom(source.m_file);
}

bool CFileSide::Close()
{
    if (!m_file.IsOpen())
        return true;
    // A write's result is that of its commit; a read's close cannot fail the caller and keeps the
    // last error, so a failure reported just before survives it.
    if (m_file.IsWriting())
        return m_file.Close();
    const quint32 lastError = Platform::GetLastError();
    m_file.Close();
    Platform::SetLastError(lastError);
    return true;
}

void CFileSide::Discard()
{
    if (!m_file.IsOpen())
        return;
    const quint32 lastError = Platform::GetLastError();
    m_file.Discard();
    Platform::SetLastError(lastError);
}

bool CFileSide::SetTimes(const CFindData &entry)
{
    if (FailIfRemote())
        return false;
    return m_file.SetTimes(entry.m_ftLastAccess, entry.m_ftLastWrite);
}

bool CFileSide::SetMode(quint32 mode)
{
    if (FailIfRemote())
        return false;
    return m_file.SetMode(mode);
}

bool CFileSide::CopyOwnerFrom(const CFileSide &source)
{
    if (FailIfRemote() || source.FailIfRemote())
        return false;
    return m_file.CopyOwnerFrom(source.m_file);
}

// By name rather than on the open file: CommitTarget calls it after Close for an entry without a
// mode.
bool CFileSide::SetAttributes(const QString &name, quint32 attributes)
{
    return !FailIfRemote() && Platform::SetFileAttributes(name, attributes, &m_anchor);
}

quint32 CFileSide::GetAttributes(const QString &name)
{
    if (FailIfRemote())
        return INVALID_FILE_ATTRIBUTES;
    return Platform::GetFileAttributes(name, &m_anchor);
}

bool CFileSide::CreateDir(const QString &name, quint32 mode)
{
    return !FailIfRemote() && Platform::CreateDirectory(name, &m_anchor, mode);
}

bool CFileSide::DeleteFile(const QString &name)
{
    return !FailIfRemote() && Platform::DeleteFile(name, &m_anchor);
}

bool CFileSide::DeleteListedFile(const QString &name, quint32 listedAttributes)
{
    // ATTR_MARK is stripped before the platform call, as CommitTarget strips it before
    // SetAttributes.
    return !FailIfRemote() && Platform::DeleteListedFile(name, listedAttributes & ~ATTR_MARK, &m_anchor);
}

bool CFileSide::RemoveDir(const QString &name)
{
    return !FailIfRemote() && Platform::RemoveDirectory(name, &m_anchor);
}

// Both paths resolve through this side's own anchor, so a rename stays below one side's root.
bool CFileSide::Rename(const QString &oldName, const QString &newName)
{
    return !FailIfRemote() && Platform::MoveFile(oldName, newName, &m_anchor, &m_anchor);
}

bool CFileSide::ReadLink(const QString &name, QByteArray &text)
{
    return !FailIfRemote() && Platform::ReadSymlink(name, text, &m_anchor);
}

bool CFileSide::SetRoot(const QString &root)
{
    if (FailIfRemote())
        return false;
    return m_anchor.SetRoot(root);
}

// Only connection and anchor move; each side keeps its own file handle, hence both must be closed.
void CFileSide::SwapWith(CFileSide &other)
{
    std::swap(m_hConnect, other.m_hConnect);
    std::swap(m_anchor, other.m_anchor);
}
