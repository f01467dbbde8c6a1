// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/scanlet_shell/TreeFixture.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The tree follows what other programs do to folders it shows, and mounts coming and going.
class tst_TreeFollow : public QObject, private TreeFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(OpenTree({u"w/b/inner/"_s, u"w/d/"_s, u"w/file=1"_s, u"other/"_s}, u"w"_s));
        QVERIFY(Expand(u"w"_s));
        QCOMPARE(ChildNames(Model(), P(u"w"_s)), (QStringList{u"b"_s, u"d"_s}));
    }
    void cleanup() { CloseTree(); }

    // Subfolders made, removed, renamed or moved by another program show within a second, in
    // sorted place; files do not.
    void followsSubfolders_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("made") << u"mkdir C"_s << QStringList{u"b"_s, u"C"_s, u"d"_s};
        QTest::newRow("made first") << u"mkdir .hidden"_s << QStringList{u".hidden"_s, u"b"_s, u"d"_s};
        QTest::newRow("removed") << u"rmdir d"_s << QStringList{u"b"_s};
        QTest::newRow("renamed") << u"rename b e"_s << QStringList{u"d"_s, u"e"_s};
        QTest::newRow("moved in") << u"movein"_s << QStringList{u"b"_s, u"d"_s, u"other"_s};
        QTest::newRow("link to folder") << u"link"_s << QStringList{u"b"_s, u"d"_s, u"lnk"_s};
        QTest::newRow("file made") << u"file"_s << QStringList{u"b"_s, u"d"_s};
    }
    void followsSubfolders()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, expected);
        if (action == u"mkdir C"_s)
            QCOMPARE(::mkdir(B(u"w/C"_s), 0755), 0);
        else if (action == u"mkdir .hidden"_s)
            QCOMPARE(::mkdir(B(u"w/.hidden"_s), 0755), 0);
        else if (action == u"rmdir d"_s)
            QCOMPARE(::rmdir(B(u"w/d"_s)), 0);
        else if (action == u"rename b e"_s)
            QCOMPARE(::rename(B(u"w/b"_s), B(u"w/e"_s)), 0);
        else if (action == u"movein"_s)
            QCOMPARE(::rename(B(u"other"_s), B(u"w/other"_s)), 0);
        else if (action == u"link"_s)
            QCOMPARE(::symlink("b", B(u"w/lnk"_s)), 0);
        else if (action == u"file"_s)
            m_tree->MakeFile(u"w/new.txt"_s, "1");
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w"_s)), expected, 5000);
        if (action == u"file"_s) {
            // Events are handled in order: once a folder made after the file has come and gone,
            // a wrongly added item for the file would show.
            QCOMPARE(::mkdir(B(u"w/zz"_s), 0755), 0);
            QTRY_VERIFY_WITH_TIMEOUT(ChildNames(Model(), P(u"w"_s)).contains(u"zz"_s), 5000);
            QCOMPARE(::rmdir(B(u"w/zz"_s)), 0);
            QTRY_VERIFY_WITH_TIMEOUT(!ChildNames(Model(), P(u"w"_s)).contains(u"zz"_s), 5000);
            QCOMPARE(ChildNames(Model(), P(u"w"_s)), expected);
        }
    }

    // When the kernel drops events (its queue overflowed), the open folder is read again and
    // what changed meanwhile still shows.
    void lostEventsAreRecovered_data()
    {
        QTest::addColumn<int>("made");
        QTest::newRow("a few folders") << 3;
        QTest::newRow("many folders") << 200;
    }
    void lostEventsAreRecovered()
    {
        QFETCH(int, made);
        if (!FillableEventQueue())
            QSKIP("the event queue is too long to fill here");
        QVERIFY(OverflowEvents(u"w"_s));
        QStringList expected{u"b"_s, u"d"_s};
        for (int i = 0; i < made; ++i) {
            const QString name = u"new"_s + QString::number(i).rightJustified(3, u'0');
            QCOMPARE(::mkdir(B(u"w/"_s + name), 0755), 0);
            expected << name;
        }
        QCOMPARE(::rmdir(B(u"w/d"_s)), 0);
        expected.removeOne(u"d"_s);
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w"_s)), expected, 5000);
    }

    // A folder with thousands of subfolders is read off the user-interface thread and taken in
    // at once; read again, its old items are let go and the new ones are whole items (found by
    // id, under their parent, with their paths).
    void largeFolderReadAgain()
    {
        constexpr int MANY = 2500;
        for (int i = 0; i < MANY; ++i)
            QCOMPARE(::mkdir(B(u"w/d/s"_s + QString::number(i).rightJustified(4, u'0')), 0755), 0);
        m_view->SelectPath(P(u"w/d"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        m_view->expand(Model().IndexOf(FindNode(Model(), P(u"w/d"_s))));
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w/d"_s)).size(), MANY, 5000);
        QCOMPARE(::rmdir(B(u"w/d/s0000"_s)), 0);
        QCOMPARE(::mkdir(B(u"w/d/t"_s), 0755), 0);
        m_view->RefreshSelected();
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w/d"_s)).size(), MANY, 5000);
        const CSlTreeNode *d = FindNode(Model(), P(u"w/d"_s));
        QCOMPARE(d->aChildren.front()->strName, u"s0001"_s);
        QCOMPARE(d->aChildren.back()->strName, u"t"_s);
        for (const auto &child : d->aChildren) {
            QCOMPARE(child->pParent, d);
            QCOMPARE(Model().NodeById(child->nId), child.get());
            QCOMPARE(Model().parent(Model().IndexOf(child.get())), Model().IndexOf(d));
            QCOMPARE(child->strPath, P(u"w/d/"_s + child->strName));
        }
    }

    // The selected folder removed by another program: the selection goes to its parent, which
    // is listed; renamed: the selection follows the new name.
    void selectedFolderRemovedOrRenamed_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::newRow("removed") << false;
        QTest::newRow("renamed") << true;
    }
    void selectedFolderRemovedOrRenamed()
    {
        QFETCH(bool, rename);
        m_view->SelectPath(P(u"w/b/inner"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        m_view->expand(Model().IndexOf(FindNode(Model(), P(u"w/b/inner"_s))));
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->IsBusy(), 5000);
        m_host->calls.clear();
        if (rename) {
            QCOMPARE(::rename(B(u"w/b"_s), B(u"w/z"_s)), 0);
            QTRY_COMPARE_WITH_TIMEOUT(m_view->SelectedPath(), P(u"w/z"_s), 5000);
            QCOMPARE(m_host->Calls(u"ListFolder:"_s).last(), u"ListFolder:"_s + P(u"w/z"_s));
        } else {
            QCOMPARE(::rmdir(B(u"w/b/inner"_s)), 0);
            QCOMPARE(::rmdir(B(u"w/b"_s)), 0);
            QTRY_COMPARE_WITH_TIMEOUT(m_view->SelectedPath(), P(u"w"_s), 5000);
            QCOMPARE(m_host->Calls(u"ListFolder:"_s).last(), u"ListFolder:"_s + P(u"w"_s));
            // w may be read again (its selected child vanished before the event came).
            QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w"_s)), QStringList{u"d"_s}, 5000);
        }
        // No watch is left on folders that are no items any more.
        QTRY_VERIFY_WITH_TIMEOUT(!FindNode(Model(), P(u"w/b/inner"_s)), 5000);
    }

    // Selecting a folder that vanished unnoticed reads its parent again and selects that.
    void selectingVanishedFolderRefreshesParent()
    {
        CSlTreeNode *d = FindNode(Model(), P(u"w/d"_s));
        QVERIFY(d);
        // Out of the watch's sight: the event is not handled before the selection.
        QCOMPARE(::rmdir(B(u"w/d"_s)), 0);
        m_host->calls.clear();
        m_view->setCurrentIndex(Model().IndexOf(d));
        QTRY_COMPARE_WITH_TIMEOUT(m_view->SelectedPath(), P(u"w"_s), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_host->Calls(u"ListFolder:"_s), QStringList{u"ListFolder:"_s + P(u"w"_s)});
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w"_s)), QStringList{u"b"_s}, 5000);
    }

    // The view that selects an item keeps its index until the selection is handed out: the item
    // of a vanished folder goes only after that (a view holding a removed node crashed later).
    void vanishedFolderOutlivesTheSelectionCall()
    {
        CSlTreeNode *d = FindNode(Model(), P(u"w/d"_s));
        QVERIFY(d);
        QCOMPARE(::rmdir(B(u"w/d"_s)), 0);
        m_view->setCurrentIndex(Model().IndexOf(d));
        QCOMPARE(FindNode(Model(), P(u"w/d"_s)), d);
        QTRY_VERIFY_WITH_TIMEOUT(!FindNode(Model(), P(u"w/d"_s)), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_view->SelectedPath(), P(u"w"_s));
    }

    // A folder being read that is removed meanwhile goes from the tree without an error.
    void folderRemovedWhileRead()
    {
        CSlTreeNode *d = FindNode(Model(), P(u"w/d"_s));
        m_view->expand(Model().IndexOf(d));
        QCOMPARE(::rmdir(B(u"w/d"_s)), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->IsBusy(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w"_s)), QStringList{u"b"_s}, 5000);
        QVERIFY(m_host->Calls(u"ShowError:"_s).isEmpty());
    }

    // A file system mounted by another program appears under Computer and goes after umount;
    // a selection inside it moves to Computer.
    void mountAppearsAndVanishes()
    {
        const QString point = P(u"other"_s);
        if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"treetest"_s, point}) != 0)
            QSKIP("mounting is not permitted here");
        struct Unmount {
            QString point;
            ~Unmount()
            {
                if (!point.isEmpty())
                    QProcess::execute(u"umount"_s, {u"-l"_s, point});
            }
        } unmountAtEnd{point};
        auto driveNames = [this] {
            QStringList paths;
            for (const auto &drive : Model().Root(DriveRoot::Computer)->aChildren)
                paths << drive->strPath;
            return paths;
        };
        QTRY_VERIFY_WITH_TIMEOUT(driveNames().contains(point), 5000);
        QCOMPARE(::mkdir(B(u"other/in"_s), 0755), 0);
        m_view->SelectPath(P(u"other/in"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_view->SelectedPath(), P(u"other/in"_s));
        // Located from the mount's own item, not through "/".
        QCOMPARE(FindNode(Model(), P(u"other/in"_s))->pParent->nKind, CSlTreeNode::KIND_DRIVE);

        QCOMPARE(QProcess::execute(u"umount"_s, {point}), 0);
        unmountAtEnd.point.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!driveNames().contains(point), 5000);
        QVERIFY(m_view->SelectedPath().isEmpty());
        QCOMPARE(m_host->calls.last(), u"ListDrives:Computer"_s);
    }
};

REGISTER_TEST(tst_TreeFollow)
#include "tst_TreeFollow.moc"
