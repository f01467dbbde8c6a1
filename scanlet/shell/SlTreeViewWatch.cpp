// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping read folders current: every folder whose children the tree shows is watched; other
// programs' new, removed and renamed subfolders show at once in their sorted place.
#include "scanlet/shell/SlTreeView.h"

#include "common/platform/FileSystem.h"
#include "scanlet/shell/SlTreeModel.h"

using Platform::FolderEvent;

void CSlTreeView::Watch(CSlTreeNode *node)
{
    if (!m_watchedNodes.contains(node->strPath, node->nId))
        m_watchedNodes.insert(node->strPath, node->nId);
    m_watch.AddFolder(node->strPath); // a folder that cannot be watched is only not followed
}

void CSlTreeView::OnNodeDropped(CSlTreeNode *node)
{
    m_pendingEvents.remove(node->nId);
    m_rechecks.remove(node->nId);
    if (!m_watchedNodes.remove(node->strPath, node->nId))
        return;
    if (!m_watchedNodes.contains(node->strPath))
        m_watch.RemoveFolder(node->strPath);
}

void CSlTreeView::OnFolderEvent(const QString &folder, FolderEvent event, const QString &name,
                                const QString &newName, bool isDir)
{
    // Writes and attribute changes of entries do not change which subfolders there are. A link
    // made to a folder comes without the folder flag, so creations are looked at one by one.
    Q_UNUSED(isDir);
    if (event == FolderEvent::Changed && !name.isEmpty())
        return;
    const QList<quint64> ids = m_watchedNodes.values(folder);
    for (quint64 id : ids) {
        if (CSlTreeNode *node = m_pModel->NodeById(id))
            ApplyFolderEvent(node, event, name, newName);
    }
}

void CSlTreeView::ApplyFolderEvent(CSlTreeNode *node, FolderEvent event, const QString &name,
                                   const QString &newName)
{
    if (node->bEnumerating) {
        m_pendingEvents[node->nId].append({event, name, newName});
        return;
    }
    switch (event) {
    case FolderEvent::Created:
        if (node->bEnumerated)
            AddSubfolder(node, name);
        break;
    case FolderEvent::Removed:
        if (CSlTreeNode *child = node->FindChild(name))
            RemoveKeepingSelection(child);
        break;
    case FolderEvent::Renamed: {
        CSlTreeNode *child = node->FindChild(name);
        CSlTreeNode *selected = SelectedNode();
        const bool selectedInside = child && selected && child->Contains(selected);
        if (child) {
            m_bSuppressSelection = true;
            m_pModel->RemoveNode(child);
            m_bSuppressSelection = false;
        }
        if (node->bEnumerated)
            AddSubfolder(node, newName);
        if (selectedInside) {
            CSlTreeNode *renamed = node->FindChild(newName);
            Select(renamed ? renamed : node);
        }
        break;
    }
    case FolderEvent::FolderGone:
        // Drive items come and go with the mount table.
        if (node->nKind != CSlTreeNode::KIND_FOLDER)
            break;
        if (IsFolderOnDisk(node->strPath))
            RefreshItem(node); // unmounted from it, or replaced: read what is there now
        else
            RemoveKeepingSelection(node);
        break;
    case FolderEvent::Changed:
        // Without a name it is the folder itself, or the kernel dropped events: look again.
        if (name.isEmpty() && node->bEnumerated)
            Recheck(node);
        break;
    }
}

void CSlTreeView::Recheck(CSlTreeNode *node)
{
    node->bEnumerating = true;
    m_rechecks.insert(node->nId);
    m_pEnumerator->Request(node->nId, node->strPath);
    UpdateCursor();
}

void CSlTreeView::Merge(CSlTreeNode *node, CSlTreeEnumerator::Result &read)
{
    const std::vector<Platform::SubfolderRecord> &records = read.aRecords;
    QSet<QString> names;
    for (const Platform::SubfolderRecord &record : records)
        names.insert(record.strName);
    const quint64 id = node->nId;
    QStringList gone;
    for (const auto &child : node->aChildren) {
        if (!names.contains(child->strName) && !child->bArchive) // archive items are no subfolders
            gone << child->strName;
    }
    for (const QString &name : gone) {
        CSlTreeNode *parent = m_pModel->NodeById(id);
        if (CSlTreeNode *child = parent ? parent->FindChild(name) : nullptr)
            RemoveKeepingSelection(child);
    }
    CSlTreeNode *parent = m_pModel->NodeById(id);
    if (!parent)
        return;
    QSet<QString> shown;
    for (const auto &child : parent->aChildren)
        shown.insert(child->strName);
    std::vector<Platform::SubfolderRecord> missing;
    for (const Platform::SubfolderRecord &record : records) {
        if (!shown.contains(record.strName))
            missing.push_back(record);
    }
    // Inserting one by one costs a pass over the siblings each; many at once are quicker
    // as a new set of subfolders (their subtrees close). Archive items are no subfolders:
    // they stay.
    constexpr size_t ONE_BY_ONE_MAX = 64;
    if (missing.size() <= ONE_BY_ONE_MAX) {
        for (const Platform::SubfolderRecord &record : missing)
            m_pModel->InsertFolder(parent, record);
        return;
    }
    const CSlTreeNode *selected = SelectedNode();
    const quint64 selectedId = selected && selected != parent && parent->Contains(selected) ? selected->nId : 0;
    m_bSuppressSelection = true;
    m_pModel->ReplaceFolders(parent, std::move(read.aNodes));
    m_bSuppressSelection = false;
    if (selectedId && !m_pModel->NodeById(selectedId))
        Select(parent);
}

void CSlTreeView::AddSubfolder(CSlTreeNode *node, const QString &name)
{
    Platform::FindRecord info;
    if (!Platform::GetFileInfo(node->ChildPath(name), info))
        return;
    const quint32 attributes = info.dwFileAttributes;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return; // a file, or a link that does not lead to a folder
    Platform::SubfolderRecord record;
    record.strName = name;
    record.bLink = attributes & FILE_ATTRIBUTE_REPARSE_POINT;
    m_pModel->InsertFolder(node, record);
}
