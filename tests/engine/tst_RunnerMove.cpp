// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileSystem.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunDriver.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

namespace {
CFwInfo MoveSheet(const QString &src, const QString &dst, quint32 options)
{
    return MakeSheet(OP_MOVE, options, src, dst);
}
} // namespace

class tst_RunnerMove : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void treeRenameFallsBackWhenTargetFolderExists();
    void treesRenamedIntoMissingTarget();
    void filtersMoveFileByFile_data();
    void filtersMoveFileByFile();
    void acrossFileSystems();
};

// Sub-folders before the one that exists in the target are renamed whole; that one and every
// later one are moved file by file. Sub-folders are walked in name order.
void tst_RunnerMove::treeRenameFallsBackWhenTargetFolderExists()
{
    Environment env;
    TestTree source({u"root.txt=R"_s, u"c/z.txt=Z"_s, u"b/y.txt=Y"_s, u"a/x.txt=X"_s});
    TestTree target({u"b/other.txt=O"_s});

    CFwInfo sheet = MoveSheet(source.Root(), target.Root(), OPT_SUBDIRS | OPT_HIDDEN);
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(Snapshot(source), QStringList());
    QCOMPARE(Snapshot(target), L({"a/", "a/x.txt=X", "b/", "b/other.txt=O", "b/y.txt=Y", "c/", "c/z.txt=Z",
                                  "root.txt=R"}));
    // The root's file, plus the files of b and c moved one by one; the renamed tree a is not
    // named once the shortcut was given up.
    QCOMPARE(window.m_lines.last(), u"3 file(s), 1KB"_s);
    QCOMPARE(window.m_calculating, QList<bool>()); // no counting pass when renaming
    QCOMPARE(window.m_beginProgress, QList<bool>{false});
}

// A target that does not exist yet is made, and the trees are still renamed whole.
void tst_RunnerMove::treesRenamedIntoMissingTarget()
{
    Environment env;
    TestTree source({u"a/x.txt=X"_s, u"b/y.txt=Y"_s});
    TestTree outer;
    CFwInfo sheet = MoveSheet(source.Root(), outer.Path(u"new/target"_s), OPT_SUBDIRS | OPT_HIDDEN);
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(Snapshot(source), QStringList());
    QCOMPARE(Snapshot(outer), L({"new/", "new/target/", "new/target/a/", "new/target/a/x.txt=X",
                                 "new/target/b/", "new/target/b/y.txt=Y"}));
    QCOMPARE(window.m_lines.last(), u"0 file(s), 2 tree(s) moved"_s);
}

// A whole-tree rename would take along what the filters leave behind.
void tst_RunnerMove::filtersMoveFileByFile_data()
{
    QTest::addColumn<quint32>("options");
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("src");
    QTest::addColumn<QStringList>("srcAfter");
    QTest::addColumn<QStringList>("dstAfter");

    QTest::newRow("Modified After") << quint32(OPT_SUBDIRS | OPT_HIDDEN) << QString() << u"after=0"_s
        << L({"sub/new.txt=N@+10", "sub/old.txt=O@-10"})
        << L({"sub/", "sub/old.txt=O"}) << L({"sub/", "sub/new.txt=N"});
    QTest::newRow("By Size") << quint32(OPT_SUBDIRS | OPT_HIDDEN) << QString() << u"size=1 mode=12"_s
        << L({"sub/small.bin#100", "sub/large.bin#5000"})
        << L({"sub/", "sub/large.bin#5000"}) << L({"sub/", "sub/small.bin#100"});
    QTest::newRow("excluded sub-path") << quint32(OPT_SUBDIRS | OPT_HIDDEN | OPT_EXCLUDE) << u"\\sub\\keep"_s
        << QString() << L({"sub/a.txt=A", "sub/keep/k.txt=K"})
        << L({"sub/", "sub/keep/", "sub/keep/k.txt=K"}) << L({"sub/", "sub/a.txt=A"});
    QTest::newRow("without Hidden Files") << quint32(OPT_SUBDIRS) << QString() << QString()
        << L({"sub/a.txt=A", "sub/.h=H"})
        << L({"sub/", "sub/.h=H"}) << L({"sub/", "sub/a.txt=A"});
}

void tst_RunnerMove::filtersMoveFileByFile()
{
    QFETCH(quint32, options);
    QFETCH(QString, exclude);
    QFETCH(QString, filters);
    QFETCH(QStringList, src);
    QFETCH(QStringList, srcAfter);
    QFETCH(QStringList, dstAfter);

    Environment env;
    TestTree source;
    TestTree target;
    Build(source, src);
    CFwInfo sheet = MoveSheet(source.Root(), target.Root(), options);
    sheet.m_strExclude = exclude;
    ApplyFilters(sheet, filters);
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(Snapshot(source), srcAfter);
    QCOMPARE(Snapshot(target), dstAfter);
    QVERIFY(!window.m_lines.last().contains(u"tree(s)"_s));
}

// Another file system: each file is copied, then its source deleted, with a progress bar.
void tst_RunnerMove::acrossFileSystems()
{
    Environment env;
    TestTree source({u"a.txt=A"_s, u"sub/b.txt=B"_s});
    QTemporaryDir target(u"/dev/shm/ferrow-move-XXXXXX"_s);
    if (!target.isValid() || Platform::IsSameFileSystem(source.Root(), target.path()))
        QSKIP("no second file system to move to");

    CFwInfo sheet = MoveSheet(source.Root(), target.path(), OPT_SUBDIRS | OPT_HIDDEN);
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(Snapshot(source), QStringList());
    QCOMPARE(QFile(target.filePath(u"a.txt"_s)).size(), 1);
    QCOMPARE(QFile(target.filePath(u"sub/b.txt"_s)).size(), 1);
    QCOMPARE(window.m_calculating, (QList<bool>{true, false}));
    QCOMPARE(window.m_beginProgress, QList<bool>{true});
    QCOMPARE(window.m_lines.last(), u"2 file(s), 1KB"_s);
}

REGISTER_TEST(tst_RunnerMove)
#include "tst_RunnerMove.moc"
