// SPDX-License-Identifier: GPL-3.0-or-later
// Creating and renaming entries in place.
#include "scanlet/list/SlListView.h"

#include "common/ErrorMessages.h"
#include "common/PathText.h"
#include "common/platform/FileHandle.h"
#include "common/platform/FileSystem.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlStrings.h"

#include <QAbstractItemView>
#include <QFile>
#include <QItemSelectionModel>
#include <QTimer>

namespace {

// A name the file system would read as a path (or cannot hold) is refused before any call.
bool IsPlainName(const QString &name)
{
    return !name.contains(u'/') && !name.contains(QChar(0));
}

// The process's file-creation mask, read without changing it (umask() would, for every thread).
quint32 CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return line.mid(6).trimmed().toUInt(nullptr, 8);
    }
    return 022;
}

} // namespace

void CSlListView::NewItem(bool folder)
{
    if (m_nKind < 0 || m_nKind == LK_DRIVES || m_bBusy || m_strCurrentFolder.isEmpty())
        return;
    m_bNewFolder = folder;
    EditRow(m_pModel->AddPlaceholder(folder));
}

void CSlListView::StartRename()
{
    if (CanRename())
        EditRow(FirstSelectedRow());
}

void CSlListView::EditRow(int row)
{
    const QModelIndex index = m_pModel->index(row, 0);
    QAbstractItemView *view = ItemView();
    m_pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
    view->setFocus();
    m_bEditing = true;
    view->edit(index);
}

bool CSlListView::CommitLabel(int row, const QString &text)
{
    return row == m_pModel->PlaceholderRow() ? CommitNewItem(text) : CommitRename(row, text);
}

bool CSlListView::CommitNewItem(const QString &text)
{
    if (text.isEmpty())
        return false; // the placeholder goes when its editor closes
    // A refused name comes back in the reopened editor, to be mended rather than typed again.
    m_pModel->SetPlaceholderName(text);
    if (!IsPlainName(text)) {
        ShowErrorLater(LoadSlString(IDS_SL_BAD_NAME), true);
        return false;
    }
    const QString target = JoinPath(false, m_strCurrentFolder, text);
    bool ok = false;
    if (m_bNewFolder) {
        ok = Platform::CreateDirectory(target);
    } else {
        Platform::FileHandle file;
        // Written under a temporary name (mode 0600) and committed without replacing anything;
        // the new file gets the mode a plain create would give it.
        ok = file.OpenWrite(target, true) && file.SetMode(0666 & ~CurrentUmask()) && file.Close();
    }
    if (!ok) {
        ShowErrorLater(FileErrorMessage(FileAction::Create, text, {}, Platform::GetLastError()), true);
        return false;
    }
    m_strSelectName = text;
    ShowFolder();
    return true;
}

bool CSlListView::CommitRename(int row, const QString &text)
{
    const CFindData *entry = m_pModel->EntryAt(row);
    if (!entry || text.isEmpty() || text == entry->GetName())
        return false; // an empty name keeps the old one
    if (!IsPlainName(text)) {
        ShowErrorLater(LoadSlString(IDS_SL_BAD_NAME), false);
        return false;
    }
    const QString oldPath = m_pModel->FullPath(row);
    QString folder = oldPath;
    RemoveFileSpec(folder);
    // Never replaces: an existing name fails with the platform's error.
    if (!Platform::MoveFile(oldPath, JoinPath(false, folder, text))) {
        ShowErrorLater(FileErrorMessage(FileAction::Rename, entry->GetName(), text, Platform::GetLastError()), false);
        return false;
    }
    m_strSelectName = text;
    ShowFolder();
    return true;
}

void CSlListView::ShowErrorLater(const QString &text, bool reedit)
{
    // Not inside the editor's commit: the message box would take the focus from the editor,
    // which commits again.
    m_bReedit = reedit;
    QTimer::singleShot(0, this, [this, text, reedit] {
        ShowError(text);
        if (!reedit)
            return;
        m_bReedit = false;
        const int row = m_pModel->PlaceholderRow();
        if (row >= 0)
            EditRow(row);
    });
}

void CSlListView::OnEditorClosed()
{
    // A placeholder whose editor closed without creating anything goes, unless a failed
    // creation is about to reopen it; a successful one is replaced by the relist.
    m_bEditing = false;
    QTimer::singleShot(0, this, [this] {
        if (m_bReedit || m_pModel->PlaceholderRow() < 0)
            return;
        if (m_bEditing)
            return;
        m_pModel->RemovePlaceholder();
    });
}
