// SPDX-License-Identifier: GPL-3.0-or-later
// Locating a path in the tree: from the drive item that holds it, level by level, reading
// folders on the way; one refresh of the deepest match before a path counts as not found.
#include "scanlet/shell/SlTreeView.h"

#include "common/PrintfText.h"
#include "scanlet/list/SlStrings.h"
#include "common/PathText.h"
#include "scanlet/shell/SlTreeModel.h"

void CSlTreeView::SelectPath(const QString &path)
{
    CSlTreeNode *start = StartNode(path);
    // Before the roots are filled there is nothing to locate in.
    if (path.isEmpty() || !start)
        return;
    m_strTarget = path;
    m_bRetried = false;
    m_nWalkWaitsFor = 0;
    m_host.ShowStatus(FormatPrintf(LoadSlString(IDS_SL_SEARCH), {path}));
    WalkFrom(start);
}

CSlTreeNode *CSlTreeView::StartNode(const QString &path) const
{
    CSlTreeNode *best = nullptr;
    for (DriveRoot root : {DriveRoot::Computer, DriveRoot::Network}) {
        for (const auto &drive : m_pModel->Root(root)->aChildren) {
            if (IsAtOrBelow(path, drive->strPath) && (!best || drive->strPath.size() > best->strPath.size()))
                best = drive.get();
        }
    }
    return best;
}

void CSlTreeView::WalkFrom(CSlTreeNode *node)
{
    while (node) {
        const QModelIndex index = m_pModel->IndexOf(node);
        if (node->strPath == m_strTarget) {
            EndWalk();
            Select(node);
            return;
        }
        if (node->bArchive) {
            // The rest of the path lies inside the archive: the list shows that folder of it.
            const QString target = m_strTarget;
            EndWalk();
            Select(node, false);
            ShowArchive(node, target);
            return;
        }
        if (!node->bEnumerated) {
            // Read first; OnEnumDone walks on from here.
            m_nWalkWaitsFor = node->nId;
            if (!node->bEnumerating)
                Enumerate(node);
            expand(index);
            return;
        }
        expand(index);
        const qsizetype start = node->strPath.endsWith(u'/') ? node->strPath.size() : node->strPath.size() + 1;
        const qsizetype end = m_strTarget.indexOf(u'/', start);
        const QString component = m_strTarget.mid(start, end < 0 ? -1 : end - start);
        CSlTreeNode *child = node->FindChild(component);
        if (!child)
            child = InsertArchiveChild(node, component);
        if (!child) {
            NotFound(node);
            return;
        }
        node = child;
    }
    // No drive item holds the path (no "/" item at all): nothing to locate in.
    const QString target = m_strTarget;
    EndWalk();
    m_host.ShowError(FormatPrintf(LoadSlString(IDS_SL_NOT_FOUND), {target}));
}

void CSlTreeView::NotFound(CSlTreeNode *deepest)
{
    if (!m_bRetried) {
        // It may have been made after the folder was read and before its watch told us.
        m_bRetried = true;
        m_nWalkWaitsFor = deepest->nId;
        Select(deepest, false);
        RefreshItem(deepest, true);
        return;
    }
    const QString target = m_strTarget;
    EndWalk();
    if (SelectedNode() != deepest)
        Select(deepest);
    m_host.ShowError(FormatPrintf(LoadSlString(IDS_SL_NOT_FOUND), {target}));
}

void CSlTreeView::EndWalk()
{
    m_strTarget.clear();
    m_bRetried = false;
    m_nWalkWaitsFor = 0;
}
