// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/scanlet_shell/TreeFixture.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// Archive files in the tree: put under their folder when a path runs through them, listed by
// path, and joined by the folder's other archives on a double click. The tree looks at names
// and file types only, so the archives here need no content.
class tst_TreeArchive : public QObject, private TreeFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(OpenTree({u"a/b/"_s, u"a/leaf/"_s, u"a/pack.zip=PK"_s, u"a/m.ZIP=PK"_s, u"a/c.tar.gz=x"_s,
                          u"a/note.txt=t"_s, u"a/dir.zip/"_s, u"a/link.zip->pack.zip"_s}));
    }
    void cleanup() { CloseTree(); }

    // The archive becomes a child of its folder, after the folders, and is listed by path.
    void locatingArchiveInsertsIt()
    {
        QVERIFY(Locate(u"a/pack.zip"_s));
        QVERIFY(m_host->Calls(u"ShowError:"_s).isEmpty());
        QCOMPARE(m_view->SelectedPath(), P(u"a/pack.zip"_s));
        QCOMPARE(ChildNames(*m_view->TreeModel(), P(u"a"_s)),
                 (QStringList{u"b"_s, u"dir.zip"_s, u"leaf"_s, u"pack.zip"_s}));
        QVERIFY(m_host->calls.contains(u"SetCurrentFolder:"_s + P(u"a/pack.zip"_s)));
        QCOMPARE(m_host->Calls(u"ListFolder:"_s).last(), u"ListFolder:"_s + P(u"a/pack.zip"_s) + u" (by path)"_s);
        // Located again, the same item is taken, not a second one.
        QVERIFY(Locate(u"a/pack.zip"_s));
        QCOMPARE(ChildNames(*m_view->TreeModel(), P(u"a"_s)).count(u"pack.zip"_s), 1);
        // Leaving and clicking it again lists it again.
        QVERIFY(Locate(u"a/b"_s));
        m_host->calls.clear();
        m_view->setCurrentIndex(m_view->TreeModel()->IndexOf(FindNode(*m_view->TreeModel(), P(u"a/pack.zip"_s))));
        QCOMPARE(m_host->Calls(u"ListFolder:"_s), QStringList{u"ListFolder:"_s + P(u"a/pack.zip"_s) + u" (by path)"_s});
        // Deleted meanwhile: clicking it removes the item and shows its folder.
        QVERIFY(Locate(u"a/b"_s));
        QVERIFY(QFile::remove(P(u"a/pack.zip"_s)));
        m_host->calls.clear();
        m_view->setCurrentIndex(m_view->TreeModel()->IndexOf(FindNode(*m_view->TreeModel(), P(u"a/pack.zip"_s))));
        QTRY_COMPARE_WITH_TIMEOUT(m_view->SelectedPath(), P(u"a"_s), 2000);
        QCOMPARE(m_host->Calls(u"ListFolder:"_s), QStringList{u"ListFolder:"_s + P(u"a"_s)});
        QVERIFY(!ChildNames(*m_view->TreeModel(), P(u"a"_s)).contains(u"pack.zip"_s));
    }

    // A path inside the archive: the archive is selected and the list shows that folder of it.
    void pathInsideArchive()
    {
        QVERIFY(Locate(u"a/pack.zip/sub/deeper"_s));
        QVERIFY(m_host->Calls(u"ShowError:"_s).isEmpty());
        QCOMPARE(m_view->SelectedPath(), P(u"a/pack.zip"_s));
        QCOMPARE(m_host->Calls(u"ListFolder:"_s),
                 QStringList{u"ListFolder:"_s + P(u"a/pack.zip/sub/deeper"_s) + u" (by path)"_s});
        QVERIFY(m_host->calls.contains(u"SetCurrentFolder:"_s + P(u"a/pack.zip/sub/deeper"_s)));
    }

    // Not archives: another extension, a folder with an archive's name, a link to an archive.
    void notArchives_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("text file") << u"a/note.txt"_s;
        QTest::newRow("link to an archive") << u"a/link.zip"_s;
        QTest::newRow("archive that is not there") << u"a/gone.zip"_s;
    }
    void notArchives()
    {
        QFETCH(QString, target);
        QVERIFY(Locate(target));
        QCOMPARE(m_host->Calls(u"ShowError:"_s).size(), 1);
        QVERIFY(!ChildNames(*m_view->TreeModel(), P(u"a"_s)).contains(target.mid(2)));
    }

    // A folder made later goes before the archive items.
    void newFolderGoesBeforeArchives()
    {
        QVERIFY(Locate(u"a/pack.zip"_s));
        m_tree->MakeDir(u"a/zz"_s);
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(*m_view->TreeModel(), P(u"a"_s)),
                                  (QStringList{u"b"_s, u"dir.zip"_s, u"leaf"_s, u"zz"_s, u"pack.zip"_s}), 5000);
    }

    // The folder read again after lost events keeps its archive items, the selected one still
    // selected, whether the new subfolders come one by one or as a new set.
    void archivesOutliveReadingAgain_data()
    {
        QTest::addColumn<int>("made");
        QTest::newRow("a few folders") << 3;
        QTest::newRow("many folders") << 100;
    }
    void archivesOutliveReadingAgain()
    {
        QFETCH(int, made);
        if (!FillableEventQueue())
            QSKIP("the event queue is too long to fill here");
        QVERIFY(Locate(u"a/pack.zip"_s));
        const quint64 archiveId = FindNode(*m_view->TreeModel(), P(u"a/pack.zip"_s))->nId;
        QVERIFY(OverflowEvents(u"a"_s));
        QStringList expected{u"b"_s, u"dir.zip"_s, u"leaf"_s};
        for (int i = 0; i < made; ++i) {
            expected << u"new"_s + QString::number(i).rightJustified(3, u'0');
            m_tree->MakeDir(u"a/"_s + expected.last());
        }
        expected << u"pack.zip"_s;
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(*m_view->TreeModel(), P(u"a"_s)), expected, 5000);
        const CSlTreeNode *archive = FindNode(*m_view->TreeModel(), P(u"a/pack.zip"_s));
        QVERIFY(archive && archive->bArchive);
        QCOMPARE(archive->nId, archiveId);
        QCOMPARE(m_view->SelectedPath(), P(u"a/pack.zip"_s));
    }

    // A double click on an archive item puts every archive of its folder beside it, by name.
    void doubleClickShowsAllArchives()
    {
        QVERIFY(Locate(u"a/pack.zip"_s));
        const QModelIndex index = m_view->TreeModel()->IndexOf(FindNode(*m_view->TreeModel(), P(u"a/pack.zip"_s)));
        const QRect rect = m_view->visualRect(index);
        // A press and release come first, as a user's double click has them.
        QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(*m_view->TreeModel(), P(u"a"_s)),
                                  (QStringList{u"b"_s, u"dir.zip"_s, u"leaf"_s, u"c.tar.gz"_s, u"m.ZIP"_s,
                                               u"pack.zip"_s}),
                                  15000);
        QCOMPARE(m_view->SelectedPath(), P(u"a/pack.zip"_s));
        // A double click on a folder adds nothing.
        const QModelIndex folder = m_view->TreeModel()->IndexOf(FindNode(*m_view->TreeModel(), P(u"a/b"_s)));
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(folder).center());
        QCOMPARE(ChildNames(*m_view->TreeModel(), P(u"a"_s)).size(), 6);
    }
};

REGISTER_TEST(tst_TreeArchive)
#include "tst_TreeArchive.moc"
