// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FTPFileOp.h"

#include "common/FindData.h"
#include "common/PathText.h"
#include "common/platform/FileSystem.h"

#include <cstring>

namespace {
constexpr quint16 ERROR_REMOTE_EXTENDED = 12003;

bool IsMissingPathError(quint32 error)
{
    const quint16 code = quint16(error);
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_REMOTE_EXTENDED;
}
} // namespace

bool CFTPFileOp::PrepareBuffer()
{
    if (!AllocBuffer())
        return false;
    if (BlockSize() > 0)
        return true;
    Platform::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// Never more than the buffer holds, whatever an AllocBuffer override left behind.
qint64 CFTPFileOp::BlockSize() const
{
    return qMin(qint64(m_nBufSize), qint64(m_pBuf.size()));
}

bool CFTPFileOp::CopyFile(const QString &srcPath, const QString &dstPath, const CFindData &srcEntry)
{
    if (!PrepareBuffer())
        return false;
    const QString target = srcPath == dstPath ? FreeCopyName(dstPath) : dstPath;
    // A link is copied as a link and never read through.
    if (srcEntry.IsLink())
        return CopyLink(srcPath, target, srcEntry);
    // Opening a fifo or device for reading could block for ever.
    if (srcEntry.m_dwAttributes & FILE_ATTRIBUTE_DEVICE) {
        Platform::SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    if (!m_src.Open(srcPath, 0, m_nTransferType))
        return false;
    if (TransferBlocks(srcPath, target, srcEntry))
        return true;
    // Never delete the target by name here: an existing one must keep its old content.
    // Discard removes only what this write created.
    m_src.Close();
    m_dst.Discard();
    return false;
}

QString CFTPFileOp::CopyName(const QString &dstPath, quint32 n) const
{
    return SplitPathParts(dstPath, SPLIT_DRIVE | SPLIT_FOLDER | SPLIT_BASE) + QString::number(n)
        + SplitPathParts(dstPath, SPLIT_EXT);
}

// CopyName for the first n whose name is not taken.
QString CFTPFileOp::FreeCopyName(const QString &dstPath)
{
    QString candidate;
    for (quint32 n = 1; n != 0; ++n) {
        candidate = CopyName(dstPath, n);
        // lstat, so a dangling link or an unreadable file still holds its name
        if (m_dst.GetAttributes(candidate) == INVALID_FILE_ATTRIBUTES)
            break;
    }
    return candidate;
}

bool CFTPFileOp::TransferBlocks(const QString &srcPath, QString dstPath, const CFindData &srcEntry)
{
    const qint64 blockSize = BlockSize();
    // The first block goes through the buffer, so a source that cannot be read never
    // touches the target.
    qint64 got = m_src.Read(m_pBuf.data(), blockSize);
    if (got < 0 || IsCanceled() || !OpenTarget(srcPath, dstPath, got < blockSize))
        return false;
    // Another name of the source itself (a hard link, a path through a link): a copy onto
    // itself, which gets the first free numbered name. Known only now, without extra calls.
    if (m_dst.ReplacesFileOf(m_src)) {
        m_dst.Discard();
        dstPath = FreeCopyName(dstPath);
        if (!OpenTarget(srcPath, dstPath))
            return false;
    }
    if (m_src.IsSparse())
        return TransferSparse(dstPath, srcEntry);
    if (got > 0 && !WriteBlock(got))
        return false;
    quint64 total = quint64(got);
    while (got == blockSize) {
        Progress(total);
        if (IsCanceled())
            return false;
        got = MoveBlock(blockSize);
        if (got < 0 || IsCanceled())
            return false;
        total += quint64(got);
    }
    return CommitTarget(dstPath, srcEntry);
}

// Holes stay holes: a sparse disk image is not blown up to its full size. The first block,
// read already, is read again so that its holes are found too.
bool CFTPFileOp::TransferSparse(const QString &dstPath, const CFindData &srcEntry)
{
    if (!m_src.Rewind())
        return false;
    quint64 total = 0;
    for (;;) {
        const qint64 step = m_dst.CopySparseFrom(m_src, BlockSize());
        if (step < 0 || IsCanceled())
            return false;
        if (step == 0)
            return CommitTarget(dstPath, srcEntry);
        total += quint64(step);
        Progress(total);
    }
}

bool CFTPFileOp::WriteBlock(qint64 count)
{
    const qint64 written = m_dst.Write(m_pBuf.constData(), count);
    if (written == count)
        return true;
    // A short write would leave an incomplete copy behind a success.
    if (written >= 0)
        Platform::SetLastError(ERROR_DISK_FULL);
    return false;
}

// One block from source to target without passing through the buffer; fewer bytes than count
// only at the end of the source.
qint64 CFTPFileOp::MoveBlock(qint64 count)
{
    qint64 moved = 0;
    while (moved < count) {
        const qint64 step = m_dst.CopyFrom(m_src, count - moved);
        if (step < 0)
            return -1;
        if (step == 0)
            break;
        moved += step;
    }
    return moved;
}

// Gives the written target its owner, times and mode while it is still open, then commits it.
bool CFTPFileOp::CommitTarget(const QString &dstPath, const CFindData &srcEntry)
{
    // The owner first: changing it drops set-id bits and capabilities, which the mode and the
    // extended attributes then restore.
    m_dst.CopyOwnerFrom(m_src);
    CopyExtendedAttributes();
    m_src.Close();
    m_dst.SetTimes(srcEntry);
    // The mode carries read-only and every other permission; an entry without one (never
    // listed locally) gets its attribute word after the commit instead.
    // An entry listed here carries its file type in m_nMode, so even mode 000 counts.
    const bool hasMode = srcEntry.m_nMode != 0;
    if (hasMode)
        m_dst.SetMode(srcEntry.m_nMode);
    if (!m_dst.Close())
        return false;
    if (!hasMode)
        m_dst.SetAttributes(dstPath, srcEntry.m_dwAttributes & ~ATTR_MARK);
    return true;
}

// A target that refuses them (another file system, no privilege for capabilities) still gets
// the data; the refusal is counted for the caller to report.
void CFTPFileOp::CopyExtendedAttributes()
{
    const quint32 lastError = Platform::GetLastError();
    if (!m_dst.CopyExtendedAttributesFrom(m_src)) {
        if (m_nAttributesRefused++ == 0)
            m_nAttributesError = Platform::GetLastError();
    }
    Platform::SetLastError(lastError);
}

bool CFTPFileOp::CopyLink(const QString &srcPath, const QString &dstPath, const CFindData &srcEntry)
{
    if (m_src.m_hConnect || m_dst.m_hConnect) {
        Platform::SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    // A missing target folder is made as for a file.
    while (!Platform::CopySymlink(srcPath, dstPath, srcEntry.m_ftLastAccess, srcEntry.m_ftLastWrite,
                                  m_src.Anchor(), m_dst.Anchor())) {
        if (!MakeTargetFolder(srcPath, dstPath))
            return false;
    }
    return true;
}

bool CFTPFileOp::OpenTarget(const QString &srcPath, const QString &dstPath, bool atOnce)
{
    const quint32 flags = OPEN_WRITE | (m_bKnownNew ? OPEN_KNOWN_NEW : 0) | (atOnce ? OPEN_AT_ONCE : 0);
    while (!m_dst.Open(dstPath, flags, m_nTransferType)) {
        if (!MakeTargetFolder(srcPath, dstPath))
            return false;
    }
    return true;
}

// After dstPath could not be written: makes one more level of its folder chain. False when the
// failure had another cause or no level can be made.
bool CFTPFileOp::MakeTargetFolder(const QString &srcPath, const QString &dstPath)
{
    const quint32 error = Platform::GetLastError();
    if (!IsMissingPathError(error))
        return false;
    QString dstFolder = dstPath;
    if (!RemoveFileSpec(dstFolder))
        return false;
    QString srcFolder = srcPath;
    if (!RemoveFileSpec(srcFolder))
        srcFolder.clear();
    if (MakeDirs(dstFolder, srcFolder))
        return true;
    // The whole chain exists, so the folder was not the problem: keep the first error.
    if (quint16(Platform::GetLastError()) == ERROR_ALREADY_EXISTS)
        Platform::SetLastError(error);
    return false;
}

// The whole missing chain in one call, each folder made once: asking again from the top for
// every level made a deep tree cost the square of its depth.
bool CFTPFileOp::MakeDirs(const QString &dir, const QString &srcDir)
{
    const quint32 mode = srcDir.isEmpty() ? 0777 : 0700;
    if (!m_dst.CreateDir(dir, mode)) {
        if (!IsMissingPathError(Platform::GetLastError()))
            return false;
        QString parent = dir;
        if (!RemoveFileSpec(parent))
            return false;
        QString srcParent = srcDir;
        if (srcParent.isEmpty() || !RemoveFileSpec(srcParent))
            srcParent.clear();
        if (!MakeDirs(parent, srcParent) || !m_dst.CreateDir(dir, mode))
            return false;
    }
    CarryFolderMode(srcDir, dir);
    return true;
}

// A new folder takes its source folder's permissions, so a private folder stays private, but
// the owner keeps full access while it is filled: a read-only folder could not be. Without a
// source folder it stays as made (0777 less the umask). Callers that copy whole folders give
// the folder its exact state once it is filled (CopyFolderState).
void CFTPFileOp::CarryFolderMode(const QString &srcDir, const QString &dir)
{
    Platform::FindRecord record;
    if (!srcDir.isEmpty() && !m_src.m_hConnect && !m_dst.m_hConnect
        && Platform::GetFileInfo(srcDir, record, m_src.Anchor())
        && (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (record.nMode & 07777) != 0700)
        Platform::SetFileMode(dir, record.nMode | 0700, m_dst.Anchor());
}

int CFTPFileOp::CompareContents(const QString &srcPath, const QString &dstPath, qint64 listedSize)
{
    if (!PrepareBuffer())
        return 0;
    if (m_pBuf2.size() < BlockSize())
        m_pBuf2.resize(BlockSize());
    const bool opened = listedSize >= 0 ? m_src.OpenListed(srcPath, quint64(listedSize))
                                        : m_src.Open(srcPath, 0, m_nTransferType);
    if (!opened)
        return 0;
    const int result = CompareOpenFiles(dstPath, listedSize);
    m_src.Close();
    m_dst.Close();
    return result;
}

int CFTPFileOp::CompareOpenFiles(const QString &dstPath, qint64 listedSize)
{
    const qint64 blockSize = BlockSize();
    quint64 total = 0;
    for (;;) {
        const qint64 got = m_src.Read(m_pBuf.data(), blockSize);
        if (got < 0 || IsCanceled())
            return 0;
        // Opened even for an empty source: a missing target is no match.
        if (!m_dst.IsOpen()
            && !(listedSize >= 0 ? m_dst.OpenListed(dstPath, quint64(listedSize)) : m_dst.Open(dstPath, 0, m_nTransferType)))
            return 0;
        if (got == 0)
            return TargetAtEnd();
        // At the source's end a byte more is asked for: the same read says whether the target
        // ends there too.
        const bool last = got < blockSize;
        const qint64 theirs = m_dst.Read(m_pBuf2.data(), last ? got + 1 : got);
        if (theirs < 0)
            return 0;
        // A shorter target differs; comparing past its end would compare a stale buffer.
        if (theirs != got || std::memcmp(m_pBuf.constData(), m_pBuf2.constData(), size_t(got)) != 0)
            return -1;
        if (last)
            return 1;
        total += quint64(theirs);
        Progress(total);
        if (IsCanceled())
            return 0;
    }
}

// After the whole source matched: 1 when the target ends there too, -1 when it is longer,
// 0 when it cannot be read.
int CFTPFileOp::TargetAtEnd()
{
    char extra;
    const qint64 got = m_dst.Read(&extra, 1);
    return got < 0 ? 0 : (got == 0 ? 1 : -1);
}
