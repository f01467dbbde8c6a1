// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/archive/ArchiveExtract.h"

#include "common/PathText.h"
#include "common/platform/Errors.h"
#include "common/platform/FileHandle.h"
#include "common/platform/FileSystem.h"
#include "common/platform/LinkCreate.h"
#include "common/platform/NameCodec.h"
#include "scanlet/archive/Archiver.h"

#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 BLOCK = 256 * 1024;

// The entry's path as it is written below the folder: "./" and empty components dropped.
// Refuses absolute paths and "..".
bool CleanEntryPath(const QString &name, QString &clean, int &reason)
{
    if (name.startsWith(u'/')) {
        reason = EXR_ABSOLUTE;
        return false;
    }
    QStringList parts;
    for (const QString &part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            reason = EXR_DOTDOT;
            return false;
        }
        if (part != u".")
            parts.append(part);
    }
    clean = parts.join(u'/');
    return true;
}

// A symbolic link's text is accepted when it is relative, its ".." components all come first
// and they do not climb above the folder. Links only ever climb from real folders this way, so
// following any chain of accepted links stays inside.
bool IsLinkInside(const QString &entryPath, const QString &text)
{
    if (text.isEmpty() || text.startsWith(u'/'))
        return false;
    const int depth = int(entryPath.count(u'/'));
    int ups = 0;
    bool descended = false;
    for (const QString &part : text.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (descended)
                return false;
            ++ups;
        } else {
            descended = true;
        }
    }
    return ups <= depth;
}

// The free bytes of the file system that will hold path (its nearest existing ancestor).
bool FreeBytes(QString path, quint64 &freeBytes, quint64 &cluster)
{
    for (;;) {
        quint64 total = 0;
        quint64 freeClusters = 0;
        if (Platform::GetDiskFreeSpace(path, cluster, total, freeClusters)) {
            freeBytes = cluster * freeClusters;
            return true;
        }
        if (!RemoveFileSpec(path))
            return false;
    }
}

// A name that stands for a folder other than a new child of its parent.
bool IsUnsafeChildName(const QString &name)
{
    return name.isEmpty() || name == u"." || name == u".." || name.contains(u'/');
}

// Makes (or finds) the child folder name of parent without following a link; false when it is
// no real folder of its own. identity is the child's.
bool MakeChildFolder(const QString &parent, const QString &name, Platform::FileIdentity &identity)
{
    if (IsUnsafeChildName(name))
        return Platform::FailWith(ERROR_INVALID_PARAMETER);
    const int parentFd = ::open(Platform::EncodeName(parent).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return Platform::Fail(errno);
    const QByteArray raw = Platform::EncodeName(name);
    bool ok = ::mkdirat(parentFd, raw.constData(), 0755) == 0 || errno == EEXIST;
    struct stat parentSt = {};
    struct stat childSt = {};
    const int childFd = ok ? ::openat(parentFd, raw.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    const int err = errno;
    ok = childFd >= 0 && ::fstat(parentFd, &parentSt) == 0 && ::fstat(childFd, &childSt) == 0
        && (childSt.st_dev != parentSt.st_dev || childSt.st_ino != parentSt.st_ino);
    identity = {quint64(childSt.st_dev), quint64(childSt.st_ino)};
    if (childFd >= 0)
        ::close(childFd);
    ::close(parentFd);
    if (!ok)
        return childFd < 0 ? Platform::Fail(err) : Platform::FailWith(ERROR_CANT_RESOLVE_FILENAME);
    return true;
}

class CExtractor
{
public:
    CExtractor(const ExtractRequest &request, const std::atomic_int *cancel, ExtractResult &result)
        : m_request(request), m_cancel(cancel), m_result(result)
    {
    }

    void Run();

private:
    bool Cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }
    bool Wanted(const QString &clean) const;
    bool OpenArchive();
    void FindFreeSpace();
    bool CheckSpace();
    bool HasRoomFor(const QString &entry, quint64 size);
    bool EnsureRoot();
    bool AnchorRoot();
    void Refuse(const QString &entry, int reason, const QString &detail = {});
    void RefuseWithError(const QString &entry);
    // Makes the folders of rel (a path below the target) up to but not including its last
    // component unless withLast.
    bool MakeFolders(const QString &entry, const QString &rel, bool withLast);
    void ExtractEntry();
    void WriteFile(const QString &entry, const QString &rel);
    void WriteLink(const QString &entry, const QString &rel);

    const ExtractRequest &m_request;
    const std::atomic_int *m_cancel;
    ExtractResult &m_result;
    CArchiver m_archiver;
    Platform::PathAnchor m_anchor;
    QSet<QString> m_readyFolders;
    quint64 m_nWrittenBytes = 0;
    quint64 m_nCluster = 4096;
    quint32 m_nEntryNumber = 0; // of the entry being extracted, from 1
    bool m_bStop = false;
    bool m_bAtOnlyEntry = false; // the space pass stopped on the one wanted entry, still open
    bool m_bCheckAsItGoes = false; // no space pass: each entry is checked before it is written
    bool m_bNoRoom = false;        // an entry did not fit: nothing more is written
    bool m_bRootReady = false;
    QList<ExtractRefusal> m_aNoRoom; // the entries left out for want of space
    std::vector<char> m_buffer;
};

bool CExtractor::Wanted(const QString &clean) const
{
    return m_request.strOnlyEntry.isEmpty() || clean == m_request.strOnlyEntry;
}

void CExtractor::Refuse(const QString &entry, int reason, const QString &detail)
{
    m_result.aRefused.append({entry, reason, detail});
}

void CExtractor::RefuseWithError(const QString &entry)
{
    const quint32 error = Platform::GetLastError();
    if (error == ERROR_CANT_RESOLVE_FILENAME)
        Refuse(entry, EXR_THROUGH_LINK);
    else if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
        Refuse(entry, EXR_EXISTS);
    else
        Refuse(entry, EXR_WRITE_FAILED, GetErrorText(error));
}

bool CExtractor::OpenArchive()
{
    if (m_archiver.Open(m_request.strArchive))
        return true;
    m_result.strError = m_archiver.ErrorText().isEmpty() ? GetErrorText(0) : m_archiver.ErrorText();
    return false;
}

void CExtractor::FindFreeSpace()
{
    if (!FreeBytes(m_request.strFolder, m_result.nFree, m_nCluster) || m_nCluster == 0)
        m_nCluster = 4096;
}

// First pass over the open archive: the declared sizes of what will be written, against the
// free space. For one entry it stops there, so a compressed tar is not read to its end before
// the entry is written.
bool CExtractor::CheckSpace()
{
    const quint64 cluster = m_nCluster;
    int more = m_archiver.First();
    while (more == 1 && !Cancelled()) {
        const ArchiveEntryRecord &entry = m_archiver.Entry();
        QString clean;
        int reason = 0;
        const bool counted = CleanEntryPath(entry.strName, clean, reason) && Wanted(clean) && !entry.bDirectory;
        if (counted)
            m_result.nNeeded += (entry.nSize + cluster - 1) / cluster * cluster;
        // At once: a declared size no data backs would otherwise end as a damaged archive.
        if (m_result.nNeeded > m_result.nFree) {
            m_result.bNoSpace = true;
            m_archiver.Close();
            return false;
        }
        if (counted && !m_request.strOnlyEntry.isEmpty()) {
            m_bAtOnlyEntry = true;
            return true;
        }
        more = m_archiver.Next();
    }
    if (more == 0) {
        m_result.strError = m_archiver.ErrorText();
        return false;
    }
    m_archiver.Close();
    return true;
}

void CExtractor::Run()
{
    if (!OpenArchive())
        return;
    FindFreeSpace();
    // Where the headers cost a pass over the content (a compressed tar, a solid 7z), the
    // archive is read once and each entry is checked before it is written.
    m_bCheckAsItGoes = m_request.strOnlyEntry.isEmpty() && !m_archiver.ReadsHeadersAlone();
    m_result.bOpened = m_bCheckAsItGoes || CheckSpace();
    if (!m_result.bOpened) {
        m_result.bOpened = m_result.bNoSpace; // read fine, but refused as a whole
        return;
    }
    if (Cancelled()) {
        m_result.bCancelled = true;
        return;
    }
    if (!m_bCheckAsItGoes && !EnsureRoot())
        return;
    int more = 1; // one entry is written from where the space pass stopped
    if (!m_bAtOnlyEntry) {
        if (!m_bCheckAsItGoes && !OpenArchive()) {
            m_result.bOpened = false;
            return;
        }
        more = m_archiver.First();
    }
    m_buffer.resize(size_t(BLOCK));
    while (more == 1 && !m_bStop) {
        if (Cancelled()) {
            m_result.bCancelled = true;
            return;
        }
        ExtractEntry();
        if (!m_request.strOnlyEntry.isEmpty() && !m_result.strExtracted.isEmpty())
            return;
        more = m_archiver.Next();
    }
    if (more == 0 && !m_bStop)
        m_result.strError = m_archiver.ErrorText();
    if (m_bNoRoom) {
        m_result.bNoSpace = true;
        // Nothing written at all reads best as the one message about the space.
        if (m_result.nWritten > 0 || !m_result.aRefused.isEmpty())
            m_result.aRefused.append(m_aNoRoom);
    }
}

// Checking as the extraction goes: the entry's declared size, with all before it, against the
// free space. From the first entry that does not fit on, nothing more is written and the rest
// is only counted, so the report names what was left out.
bool CExtractor::HasRoomFor(const QString &entry, quint64 size)
{
    if (!m_bCheckAsItGoes)
        return true;
    m_result.nNeeded += (size + m_nCluster - 1) / m_nCluster * m_nCluster;
    m_bNoRoom = m_bNoRoom || m_result.nNeeded > m_result.nFree;
    if (m_bNoRoom)
        m_aNoRoom.append({entry, EXR_WRITE_FAILED, GetErrorText(ERROR_DISK_FULL)});
    return !m_bNoRoom;
}

// The target folder is made when the first entry is written (or before the loop when the
// space was checked first); false, with the extraction stopped, when it cannot be.
bool CExtractor::EnsureRoot()
{
    if (m_bRootReady)
        return true;
    if (!AnchorRoot()) {
        m_result.strError = GetErrorText(0);
        m_result.bOpened = false;
        m_bStop = true;
        return false;
    }
    m_bRootReady = true;
    return true;
}

bool CExtractor::AnchorRoot()
{
    if (!m_request.bChildOfArchive) {
        // The folder itself (and the way to it) is the user's choice; below it nothing is followed.
        if (!Platform::IsRealFolder(m_request.strFolder) && !Platform::CreateDirectory(m_request.strFolder))
            return false;
        m_anchor.SetRoot(m_request.strFolder);
        return true;
    }
    QString parent = m_request.strFolder;
    QString archiveFolder = m_request.strArchive;
    if (!RemoveFileSpec(parent) || !RemoveFileSpec(archiveFolder) || parent != archiveFolder)
        return Platform::FailWith(ERROR_INVALID_PARAMETER);
    Platform::FileIdentity child;
    Platform::FileIdentity anchored;
    if (!MakeChildFolder(parent, m_request.strFolder.mid(m_request.strFolder.lastIndexOf(u'/') + 1), child))
        return false;
    // The path opened for the walk must still be the child just checked.
    if (!m_anchor.SetRoot(m_request.strFolder) || !m_anchor.RootIdentity(anchored) || !(anchored == child)) {
        m_anchor.Clear();
        return Platform::FailWith(ERROR_CANT_RESOLVE_FILENAME);
    }
    return true;
}

void CExtractor::ExtractEntry()
{
    const ArchiveEntryRecord &entry = m_archiver.Entry();
    ++m_nEntryNumber;
    if (entry.rawName.isEmpty() && !entry.strNameError.isEmpty()) {
        // Nothing to write it under, but it is not dropped in silence either.
        if (m_request.strOnlyEntry.isEmpty())
            Refuse(u'#' + QString::number(m_nEntryNumber), EXR_READ_FAILED, entry.strNameError);
        return;
    }
    QString clean;
    int reason = 0;
    if (!CleanEntryPath(entry.strName, clean, reason)) {
        if (m_request.strOnlyEntry.isEmpty())
            Refuse(entry.strName, reason);
        return;
    }
    if (clean.isEmpty() || !Wanted(clean))
        return;
    QString rel = clean;
    if (m_request.bJunkFolders)
        rel = clean.mid(clean.lastIndexOf(u'/') + 1);
    if (entry.bEncrypted) {
        Refuse(clean, EXR_ENCRYPTED);
        return;
    }
    const bool plainFile = !entry.bDirectory && !entry.bSymlink && !entry.bHardlink;
    const mode_t type = entry.nMode & S_IFMT;
    if (plainFile && type != 0 && type != S_IFREG) {
        Refuse(clean, EXR_SPECIAL);
        return;
    }
    if (!HasRoomFor(clean, plainFile ? entry.nSize : 0) || !EnsureRoot())
        return;
    if (entry.bDirectory) {
        if (!m_request.bJunkFolders && MakeFolders(clean, rel, true))
            ++m_result.nWritten;
        return;
    }
    if (entry.bSymlink || entry.bHardlink) {
        WriteLink(clean, rel);
        return;
    }
    WriteFile(clean, rel);
}

bool CExtractor::MakeFolders(const QString &entry, const QString &rel, bool withLast)
{
    const QStringList parts = rel.split(u'/');
    QString path;
    const qsizetype count = withLast ? parts.size() : parts.size() - 1;
    for (qsizetype i = 0; i < count; ++i) {
        path = path.isEmpty() ? parts[i] : path + u'/' + parts[i];
        if (m_readyFolders.contains(path))
            continue;
        const QString full = JoinPath(false, m_request.strFolder, path);
        if (!Platform::CreateDirectory(full, &m_anchor, 0755)) {
            const quint32 error = Platform::GetLastError();
            const bool exists = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
            if (!exists || !Platform::IsRealFolder(full, &m_anchor)) {
                if (exists)
                    Refuse(entry, EXR_THROUGH_LINK); // a link or a file where a folder goes
                else
                    RefuseWithError(entry);
                return false;
            }
        }
        m_readyFolders.insert(path);
    }
    return true;
}

void CExtractor::WriteFile(const QString &entry, const QString &rel)
{
    const ArchiveEntryRecord &record = m_archiver.Entry();
    if (!MakeFolders(entry, rel, false))
        return;
    const QString full = JoinPath(false, m_request.strFolder, rel);
    Platform::FileHandle file;
    if (!file.OpenWrite(full, true, &m_anchor)) {
        RefuseWithError(entry);
        return;
    }
    quint64 written = 0;
    for (;;) {
        if (Cancelled()) {
            file.Discard();
            m_result.bCancelled = true;
            m_bStop = true;
            return;
        }
        const qint64 n = m_archiver.ReadData(m_buffer.data(), BLOCK);
        if (n < 0) {
            file.Discard();
            Refuse(entry, EXR_READ_FAILED, m_archiver.ErrorText());
            return;
        }
        if (n == 0)
            break;
        written += quint64(n);
        m_nWrittenBytes += quint64(n);
        // More than declared, or more than there was room for: a bomb that lied about its size.
        if ((record.bSizeKnown && written > record.nSize) || m_nWrittenBytes > m_result.nFree) {
            file.Discard();
            Refuse(entry, EXR_TOO_LARGE);
            m_bStop = m_nWrittenBytes > m_result.nFree;
            m_result.bNoSpace = m_bStop;
            return;
        }
        if (file.Write(m_buffer.data(), n) != n) {
            const quint32 error = Platform::GetLastError();
            file.Discard();
            Refuse(entry, EXR_WRITE_FAILED, GetErrorText(error));
            return;
        }
    }
    file.SetMode(record.nMode & 0777 ? record.nMode & 0777 : 0644);
    if (record.ftLastWrite)
        file.SetTimes(record.ftLastWrite, record.ftLastWrite);
    if (!file.Close()) {
        RefuseWithError(entry);
        return;
    }
    ++m_result.nWritten;
    if (!m_request.strOnlyEntry.isEmpty())
        m_result.strExtracted = full;
}

void CExtractor::WriteLink(const QString &entry, const QString &rel)
{
    const ArchiveEntryRecord &record = m_archiver.Entry();
    const QString text = Platform::DecodeName(record.rawLink);
    if (m_request.bJunkFolders) {
        Refuse(entry, EXR_SPECIAL); // a link alone in a temporary folder points nowhere
        return;
    }
    if (!MakeFolders(entry, rel, false))
        return;
    const QString full = JoinPath(false, m_request.strFolder, rel);
    if (record.bHardlink) {
        QString target;
        int reason = 0;
        if (!CleanEntryPath(text, target, reason) || target.isEmpty()) {
            Refuse(entry, EXR_LINK_OUTSIDE);
            return;
        }
        if (!Platform::CreateHardLink(JoinPath(false, m_request.strFolder, target), full, &m_anchor)) {
            RefuseWithError(entry);
            return;
        }
        // A hard link to a symbolic link is that link again, here: it must lead inside from here.
        QByteArray linked;
        if (Platform::ReadSymlink(full, linked, &m_anchor) && !IsLinkInside(rel, Platform::DecodeName(linked))) {
            Platform::DeleteFile(full, &m_anchor);
            Refuse(entry, EXR_LINK_OUTSIDE, Platform::DecodeName(linked));
            return;
        }
    } else {
        if (!IsLinkInside(rel, text)) {
            Refuse(entry, EXR_LINK_OUTSIDE, text);
            return;
        }
        if (!Platform::CreateSymbolicLink(full, record.rawLink, &m_anchor)) {
            RefuseWithError(entry);
            return;
        }
    }
    ++m_result.nWritten;
}

} // namespace

ExtractRequest ExtractHereRequest(const QString &archive)
{
    ExtractRequest request;
    request.strArchive = archive;
    request.strFolder = CArchiver::StripArchiveExtension(archive);
    const QString name = request.strFolder.mid(request.strFolder.lastIndexOf(u'/') + 1);
    if (IsUnsafeChildName(name) || request.strFolder == archive)
        request.strFolder = archive + QStringLiteral(".contents");
    request.bChildOfArchive = true;
    return request;
}

ExtractResult ExtractArchive(const ExtractRequest &request, const std::atomic_int *cancel)
{
    ExtractResult result;
    CExtractor(request, cancel, result).Run();
    return result;
}
