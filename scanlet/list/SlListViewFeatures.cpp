// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's commands that belong to a feature, and the Stop command with its status line
// (Expand Subfolders, Tree Size and the duplicate search can be stopped).
#include "scanlet/list/SlListView.h"

#include "scanlet/list/ListHost.h"
#include "scanlet/list/SlListArchives.h"
#include "scanlet/list/SlListDuplicates.h"
#include "scanlet/list/SlListExpand.h"
#include "scanlet/list/SlListTreeSize.h"

#include <QTimer>

namespace {

constexpr int STOPPABLE_STATUS_MS = 150;

} // namespace

void CSlListView::ExtractHere()
{
    m_pArchives->ExtractHere();
}

bool CSlListView::CanExtractHere() const
{
    return m_pArchives->CanExtractHere();
}

ListKind CSlListView::ListKindFor(const QString &folder) const
{
    if (m_pExpand->IsOn())
        return LK_EXPANDED;
    if (m_pTreeSize->Covers(folder))
        return LK_FILES_WITH_USE;
    return LK_FILES;
}

void CSlListView::TreeSize()
{
    // In an archive: the file system that holds it.
    if (m_nKind < 0 || m_nKind == LK_DRIVES || m_strCurrentFolder.isEmpty() || IsStoppable())
        return;
    m_pTreeSize->Start();
}

const CTreeSize *CSlListView::FolderSizes() const
{
    return m_pTreeSize->FolderSizes();
}

bool CSlListView::IsExpandSubfolders() const
{
    return m_pExpand->IsOn();
}

void CSlListView::ToggleExpandSubfolders()
{
    // A running expanded listing (or Tree Size) ends first; then the toggle and a new listing.
    Stop();
    m_pExpand->SetOn(!m_pExpand->IsOn());
    m_host.UpdateCommands();
    Relist();
}

bool CSlListView::CanSelectDuplicates() const
{
    return m_pDuplicates->CanSelect();
}

void CSlListView::SelectDuplicates()
{
    m_pDuplicates->Select();
}

void CSlListView::Stop()
{
    if (!IsStoppable())
        return;
    m_pExpand->Stop(); // its last part still comes, with what was found so far
    m_pTreeSize->Stop();
    m_pDuplicates->Stop();
    SetStoppable(false);
}

bool CSlListView::IsStoppable() const
{
    return m_pStoppableTimer && m_pStoppableTimer->isActive();
}

void CSlListView::SetStoppable(bool stoppable)
{
    if (stoppable) {
        if (!m_pStoppableTimer) {
            m_pStoppableTimer = new QTimer(this);
            m_pStoppableTimer->setInterval(STOPPABLE_STATUS_MS);
            connect(m_pStoppableTimer, &QTimer::timeout, this, &CSlListView::UpdateStatus);
        }
        m_pStoppableTimer->start();
    } else if (m_pStoppableTimer) {
        m_pStoppableTimer->stop();
    }
    UpdateStatus();
    m_host.UpdateCommands();
}

void CSlListView::EndStoppableUnlessRunning()
{
    if (IsStoppable() && !m_pTreeSize->IsRunning() && !m_pDuplicates->IsHashing())
        SetStoppable(false);
}

QString CSlListView::StoppableStatus() const
{
    if (m_pTreeSize->IsRunning())
        return m_pTreeSize->StatusText();
    if (m_pDuplicates->IsHashing())
        return m_pDuplicates->StatusText();
    return m_pExpand->StatusText();
}
