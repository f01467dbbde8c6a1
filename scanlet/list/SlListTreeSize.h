// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/SlRowSort.h"
#include "scanlet/sizes/TreeSize.h"

#include <QObject>
#include <QString>
#include <memory>

class CSlFindFiles;
class CSlListView;
class IListFeatureHost;
class CTreeSizeCalc;
struct SlListResult;

// Folder sizes in the list: Tree Size computes the sizes of every folder of the shown file
// system, and a listing of a folder in that tree (kind 1) shows them. Owned by the view; runs
// on the UI thread.
class CSlListTreeSize : public QObject
{
    Q_OBJECT
public:
    // view: whose listing signals are followed; host: everything else asked of it.
    CSlListTreeSize(CSlListView &view, IListFeatureHost &host);
    ~CSlListTreeSize() override;

    void Start();                        // 32801
    void Stop();
    bool IsRunning() const;
    // The folder's sizes are known (it lists as kind 1).
    bool Covers(const QString &folder) const;
    const CTreeSize *FolderSizes() const { return m_pTreeSize.get(); }
    // The progress line while it runs.
    QString StatusText() const;
    // The folders' kilobytes of the kind-1 listing shown, all together and of one entry (0 for
    // a file, a link and a folder without a size).
    quint64 FolderKB() const;
    quint64 FolderKBOf(qint64 entryIndex) const;
    // The cluster size of the last Tree Size, for a Delete to count what it frees; 0 none.
    quint32 Cluster() const { return m_nCluster; }
    // The sums a listing of folder shows; none when its sizes are not known.
    std::shared_ptr<const CTreeLevelSums> SumsOf(const QString &folder) const;
    // The folder sizes of list by entry, to sort by them; none unless list is the one shown.
    std::shared_ptr<const CFolderSizeRows> RowsOf(const std::shared_ptr<const CSlFindFiles> &list) const;
    // After a Delete in folder: folder and the folders above it lose the freed amounts.
    void SubtractDeleted(const QString &folder, quint64 allocBytes, quint64 dataBytes);

private:
    void OnListingArrived(SlListResult &result);
    void OnDone(std::shared_ptr<CTreeNode> node);
    // The rows of the listing the model shows; none when it shows another.
    const CFolderSizeRows *ShownRows() const;
    QString FolderSizeText(qint64 entryIndex) const;

    IListFeatureHost &m_view;
    std::unique_ptr<CTreeSize> m_pTreeSize;
    CTreeSizeCalc *m_pCalc = nullptr;
    // The folder sizes of the last listing, by entry (made by the listing worker).
    std::shared_ptr<const CSlFindFiles> m_pRowsList;
    std::shared_ptr<const CFolderSizeRows> m_pRows;
    quint32 m_nCluster = 0;
};
