// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PrintfText.h"
#include "scanlet/list/SlStrings.h"
#include "tests/scanlet_shell/TreeFixture.h"
#include "tests/support/TestRegistry.h"

#include <QTest>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Locating paths, selecting items and the commands the frame sends to the tree.
class tst_TreeLocate : public QObject, private TreeFixture
{
    Q_OBJECT

private:
    QString NotFoundText(const QString &path) const
    {
        return u"ShowError:"_s + FormatPrintf(LoadSlString(IDS_SL_NOT_FOUND), {path});
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(OpenTree({u"a/b/c/d/"_s, u"a/b/c2/"_s, u"a/leaf/"_s, u"a/f.txt=1"_s, u"x/"_s, u"a/loop->.."_s}));
    }
    void cleanup() { CloseTree(); }

    // The start folder is located at once; each level is read and opened on the way, and the
    // found folder is shown by the frame and the list.
    void locatesDeepStartFolder()
    {
        m_view.reset();
        m_host->calls.clear();
        m_view = std::make_unique<CSlTreeView>(*m_host);
        m_view->InitialUpdate(P(u"a/b/c/d"_s));
        QVERIFY(m_view->IsLocating());
        QCOMPARE(m_host->calls.first(), u"ShowStatus:Search: "_s + P(u"a/b/c/d"_s) + u" ..."_s);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_view->SelectedPath(), P(u"a/b/c/d"_s));
        QVERIFY(m_view->IsFileSystemFolderSelected());
        QVERIFY(m_host->calls.contains(u"SetCurrentFolder:"_s + P(u"a/b/c/d"_s)));
        QCOMPARE(m_host->Calls(u"ListFolder:"_s).last(), u"ListFolder:"_s + P(u"a/b/c/d"_s));
        QVERIFY(m_host->Calls(u"ShowError:"_s).isEmpty());
        for (const QString &open : {u"a"_s, u"a/b"_s, u"a/b/c"_s})
            QVERIFY(m_view->isExpanded(m_view->TreeModel()->IndexOf(FindNode(*m_view->TreeModel(), P(open)))));
        // Siblings come sorted; files are no items.
        QCOMPARE(ChildNames(*m_view->TreeModel(), P(u"a"_s)), (QStringList{u"b"_s, u"leaf"_s, u"loop"_s}));
    }

    // A path that is not there: the deepest match is read again once, then the error comes
    // and the deepest match stays selected. Names compare exactly.
    void notFound_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("deepest");
        QTest::newRow("missing last level") << u"a/b/zzz"_s << u"a/b"_s;
        QTest::newRow("missing middle level") << u"a/nope/c"_s << u"a"_s;
        QTest::newRow("case differs") << u"a/B/c"_s << u"a"_s;
        QTest::newRow("a file, not a folder") << u"a/f.txt"_s << u"a"_s;
    }
    void notFound()
    {
        QFETCH(QString, target);
        QFETCH(QString, deepest);
        m_host->calls.clear();
        m_view->SelectPath(P(target));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_host->Calls(u"ShowError:"_s), QStringList{NotFoundText(P(target))});
        QCOMPARE(m_view->SelectedPath(), P(deepest));
        QCOMPARE(m_host->Calls(u"FolderChanged:"_s).size(), 1);
        QCOMPARE(m_host->Calls(u"ListFolder:"_s).last(), u"ListFolder:"_s + P(deepest));
    }

    // A folder made by another program after its parent was read, before any watch event was
    // handled: the first walk misses it, the refresh finds it.
    void folderMadeAfterReadingIsFoundByTheRetry()
    {
        m_view->SelectPath(P(u"a/b/c"_s)); // reads a/b
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        m_host->calls.clear();
        QCOMPARE(::mkdir(QFile::encodeName(P(u"a/b/new"_s)).constData(), 0755), 0);
        m_view->SelectPath(P(u"a/b/new"_s)); // no event loop turn in between
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_view->SelectedPath(), P(u"a/b/new"_s));
        QVERIFY(m_host->Calls(u"ShowError:"_s).isEmpty());
        QCOMPARE(m_host->Calls(u"FolderChanged:"_s).size(), 1);
    }

    // A newer path replaces a walk under way.
    void newerPathSupersedes()
    {
        m_view->SelectPath(P(u"a/b/c/d"_s));
        m_view->SelectPath(P(u"x"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_view->SelectedPath(), P(u"x"_s));
        QVERIFY(m_host->Calls(u"ShowError:"_s).isEmpty());
        QVERIFY(!m_host->calls.contains(u"SetCurrentFolder:"_s + P(u"a/b/c/d"_s)));
    }

    // Links to folders are followed by navigation, but never opened by themselves: a link to
    // its own parent does not make the walk or the tree loop.
    void linkLoopIsFollowedNotExpanded()
    {
        const QString deep = P(u"a/loop/a/loop/a/b"_s);
        m_view->SelectPath(deep);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_view->SelectedPath(), deep);
        const CSlTreeNode *loop = FindNode(*m_view->TreeModel(), P(u"a/loop"_s));
        QVERIFY(loop && loop->bLink);
        // Only the levels walked through were read.
        const CSlTreeNode *inner = FindNode(*m_view->TreeModel(), P(u"a/loop/a/loop/a/loop"_s));
        QVERIFY(inner && !inner->bEnumerated && inner->aChildren.empty());
    }

    // Names that are not UTF-8, or hold a newline, are items and round-trip to the same bytes.
    void oddNames_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("latin-1 byte") << QByteArray("caf\xe9");
        QTest::newRow("broken sequence") << QByteArray("x\xe3\x81y");
        QTest::newRow("newline") << QByteArray("two\nlines");
    }
    void oddNames()
    {
        QFETCH(QByteArray, raw);
        const QByteArray parent = Platform::EncodeName(P(u"x"_s));
        QCOMPARE(::mkdir(parent + '/' + raw, 0755), 0);
        QCOMPARE(::mkdir(parent + '/' + raw + "/inner", 0755), 0);
        const QString target = P(u"x/"_s) + Platform::DecodeName(raw) + u"/inner"_s;
        m_view->SelectPath(target);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_view->SelectedPath(), target);
        QCOMPARE(Platform::EncodeName(m_view->SelectedPath()), parent + '/' + raw + "/inner");
        // Shown on one line.
        const CSlTreeModel &model = *m_view->TreeModel();
        const QString label = model.data(model.IndexOf(FindNode(model, P(u"x/"_s) + Platform::DecodeName(raw)))).toString();
        QVERIFY(!label.isEmpty() && !label.contains(u'\n'));
    }

    // Up selects the parent and tells the list which entry to select; from a drive it goes to
    // the root, which lists its drives.
    void goUp()
    {
        m_view->SelectPath(P(u"a/b"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        m_host->calls.clear();
        m_view->GoUp();
        QCOMPARE(m_view->SelectedPath(), P(u"a"_s));
        QCOMPARE(m_host->calls, (QStringList{u"SetListSelectName:b"_s, u"SetCurrentFolder:"_s + P(u"a"_s),
                                             u"ListFolder:"_s + P(u"a"_s)}));

        m_view->SelectPath(u"/"_s);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_view->SelectedPath(), u"/"_s);
        m_host->calls.clear();
        m_view->GoUp();
        QVERIFY(m_view->SelectedPath().isEmpty());
        QVERIFY(!m_view->IsFileSystemFolderSelected());
        QCOMPARE(m_host->calls, (QStringList{u"SetListSelectName:"_s + LoadSlString(IDS_SL_ROOT_FOLDER),
                                             u"ClearPathCombo:"_s, u"ListDrives:Computer"_s}));
        m_host->calls.clear();
        m_view->GoUp(); // the roots have no parent
        QVERIFY(m_host->calls.isEmpty());
    }

    void selectRoot()
    {
        m_view->SelectRoot(DriveRoot::Network);
        QCOMPARE(m_host->calls.mid(m_host->calls.size() - 2),
                 (QStringList{u"ClearPathCombo:"_s, u"ListDrives:Network"_s}));
        QVERIFY(m_view->SelectedPath().isEmpty());
    }

    // Refresh reads the selected folder again and makes the list read it again too.
    void refreshSelected()
    {
        m_view->SelectPath(P(u"a/b"_s)); // reads and opens a
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        m_view->SelectPath(P(u"a"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        m_host->calls.clear();
        m_view->RefreshSelected();
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(m_view->SelectedPath(), P(u"a"_s));
        QCOMPARE(m_host->Calls(u"FolderChanged:"_s).size(), 1);
        QCOMPARE(m_host->Calls(u"ListFolder:"_s), QStringList{u"ListFolder:"_s + P(u"a"_s)});
        QCOMPARE(ChildNames(*m_view->TreeModel(), P(u"a"_s)), (QStringList{u"b"_s, u"leaf"_s, u"loop"_s}));
        QVERIFY(m_view->isExpanded(m_view->TreeModel()->IndexOf(FindNode(*m_view->TreeModel(), P(u"a"_s)))));
    }

    // Numbered folders in the order numbers are read, also for one made later.
    void namesSortAsNumbersRead()
    {
        for (const QString &name : {u"n/d10/"_s, u"n/d9/"_s, u"n/D1/"_s, u"n/d01/"_s})
            m_tree->MakeDir(name);
        m_view->SelectPath(P(u"n/d9"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QCOMPARE(ChildNames(*m_view->TreeModel(), P(u"n"_s)), (QStringList{u"d01"_s, u"D1"_s, u"d9"_s, u"d10"_s}));
        m_tree->MakeDir(u"n/d2"_s);
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(*m_view->TreeModel(), P(u"n"_s)),
                                  (QStringList{u"d01"_s, u"D1"_s, u"d2"_s, u"d9"_s, u"d10"_s}), 5000);
    }

    // A folder that cannot be read opens without children and loses its button.
    void unreadableFolder()
    {
        if (::geteuid() == 0)
            QSKIP("every folder is readable for root");
        m_tree->MakeDir(u"x/locked/inside"_s);
        m_tree->SetMode(u"x/locked"_s, 0);
        m_view->SelectPath(P(u"x/locked"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        CSlTreeModel &model = *m_view->TreeModel();
        const QModelIndex locked = model.IndexOf(FindNode(model, P(u"x/locked"_s)));
        m_view->expand(locked);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->IsBusy(), 5000);
        QCOMPARE(model.rowCount(locked), 0);
        QVERIFY(!model.hasChildren(locked));
        m_tree->SetMode(u"x/locked"_s, 0755);
    }

    // Several folders opened while the worker is busy are all read, none dropped.
    void expansionsWhileBusyAreQueued()
    {
        m_view->SelectPath(P(u"a/b/c"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        CSlTreeModel &model = *m_view->TreeModel();
        for (const QString &rel : {u"a/b/c"_s, u"a/b/c2"_s, u"a/leaf"_s}) {
            const QModelIndex index = model.IndexOf(FindNode(model, P(rel)));
            QVERIFY(index.isValid());
            m_view->expand(index);
        }
        QVERIFY(m_view->IsBusy());
        QVERIFY(m_view->viewport()->cursor().shape() == Qt::WaitCursor);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->IsBusy(), 5000);
        QVERIFY(m_view->viewport()->cursor().shape() != Qt::WaitCursor);
        QCOMPARE(ChildNames(model, P(u"a/b/c"_s)), QStringList{u"d"_s});
        for (const QString &rel : {u"a/b/c"_s, u"a/b/c2"_s, u"a/leaf"_s})
            QVERIFY(FindNode(model, P(rel))->bEnumerated);
    }

    // Folders without subfolders show no expand button where the file system counts them;
    // a folder found empty loses its button.
    void expandButtons()
    {
        m_view->SelectPath(P(u"a/b/c"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        CSlTreeModel &model = *m_view->TreeModel();
        const QModelIndex c = model.IndexOf(FindNode(model, P(u"a/b/c"_s)));
        const QModelIndex c2 = model.IndexOf(FindNode(model, P(u"a/b/c2"_s)));
        QVERIFY(c.isValid() && c2.isValid());
        QVERIFY(model.hasChildren(c));
        struct statfs info;
        QCOMPARE(::statfs(QFile::encodeName(P(u"a"_s)).constData(), &info), 0);
        if (info.f_type == EXT4_SUPER_MAGIC || info.f_type == TMPFS_MAGIC || info.f_type == XFS_SUPER_MAGIC)
            QVERIFY(!model.hasChildren(c2)); // known without reading it
        m_view->expand(c2);
        m_view->expand(c);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->IsBusy(), 5000);
        QVERIFY(!model.hasChildren(c2));
        QVERIFY(model.hasChildren(c));
    }

    void tabMovesFocus()
    {
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QCOMPARE(m_host->Count(u"FocusListView:"_s), 1);
        QTest::keyClick(m_view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(m_host->Count(u"FocusPathCombo:"_s), 1);
    }

    // Arrow keys move the selection, which the list follows.
    void keyboardSelection()
    {
        m_view->SelectPath(P(u"a/b"_s));
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        m_view->setFocus();
        m_host->calls.clear();
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QCOMPARE(m_view->SelectedPath(), P(u"a/leaf"_s));
        QCOMPARE(m_host->Calls(u"ListFolder:"_s), QStringList{u"ListFolder:"_s + P(u"a/leaf"_s)});
    }
};

REGISTER_TEST(tst_TreeLocate)
#include "tst_TreeLocate.moc"
