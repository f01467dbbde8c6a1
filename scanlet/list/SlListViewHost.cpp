// SPDX-License-Identifier: GPL-3.0-or-later
// What the list's features ask of the view beyond its public calls (IListFeatureHost).
#include "scanlet/list/SlListView.h"

#include "scanlet/list/ListHost.h"

void CSlListView::ShowStatus(const QString &text)
{
    m_host.ShowStatus(text);
}

void CSlListView::UpdateCommands()
{
    m_host.UpdateCommands();
}

void CSlListView::NavigateTo(const QString &path)
{
    m_host.NavigateTo(path);
}

quint64 CSlListView::BeginGrowingListing()
{
    const quint64 generation = ++m_nGeneration;
    m_nFileBytes = 0;
    m_bUnsorted = true;
    SetSortIndicator();
    SetBusy(true);
    return generation;
}

void CSlListView::SortGrownListing()
{
    m_bUnsorted = false;
    SetSortIndicator();
    Resort();
}

void CSlListView::AnnounceListingDone(bool ok)
{
    Q_EMIT ListingDone(ok);
}
