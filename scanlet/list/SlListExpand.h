// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerMailbox.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class CSlExpandListing;
class CSlFindFiles;
class CSlListView;
class IListFeatureHost;
struct SlExpandBatch;

// Expand Subfolders: the shown folder and all its subfolders as one growing listing (kind 2).
// Owned by the view; runs on the UI thread.
class CSlListExpand : public QObject
{
    Q_OBJECT
public:
    // view: whose listing signals are followed; host: everything else asked of it.
    CSlListExpand(CSlListView &view, IListFeatureHost &host);
    ~CSlListExpand() override;

    bool IsOn() const { return m_bOn; }
    void SetOn(bool on) { m_bOn = on; }
    // Lists the view's pending folder expanded.
    void Start();
    // Ends the walk; its last part still comes, with what was found so far.
    void Stop();
    // Parts are still arriving (the listing must not be sorted yet).
    bool IsGrowing() const { return m_pList != nullptr; }
    // The progress line while it runs.
    QString StatusText() const;

private:
    void OnBatch(const std::shared_ptr<SlExpandBatch> &batch);
    void TakePart(const SlExpandBatch &batch);
    // The listing is full: a bigger copy is made on a worker while the parts wait, so the UI
    // thread never moves the whole listing.
    void StartGrow();
    void OnGrown(const std::shared_ptr<CSlFindFiles> &grown);
    void DropGrow();
    void End();
    void StopWalk();

    IListFeatureHost &m_view;
    CSlExpandListing *m_pWalk = nullptr;
    std::shared_ptr<CSlFindFiles> m_pList; // the growing expanded listing; none when done
    std::vector<std::shared_ptr<SlExpandBatch>> m_aWaiting; // parts that came while it grows
    bool m_bGrowing = false;
    CWorkerMailbox m_growMailbox{this};
    QString m_strPrefix;
    quint64 m_nGeneration = 0;
    bool m_bOn = false;
};
