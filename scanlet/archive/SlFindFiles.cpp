// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/archive/SlFindFiles.h"

#include "common/platform/Errors.h"

namespace {
// The one handle an archive listing hands out; the archive itself is the archiver's.
constexpr Platform::FindHandle ARCHIVE_HANDLE = 1;
} // namespace

CSlFindFiles::~CSlFindFiles()
{
    EndFind();
}

QString CSlFindFiles::ArchiveEntryPath(const CFindData &entry) const
{
    QString path = entry.m_strSubPath;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path + entry.GetName();
}

Platform::FindHandle CSlFindFiles::DoFindFirst(const QString &pattern, quintptr connection,
                                               Platform::FindRecord &record)
{
    if (!m_bArchive)
        return CFTPFindFiles::DoFindFirst(pattern, connection, record);
    if (!m_archiver.Open(pattern, 0))
        return 0;
    if (m_archiver.First() != 1) {
        // An archive without entries lists as empty; a damaged one keeps its error.
        if (m_archiver.ErrorText().isEmpty())
            Platform::SetLastError(ERROR_NO_MORE_FILES);
        else
            Platform::SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    return ARCHIVE_HANDLE;
}

bool CSlFindFiles::DoFindNext(Platform::FindHandle handle, quintptr connection,
                              Platform::FindRecord &record)
{
    if (!m_bArchive)
        return CFTPFindFiles::DoFindNext(handle, connection, record);
    return m_archiver.Next() == 1;
}

void CSlFindFiles::DoFindClose(Platform::FindHandle handle, quintptr connection)
{
    if (!m_bArchive) {
        CFTPFindFiles::DoFindClose(handle, connection);
        return;
    }
    m_archiver.Close(); // the error text stays readable
}

bool CSlFindFiles::AcceptEntry(CFindData &entry)
{
    if (m_bArchive && !FillFromArchive(entry))
        return false;
    if (m_bHideDotFiles && entry.GetNameView().startsWith(u'.'))
        return false;
    if (!m_mask.IsActive())
        return true;
    return m_mask.Accept(entry.GetName(), entry.IsDirectory());
}

bool CSlFindFiles::FillFromArchive(CFindData &entry)
{
    const ArchiveEntryRecord &record = m_archiver.Entry();
    // Folder records of the archive are not listed; their files are.
    if (record.bDirectory)
        return false;
    QString name = m_archiver.EntryName();
    while (name.startsWith(u"./"))
        name.remove(0, 2);
    if (!m_strArchiveFolder.isEmpty()) {
        if (!name.startsWith(m_strArchiveFolder) || name.size() <= m_strArchiveFolder.size()
            || name[m_strArchiveFolder.size()] != u'/')
            return false;
    }
    qsizetype folderLength = name.lastIndexOf(u'/') + 1;
    if (folderLength == 0)
        folderLength = name.lastIndexOf(u'\\') + 1;
    const QString rest = name.mid(folderLength);
    if (rest.isEmpty())
        return false;
    entry.m_strSubPath = name.left(folderLength);
    entry.SetName(rest);
    entry.m_dwAttributes = m_archiver.EntryAttributes();
    entry.m_nMode = record.nMode;
    entry.m_nFileSize = record.nSize;
    // Packed in the low word and the ratio in the high word; all ones when the format does not
    // tell the packed size.
    entry.m_nAuxSize = record.bPackedKnown
        ? (quint64(record.nRatio) << 32) | std::min<quint64>(record.nPacked, 0xFFFFFFFFu)
        : ~quint64(0);
    entry.m_ftLastWrite = record.ftLastWrite;
    entry.m_ftCreation = record.ftLastWrite;
    entry.m_ftLastAccess = record.ftLastWrite;
    return true;
}
