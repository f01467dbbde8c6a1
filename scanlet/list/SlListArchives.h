// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/archive/SlExtractJob.h"

#include <QObject>
#include <QString>
#include <memory>

class IListFeatureHost;
class QTemporaryDir;

// Archives in the list: opening one as a folder, opening an entry of one, Extract Here.
// Owned by the view; runs on the UI thread.
class CSlListArchives : public QObject
{
    Q_OBJECT
public:
    explicit CSlListArchives(IListFeatureHost &host);
    ~CSlListArchives() override;

    // Extract Here: the selected archives, each into a folder of its name beside it; in an
    // archive listing the whole shown archive (not while the focused list has a selection).
    void ExtractHere();
    // Extract Here of one archive file (the tree's archive items): into a folder of its name
    // beside it, as from the list.
    void StartExtract(const QString &archive);
    bool CanExtractHere() const;
    int ExtractsRunning() const;
    // Opens row when it is an archive (as a folder) or an entry of the archive shown (extracted,
    // then opened by the desktop); false when row is neither.
    bool OpenItem(int row);

Q_SIGNALS:
    // An extraction ended and was reported (clean: nothing refused, nothing failed).
    void ExtractDone(bool clean);

private:
    void Start(const ExtractRequest &request, int tag);
    void OnExtracted(const ExtractRequest &request, const ExtractResult &result, int tag);
    QString TempFolderFor();

    IListFeatureHost &m_view;
    CSlExtractJob *m_pExtract = nullptr;
    // Entries opened from the archive shown are extracted into a private temporary folder,
    // removed with the view.
    std::shared_ptr<QTemporaryDir> m_pTempDir;
    int m_nTempCount = 0;
};
