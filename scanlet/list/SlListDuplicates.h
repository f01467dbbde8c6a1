// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerMailbox.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class CSlFindFiles;
class IListFeatureHost;

// Select Duplicate files: same size, then the same first block, then the same content (a
// comparison run by the view's file-operation job). Owned by the view; runs on the UI thread,
// the first blocks are read on a worker.
class CSlListDuplicates : public QObject
{
    Q_OBJECT
public:
    explicit CSlListDuplicates(IListFeatureHost &host);
    ~CSlListDuplicates() override;

    bool CanSelect() const;
    void Select();                        // 32816
    void Stop();
    // First blocks are being read.
    bool IsHashing() const { return m_bHashing; }
    // The progress line while first blocks are read.
    QString StatusText() const;
    // The view's comparison ended.
    void OnCompared(bool anyDone, bool canceled);

private:
    void SelectEntries(const std::vector<qint64> &entries);
    void StartHashes(std::vector<qint64> entries);
    void OnHashes(const std::vector<quint64> &hashes);
    void StartCompare(const std::vector<quint64> &hashes);
    void Finish();

    IListFeatureHost &m_view;
    CWorkerMailbox m_mailbox{this};
    // The listing the pairs point into, and the first walk's same-size files, by size.
    std::shared_ptr<const CSlFindFiles> m_pList;
    std::vector<qint64> m_aChain;
    bool m_bHashing = false;
};
