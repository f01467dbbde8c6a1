// SPDX-License-Identifier: GPL-3.0-or-later
// Archive files in the tree: inserted where a located path runs through one, listed by path,
// and a double click puts all archives of the folder beside the clicked one.
#include "scanlet/shell/SlTreeView.h"

#include "common/FTPFindFiles.h"
#include "common/platform/FileSystem.h"
#include "scanlet/archive/Archiver.h"
#include "scanlet/shell/SlTreeModel.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The archive files directly in folder, by name (links are not taken: they are not listed).
QStringList ArchivesIn(const QString &folder)
{
    CFTPFindFiles files;
    QStringList names;
    if (!files.ListFolder(folder, 0, FF_FILES))
        return names;
    CArchiver archiver;
    for (const CFindData &entry : files) {
        if (!entry.IsLink() && !(entry.m_dwAttributes & FILE_ATTRIBUTE_DEVICE)
            && archiver.IsArchive(entry.GetName()))
            names.append(entry.GetName());
    }
    std::sort(names.begin(), names.end(), CSlTreeModel::NameLess);
    return names;
}

} // namespace

CSlTreeNode *CSlTreeView::InsertArchiveChild(CSlTreeNode *node, const QString &component)
{
    if (component.isEmpty() || node->bArchive)
        return nullptr;
    const QString path = node->ChildPath(component);
    if (!CArchiver().IsArchive(path))
        return nullptr;
    const quint32 attributes = Platform::GetFileAttributes(path);
    constexpr quint32 NOT_A_FILE = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & NOT_A_FILE))
        return nullptr;
    return m_pModel->InsertArchive(node, component);
}

void CSlTreeView::ShowArchive(CSlTreeNode *node, const QString &path)
{
    Q_UNUSED(node);
    m_host.SetCurrentFolder(path);
    m_host.ListFolder(path, true);
}

void CSlTreeView::OnArchiveDoubleClicked(const QModelIndex &index)
{
    CSlTreeNode *node = m_pModel->NodeOf(index);
    if (!node || !node->bArchive || !node->pParent)
        return;
    const QString folder = node->pParent->strPath;
    // The folder is read on a thread of its own; a tree that is gone by then hears nothing.
    StartWorkerThread(u"sl-tree-archives"_s, [this, ticket = m_archiveMailbox.Ticket(), folder,
                                              parentId = node->pParent->nId, clickedId = node->nId] {
        const QStringList names = ArchivesIn(folder);
        ticket->Post([this, names, parentId, clickedId] { PlaceArchives(parentId, clickedId, names); });
    });
}

void CSlTreeView::PlaceArchives(quint64 parentId, quint64 clickedId, const QStringList &names)
{
    CSlTreeNode *parent = m_pModel->NodeById(parentId);
    CSlTreeNode *clicked = m_pModel->NodeById(clickedId);
    if (!parent || !clicked)
        return;
    QStringList others;
    for (const auto &child : parent->aChildren)
        if (child->bArchive && child.get() != clicked)
            others.append(child->strName);
    for (const QString &name : others)
        if (CSlTreeNode *child = parent->FindChild(name))
            RemoveKeepingSelection(child);
    for (const QString &name : names)
        if (name != clicked->strName)
            m_pModel->InsertArchive(parent, name);
}
