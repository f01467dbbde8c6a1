// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/platform/NameCodec.h"
#include "tests/scanlet_shell/RecordingTreeHost.h"
#include "tests/support/TestTree.h"

#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

// A shown folder tree over real folders in a private temporary folder; what it asks of its
// frame is recorded. A test class derives from it, opens it in init() and closes it in
// cleanup().
class TreeFixture
{
protected:
    // Makes the folders of description and a shown tree; with start (relative to the folders)
    // the tree locates it first. False when the folders cannot be made or locating never ends.
    bool OpenTree(const QStringList &description, const QString &start = {})
    {
        m_tree = std::make_unique<TestTree>(description);
        if (!m_tree->IsValid())
            return false;
        m_host = std::make_unique<RecordingTreeHost>();
        m_view = std::make_unique<CSlTreeView>(*m_host);
        m_view->resize(400, 600);
        m_view->show();
        m_view->InitialUpdate(start.isEmpty() ? QString() : P(start));
        return start.isEmpty() || QTest::qWaitFor([this] { return Idle(); }, 5000);
    }
    void CloseTree()
    {
        m_view.reset();
        m_host.reset();
        m_tree.reset();
    }

    QString P(const QString &rel) const { return m_tree->Path(rel); }
    QByteArray B(const QString &rel) const { return Platform::EncodeName(P(rel)); }
    const CSlTreeModel &Model() const { return *m_view->TreeModel(); }
    // Neither reading folders nor locating a path.
    bool Idle() const { return !m_view->IsBusy() && !m_view->IsLocating(); }
    // Locates rel with the calls recorded so far forgotten; false when it never ends.
    bool Locate(const QString &rel)
    {
        m_host->calls.clear();
        m_view->SelectPath(P(rel));
        return QTest::qWaitFor([this] { return Idle(); }, 5000);
    }
    // Opens the item of rel; false when its folders are never read.
    bool Expand(const QString &rel)
    {
        const CSlTreeNode *node = FindNode(Model(), P(rel));
        if (!node)
            return false;
        m_view->expand(Model().IndexOf(node));
        return QTest::qWaitFor([this] { return !m_view->IsBusy(); }, 5000);
    }

    // The kernel's per-watch event queue length when a test can fill it, else 0.
    static int FillableEventQueue()
    {
        QFile limitFile(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
        if (!limitFile.open(QIODevice::ReadOnly))
            return 0;
        const int limit = limitFile.readAll().trimmed().toInt();
        return limit > 0 && limit <= 100000 ? limit : 0;
    }
    // Makes files in rel until the event queue overflows, with no event loop turn between, so
    // the tree has to read the folder again as a whole. False when a file cannot be made.
    bool OverflowEvents(const QString &rel)
    {
        const int limit = FillableEventQueue();
        for (int i = 0; i <= limit; ++i) {
            const int fd = ::open(B(rel + QStringLiteral("/f") + QString::number(i)), O_CREAT | O_WRONLY, 0644);
            if (fd < 0 || ::close(fd) != 0)
                return false;
        }
        return limit > 0;
    }

    std::unique_ptr<TestTree> m_tree;
    std::unique_ptr<RecordingTreeHost> m_host;
    std::unique_ptr<CSlTreeView> m_view;
};
