// SPDX-License-Identifier: GPL-3.0-or-later
// Archives in the list: opening one, opening an entry of one, Extract Here.
#include "scanlet/list/SlListArchives.h"

#include "scanlet/list/ListFeatureHost.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "common/platform/Errors.h"
#include "scanlet/archive/Archiver.h"
#include "scanlet/archive/SlArchivePath.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlStrings.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

enum ExtractTag : int { TAG_EXTRACT_HERE, TAG_OPEN_ENTRY };

// Lines of refused entries a report shows before it says how many more there are.
constexpr int REPORT_LINES = 20;

QString RefusalText(const ExtractRefusal &refusal)
{
    QString text = refusal.strEntry + u": "_s
        + LoadSlString(IDS_SL_EXR_ABSOLUTE + qBound(0, refusal.nReason, int(EXR_WRITE_FAILED)));
    if (!refusal.strDetail.isEmpty())
        text += u" ("_s + refusal.strDetail + u')';
    return text;
}

// The message for an extraction that did not go cleanly; empty when it did.
QString ExtractReport(const ExtractRequest &request, const ExtractResult &result)
{
    const QString name = request.strArchive.mid(request.strArchive.lastIndexOf(u'/') + 1);
    if (result.bNoSpace && result.nWritten == 0 && result.aRefused.isEmpty())
        return FormatPrintf(LoadSlString(IDS_SL_EXTRACT_NO_SPACE),
                            {name, FormatNumber(result.nNeeded), FormatNumber(result.nFree)});
    QStringList lines;
    if (!result.bOpened || !result.strError.isEmpty())
        lines.append(FormatPrintf(LoadSlString(IDS_SL_EXTRACT_FAILED), {name, result.strError}));
    if (!result.aRefused.isEmpty()) {
        lines.append(FormatPrintf(LoadSlString(IDS_SL_EXTRACT_REFUSED),
                                  {name, QString::number(result.aRefused.size())}));
        for (qsizetype i = 0; i < result.aRefused.size() && i < REPORT_LINES; ++i)
            lines.append(RefusalText(result.aRefused[i]));
        if (result.aRefused.size() > REPORT_LINES)
            lines.append(FormatPrintf(LoadSlString(IDS_SL_EXTRACT_MORE),
                                      {QString::number(result.aRefused.size() - REPORT_LINES)}));
    }
    return lines.join(u'\n');
}

} // namespace

CSlListArchives::CSlListArchives(IListFeatureHost &host)
    : m_view(host)
{
}

CSlListArchives::~CSlListArchives() = default;

bool CSlListArchives::CanExtractHere() const
{
    if (m_view.Kind() == LK_ARCHIVE)
        return true;
    const CFindData *entry = m_view.Model()->EntryAt(m_view.FirstSelectedRow());
    // By name only: no file-system call while menus are updated.
    return entry && !entry->IsDirectory() && !entry->IsLink()
        && CArchiver().IsArchive(entry->GetName());
}

int CSlListArchives::ExtractsRunning() const
{
    return m_pExtract ? m_pExtract->Running() : 0;
}

void CSlListArchives::ExtractHere()
{
    if (m_view.Kind() == LK_ARCHIVE) {
        // A selection in the focused list would mean "these entries", which is not offered.
        if (m_view.SelectedCount() > 0 && m_view.ItemView()->hasFocus())
            return;
        QString archive;
        QString folder;
        if (SplitArchivePath(m_view.CurrentFolder(), archive, folder))
            StartExtract(archive);
        return;
    }
    for (int row : m_view.SelectedRows()) {
        const CFindData *entry = m_view.Model()->EntryAt(row);
        if (entry && !entry->IsDirectory() && !entry->IsLink() && CArchiver().IsArchive(entry->GetName()))
            StartExtract(m_view.Model()->FullPath(row));
    }
}

void CSlListArchives::StartExtract(const QString &archive)
{
    m_view.ShowStatus(FormatPrintf(LoadSlString(IDS_SL_EXTRACT_STATUS), {archive}));
    Start(ExtractHereRequest(archive), TAG_EXTRACT_HERE);
}

void CSlListArchives::Start(const ExtractRequest &request, int tag)
{
    if (!m_pExtract) {
        m_pExtract = new CSlExtractJob(this);
        connect(m_pExtract, &CSlExtractJob::Finished, this, &CSlListArchives::OnExtracted);
    }
    m_pExtract->Start(request, tag);
}

bool CSlListArchives::OpenItem(int row)
{
    const CFindData *entry = m_view.Model()->EntryAt(row);
    if (!entry)
        return false;
    if (m_view.Kind() != LK_ARCHIVE) {
        // An archive in a folder opens as a folder.
        if (entry->IsLink() || !CArchiver().IsArchive(entry->GetName()))
            return false;
        m_view.NavigateTo(m_view.Model()->FullPath(row));
        return true;
    }
    const QString folder = TempFolderFor();
    if (folder.isEmpty())
        return true;
    QString archive;
    QString inside;
    if (!SplitArchivePath(m_view.CurrentFolder(), archive, inside))
        return true;
    ExtractRequest request;
    request.strArchive = archive;
    request.strFolder = folder;
    request.strOnlyEntry = m_view.Model()->g_fileList->ArchiveEntryPath(*entry);
    request.bJunkFolders = true;
    Start(request, TAG_OPEN_ENTRY);
    return true;
}

QString CSlListArchives::TempFolderFor()
{
    if (!m_pTempDir) {
        m_pTempDir = std::make_shared<QTemporaryDir>(); // mode 0700
        if (!m_pTempDir->isValid()) {
            m_view.ShowError(m_pTempDir->errorString());
            m_pTempDir.reset();
            return {};
        }
    }
    // One folder per opened entry, so entries of the same name in different folders do not meet.
    return m_pTempDir->filePath(QString::number(++m_nTempCount));
}

void CSlListArchives::OnExtracted(const ExtractRequest &request, const ExtractResult &result, int tag)
{
    if (tag == TAG_OPEN_ENTRY) {
        if (!result.strExtracted.isEmpty()) {
            const QString mime = QMimeDatabase().mimeTypeForFile(result.strExtracted, QMimeDatabase::MatchExtension).name();
            // As a plain file: a small one without an application goes to the text editor, and
            // one that nothing opens is reported by its name in the archive.
            if (!m_view.OpenWithDesktop(result.strExtracted, mime, quint64(QFileInfo(result.strExtracted).size())))
                m_view.ShowError(FormatPrintf(LoadSlString(IDS_SL_OPEN_NO_APP), {request.strOnlyEntry}));
        } else {
            const QString why = !result.aRefused.isEmpty() ? RefusalText(result.aRefused.first())
                : !result.strError.isEmpty() ? result.strError : GetErrorText(ERROR_FILE_NOT_FOUND);
            m_view.ShowError(FormatPrintf(LoadSlString(IDS_SL_OPEN_ENTRY_FAILED), {request.strOnlyEntry, why}));
        }
        Q_EMIT ExtractDone(!result.strExtracted.isEmpty());
        return;
    }
    m_view.UpdateStatus();
    const QString report = ExtractReport(request, result);
    if (!report.isEmpty())
        m_view.ShowError(report);
    Q_EMIT ExtractDone(result.IsClean());
}
