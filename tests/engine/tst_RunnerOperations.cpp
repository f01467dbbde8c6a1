// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunDriver.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

namespace {

// Short aliases so the table rows can write S | H.
constexpr quint32 S = OPT_SUBDIRS;
constexpr quint32 H = OPT_HIDDEN;

} // namespace

// Each test builds a source and a target tree, runs one operation through RunDriver, and compares
// both trees and the recorded report lines with what the row expects.
class tst_RunnerOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void operations_data();
    void operations();
    void updateIntoMissingTarget();
    void missingTargetKeepsTheSelection_data();
    void missingTargetKeepsTheSelection();
    void reportFollowsNameOrder();
};

void tst_RunnerOperations::operations_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<quint32>("options");
    QTest::addColumn<QString>("include");
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("src");
    QTest::addColumn<QStringList>("dst");
    QTest::addColumn<QStringList>("srcAfter"); // empty list and "=": the source is unchanged
    QTest::addColumn<QStringList>("dstAfter");
    QTest::addColumn<QStringList>("report");   // between header and summary
    QTest::addColumn<QString>("summary");

    // The sentinel tells operations() to compare the source with its own snapshot taken before the
    // run. Entries read "name=content", "name#bytes" or "folder/"; "@+10" gives a time offset in
    // seconds, and "pipe|" makes a named pipe.
    const QStringList unchanged{u"="_s};

    // a.txt is newer and copied; b.txt has the same time on both sides, so it is left alone
    // although its content differs; c.txt is older than its twin. Each folder with copied files
    // gets a header line, then its files indented by two spaces.
    QTest::newRow("update: new and newer files")
        << int(OP_UPDATE) << (S | H) << QString() << QString() << QString()
        << L({"a.txt=new@+10", "b.txt=same", "c.txt=old@-10", "sub/d.txt=D"})
        << L({"a.txt=old", "b.txt=other", "c.txt=newer"})
        << unchanged
        << L({"a.txt=new", "b.txt=other", "c.txt=newer", "sub/", "sub/d.txt=D"})
        << L({"<S>", "  a.txt", "<S>/sub", "  d.txt"}) << u"2 file(s), 1KB"_s;
    QTest::newRow("update: one second newer, exact times")
        << int(OP_UPDATE) << H << QString() << QString() << QString()
        << L({"a.txt=new@+1", "b.txt=new@+2"})
        << L({"a.txt=old", "b.txt=old"})
        << unchanged << L({"a.txt=new", "b.txt=new"})
        << L({"<S>", "  a.txt", "  b.txt"}) << u"2 file(s), 1KB"_s;
    // With rounding, a one-second lead no longer counts as newer, while two seconds still do, so
    // only b.txt is copied.
    QTest::newRow("update: one second newer, RoundFileTime")
        << int(OP_UPDATE) << H << QString() << QString() << u"round"_s
        << L({"a.txt=new@+1", "b.txt=new@+2"})
        << L({"a.txt=old", "b.txt=old"})
        << unchanged << L({"a.txt=old", "b.txt=new"})
        << L({"<S>", "  b.txt"}) << u"1 file(s), 1KB"_s;
    // Source A.txt is matched with target a.txt; the target keeps its lower-case name, while the
    // report shows the source's name.
    QTest::newRow("update: keeps the target's letter case")
        << int(OP_UPDATE) << H << QString() << QString() << QString()
        << L({"A.txt=new@+10"}) << L({"a.txt=old"})
        << unchanged << L({"a.txt=new"})
        << L({"<S>", "  A.txt"}) << u"1 file(s), 1KB"_s;

    // Copy overwrites regardless of time, takes hidden entries, and makes empty folders. Without a
    // mask it lists no file lines: .hidden, a.txt and sub/b.txt give 3 files.
    QTest::newRow("copy: everything, empty folders too, no file lines")
        << int(OP_COPY) << (S | H) << QString() << QString() << QString()
        << L({"a.txt=A", "empty/", "sub/b.txt=B", ".hidden=h"})
        << L({"a.txt=old"})
        << unchanged << L({".hidden=h", "a.txt=A", "empty/", "sub/", "sub/b.txt=B"})
        << L({}) << u"3 file(s), 1KB"_s;
    QTest::newRow("copy: No Overwrite")
        << int(OP_COPY) << (H | OPT_NO_OVERWRITE) << QString() << QString() << QString()
        << L({"a.txt=A", "b.txt=B"}) << L({"a.txt=old"})
        << unchanged << L({"a.txt=old", "b.txt=B"})
        << L({"<S>", "  b.txt"}) << u"1 file(s), 1KB"_s;
    QTest::newRow("copy: Overwrite only")
        << int(OP_COPY) << (H | OPT_OVERWRITE_ONLY) << QString() << QString() << QString()
        << L({"a.txt=A", "b.txt=B"}) << L({"a.txt=old"})
        << unchanged << L({"a.txt=A"})
        << L({"<S>", "  a.txt"}) << u"1 file(s), 1KB"_s;
    // A mask without a star, ".txt", still selects a.txt and c.txt. With a mask, copied files are
    // listed, unlike the unmasked row above.
    QTest::newRow("copy: include file mask lists each file")
        << int(OP_COPY) << (S | H | OPT_INCLUDE) << u".txt"_s << QString() << QString()
        << L({"a.txt=A", "b.doc=B", "sub/c.txt=C", "sub/d.doc=D"}) << L({})
        << unchanged << L({"a.txt=A", "sub/", "sub/c.txt=C"})
        << L({"<S>", "  a.txt", "<S>/sub", "  c.txt"}) << u"2 file(s), 1KB"_s;
    // A trailing backslash makes this a folder mask; tmp is skipped with everything below it.
    QTest::newRow("copy: exclude folder mask")
        << int(OP_COPY) << (S | H | OPT_EXCLUDE) << QString() << u"tmp\\"_s << QString()
        << L({"a.txt=A", "tmp/x.txt=X", "keep/y.txt=Y"}) << L({})
        << unchanged << L({"a.txt=A", "keep/", "keep/y.txt=Y"})
        << L({}) << u"2 file(s), 1KB"_s;
    // A lone backslash names the root itself, so only the root's own files are left out; sub is
    // still copied.
    QTest::newRow("copy: exclude \\ skips the root's files")
        << int(OP_COPY) << (S | H | OPT_EXCLUDE) << QString() << u"\\"_s << QString()
        << L({"a.txt=A", "sub/b.txt=B"}) << L({})
        << unchanged << L({"sub/", "sub/b.txt=B"})
        << L({}) << u"1 file(s), 1KB"_s;
    QTest::newRow("copy: include \\docs is the root's files and docs")
        << int(OP_COPY) << (S | H | OPT_INCLUDE) << u"\\docs"_s << QString() << QString()
        << L({"a.txt=A", "docs/b.txt=B", "docs/deep/c.txt=C", "other/d.txt=D"}) << L({})
        << unchanged << L({"a.txt=A", "docs/", "docs/b.txt=B", "docs/deep/", "docs/deep/c.txt=C"})
        << L({}) << u"3 file(s), 1KB"_s;
    // docs is made on the way down, but its own b.txt is not copied; only the deep level and the
    // root's files are. That gives 2 files.
    QTest::newRow("copy: include \\docs\\deep with backslashes")
        << int(OP_COPY) << (S | H | OPT_INCLUDE) << u"\\docs\\deep"_s << QString() << QString()
        << L({"a.txt=A", "docs/b.txt=B", "docs/deep/c.txt=C"}) << L({})
        << unchanged << L({"a.txt=A", "docs/", "docs/deep/", "docs/deep/c.txt=C"})
        << L({}) << u"2 file(s), 1KB"_s;
    // Only sub-folders that already exist in the target are copied; the root's a.txt and y are
    // left out.
    QTest::newRow("copy: By Target Subdir")
        << int(OP_COPY) << (S | H | OPT_BY_TARGET_SUBDIR) << QString() << QString() << QString()
        << L({"a.txt=A", "x/b.txt=B", "y/c.txt=C"}) << L({"x/"})
        << unchanged << L({"x/", "x/b.txt=B"})
        << L({}) << u"1 file(s), 1KB"_s;
    // .h.txt and the whole .hd folder are skipped, but sub is still made, empty, because only its
    // file is hidden.
    QTest::newRow("copy: without Hidden Files")
        << int(OP_COPY) << S << QString() << QString() << QString()
        << L({"a.txt=A", ".h.txt=H", ".hd/x.txt=X", "sub/.y=Y"}) << L({})
        << unchanged << L({"a.txt=A", "sub/"})
        << L({}) << u"1 file(s), 1KB"_s;
    // A file with no offset does not pass after=0, while one second after it does, so a.txt and
    // c.txt are copied.
    QTest::newRow("copy: Modified After")
        << int(OP_COPY) << H << QString() << QString() << u"after=0"_s
        << L({"a.txt=A@+10", "b.txt=B", "c.txt=C@+1"}) << L({})
        << unchanged << L({"a.txt=A", "c.txt=C"})
        << L({"<S>", "  a.txt", "  c.txt"}) << u"2 file(s), 1KB"_s;
    QTest::newRow("copy: Modified After, RoundFileTime")
        << int(OP_COPY) << H << QString() << QString() << u"after=0 round"_s
        << L({"a.txt=A@+10", "b.txt=B", "c.txt=C@+1"}) << L({})
        << unchanged << L({"a.txt=A"})
        << L({"<S>", "  a.txt"}) << u"1 file(s), 1KB"_s;
    QTest::newRow("copy: By Size larger than 1 KB")
        << int(OP_COPY) << H << QString() << QString() << u"size=1 mode=10"_s
        << L({"s.bin#1024", "l.bin#1025"}) << L({})
        << unchanged << L({"l.bin#1025"})
        << L({"<S>", "  l.bin"}) << u"1 file(s), 1KB"_s;
    // Equal means exact: 1023 and 1025 bytes are both left out.
    QTest::newRow("copy: By Size equal to 1024 bytes")
        << int(OP_COPY) << H << QString() << QString() << u"size=1024 mode=01"_s
        << L({"s.bin#1023", "e.bin#1024", "l.bin#1025"}) << L({})
        << unchanged << L({"e.bin#1024"})
        << L({"<S>", "  e.bin"}) << u"1 file(s), 1KB"_s;
    // 1,048,575 bytes is one short of 1 MiB and passes; 1,048,576 does not.
    QTest::newRow("copy: By Size smaller than 1 MB")
        << int(OP_COPY) << H << QString() << QString() << u"size=1 mode=22"_s
        << L({"s.bin#1048575", "e.bin#1048576"}) << L({})
        << unchanged << L({"s.bin#1048575"})
        << L({"<S>", "  s.bin"}) << u"1 file(s), 1,023KB"_s;
    // The pipe cannot be copied; with errors ignored, its line carries the error and the run still
    // copies a.txt.
    QTest::newRow("copy: Ignore Error skips a failing file")
        << int(OP_COPY) << (H | OPT_IGNORE_ERROR) << QString() << QString() << QString()
        << L({"a.txt=A", "pipe|"}) << L({})
        << unchanged << L({"a.txt=A"})
        << L({"<S>", "  pipe  *** Error(50)"}) << u"1 file(s), 1KB"_s;

    // Files only in the target are removed, and are listed after the copied files of their folder.
    // A folder only in the target is listed once by its full target path, but its files count:
    // gone.txt, stale.txt and old/x.txt make 3 removed.
    QTest::newRow("sync: copies, removes files and folders")
        << int(OP_SYNC) << (S | H) << QString() << QString() << QString()
        << L({"a.txt=new@+10", "b.txt=B", "sub/c.txt=C"})
        << L({"a.txt=old", "b.txt=B", "gone.txt=G", "old/x.txt=X", "sub/stale.txt=S"})
        << unchanged << L({"a.txt=new", "b.txt=B", "sub/", "sub/c.txt=C"})
        << L({"<S>", "  a.txt", "  gone.txt ... Removed", "<S>/sub", "  c.txt",
                       "  stale.txt ... Removed", "  <T>/old ... Removed"})
        << u"2 file(s), 1KByte, 3 file(s) Removed"_s;
    // b.doc is outside the mask, so its differing twin stays; c.doc has no source twin, and it is
    // removed even though the mask does not match it.
    QTest::newRow("sync: masks keep the twins of excluded files")
        << int(OP_SYNC) << (H | OPT_INCLUDE) << u"*.txt"_s << QString() << QString()
        << L({"a.txt=A", "b.doc=B"}) << L({"b.doc=old", "c.doc=C"})
        << unchanged << L({"a.txt=A", "b.doc=old"})
        << L({"<S>", "  a.txt", "  c.doc ... Removed"})
        << u"1 file(s), 1KByte, 1 file(s) Removed"_s;
    // n.txt has no twin and is not copied; x.txt is still removed.
    QTest::newRow("sync: Overwrite only")
        << int(OP_SYNC) << (H | OPT_OVERWRITE_ONLY) << QString() << QString() << QString()
        << L({"a.txt=new@+10", "n.txt=N"}) << L({"a.txt=old", "x.txt=X"})
        << unchanged << L({"a.txt=new"})
        << L({"<S>", "  a.txt", "  x.txt ... Removed"})
        << u"1 file(s), 1KByte, 1 file(s) Removed"_s;
    QTest::newRow("sync: No Overwrite")
        << int(OP_SYNC) << (H | OPT_NO_OVERWRITE) << QString() << QString() << QString()
        << L({"a.txt=new@+10", "n.txt=N"}) << L({"a.txt=old", "x.txt=X"})
        << unchanged << L({"a.txt=old", "n.txt=N"})
        << L({"<S>", "  n.txt", "  x.txt ... Removed"})
        << u"1 file(s), 1KByte, 1 file(s) Removed"_s;

    // Only the root's file is moved on its own; sub goes whole with deep inside it, counted as one
    // tree, and the source ends empty.
    QTest::newRow("move: sub-folders renamed whole")
        << int(OP_MOVE) << (S | H) << QString() << QString() << QString()
        << L({"a.txt=A", "sub/b.txt=B", "sub/deep/c.txt=C"}) << L({})
        << L({}) << L({"a.txt=A", "sub/", "sub/b.txt=B", "sub/deep/", "sub/deep/c.txt=C"})
        << L({}) << u"1 file(s), 1 tree(s) moved"_s;
    // Unselected files stay where they are, and their source folders stay too; only/ is left empty
    // in the source.
    QTest::newRow("move: file by file with a mask, unselected files keep their folder")
        << int(OP_MOVE) << (S | H | OPT_INCLUDE) << u"*.txt"_s << QString() << QString()
        << L({"a.txt=A", "a.doc=D", "sub/b.txt=B", "sub/b.doc=D", "only/c.txt=C"}) << L({})
        << L({"a.doc=D", "only/", "sub/", "sub/b.doc=D"})
        << L({"a.txt=A", "only/", "only/c.txt=C", "sub/", "sub/b.txt=B"})
        << L({"<S>", "  a.txt", "<S>/only", "  c.txt", "<S>/sub", "  b.txt"}) << u"3 file(s), 1KB"_s;

    // The target column is not checked for delete. Every entry below the root goes, including the
    // empty folder.
    QTest::newRow("delete: files and emptied folders, the root stays")
        << int(OP_DELETE) << (S | H) << QString() << QString() << QString()
        << L({"a.txt=A", "sub/b.txt=B", "sub/deep/c.txt=C", "empty/"}) << L({})
        << L({}) << L({})
        << L({}) << u"3 file(s), 1KB"_s;
    // Folders that still hold a kept file stay, and so does empty/.
    QTest::newRow("delete: exclude mask keeps files and folders")
        << int(OP_DELETE) << (S | H | OPT_EXCLUDE) << QString() << u"*.keep"_s << QString()
        << L({"a.txt=A", "k.keep=K", "sub/b.txt=B", "sub/c.keep=C", "empty/"}) << L({})
        << L({"empty/", "k.keep=K", "sub/", "sub/c.keep=C"}) << L({})
        << L({}) << u"2 file(s), 1KB"_s;

    // Each file lands in the target root whatever its depth.
    QTest::newRow("gather: every file into the target root")
        << int(OP_GATHER) << (S | H) << QString() << QString() << QString()
        << L({"a.txt=A", "x/b.txt=B", "y/z/c.txt=C"}) << L({})
        << unchanged << L({"a.txt=A", "b.txt=B", "c.txt=C"})
        << L({}) << u"3 file(s), 1KB"_s;
    // The root's a.txt is skipped, so only x gets a header line.
    QTest::newRow("gather: No Overwrite keeps what the target root holds")
        << int(OP_GATHER) << (S | H | OPT_NO_OVERWRITE) << QString() << QString() << QString()
        << L({"a.txt=new", "x/b.txt=B"}) << L({"a.txt=old"})
        << unchanged << L({"a.txt=old", "b.txt=B"})
        << L({"<S>/x", "  b.txt"}) << u"1 file(s), 1KB"_s;

    // Find changes nothing. none/ holds no match and gets no header.
    QTest::newRow("find: matching files under their folders")
        << int(OP_FIND) << (S | H | OPT_INCLUDE) << u"*.txt"_s << QString() << QString()
        << L({"a.txt=A", "b.doc=B", "sub/c.txt=C", "none/d.doc=D"}) << L({})
        << unchanged << L({})
        << L({"<S>", "  a.txt", "<S>/sub", "  c.txt"}) << u"2 file(s), 1KB"_s;
}

// Runs one table row: it builds both trees, runs the operation, and then checks the trees and the
// report.
void tst_RunnerOperations::operations()
{
    QFETCH(int, op);
    QFETCH(quint32, options);
    QFETCH(QString, include);
    QFETCH(QString, exclude);
    QFETCH(QString, filters);
    QFETCH(QStringList, src);
    QFETCH(QStringList, dst);
    QFETCH(QStringList, srcAfter);
    QFETCH(QStringList, dstAfter);
    QFETCH(QStringList, report);
    QFETCH(QString, summary);

    Environment env;
    TestTree source;
    TestTree target;
    Build(source, src);
    Build(target, dst);
    // Taken before the run, so that the "=" sentinel can compare against it.
    const QStringList sourceBefore = Snapshot(source);

    CFwInfo sheet = MakeSheet(op, options, source.Root(), target.Root());
    sheet.m_strInclude = include;
    sheet.m_strExclude = exclude;
    ApplyFilters(sheet, filters);
    RecordingWindow window(sheet);
    RunDriver(window);

    // Only the one-element {"="} list means unchanged; an empty list expects an empty source.
    QCOMPARE(Snapshot(source), srcAfter == QStringList{u"="_s} ? sourceBefore : srcAfter);
    if (op != OP_DELETE && op != OP_FIND)
        QCOMPARE(Snapshot(target), dstAfter);

    const bool hasTarget = op != OP_DELETE && op != OP_FIND;
    // The header is the operation's name and "<S>", plus " --> <T>" only for operations with a
    // target.
    QStringList expected{CFwInfo::OpName(op) + u" <S>"_s + (hasTarget ? u" --> <T>"_s : QString())};
    expected += report;
    expected.append(summary);
    // Expected lines already hold placeholders, so no roots are passed for them.
    const QString dstRoot = hasTarget ? target.Root() : QString();
    QCOMPARE(Normalized(window.m_lines, source.Root(), dstRoot), Normalized(expected, {}, {}));
    QVERIFY(window.m_bFinished);
    // No row may raise a prompt.
    QCOMPARE(env.m_prompt.m_calls.size(), 0);
}

// The folder chain is made on demand; a second run finds nothing newer.
void tst_RunnerOperations::updateIntoMissingTarget()
{
    Environment env;
    TestTree source({u"a.txt=A"_s, u"sub/deep/b.txt=B"_s, u"empty/"_s});
    TestTree target;
    CFwInfo sheet = MakeSheet(OP_UPDATE, S | H, source.Root(), target.Path(u"new/backup"_s));

    RecordingWindow first(sheet);
    RunDriver(first);
    // empty/ is not made in the target by update, unlike the copy row in the table; the missing
    // chain new/backup is created.
    QCOMPARE(Snapshot(target, u"new/backup"_s),
             (QStringList{u"new/backup/a.txt=A"_s, u"new/backup/sub/"_s, u"new/backup/sub/deep/"_s,
                          u"new/backup/sub/deep/b.txt=B"_s}));
    QCOMPARE(first.m_lines.last(), u"2 file(s), 1KB"_s);

    RecordingWindow second(sheet);
    RunDriver(second);
    // The second run finds nothing newer, so its log is only the header and a zero summary, with
    // no folder lines.
    QCOMPARE(second.m_lines, QStringList{first.m_lines.first()} << u"0 file(s), 0KB"_s);
}

void tst_RunnerOperations::missingTargetKeepsTheSelection_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<quint32>("options");
    QTest::addColumn<QString>("include");
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<QStringList>("dstAfter");
    QTest::addColumn<QString>("summary");

    // Only .txt files, in the same folders as in the source.
    const QStringList txt = L({"new/", "new/a.txt=A", "new/sub/", "new/sub/c.txt=C"});
    QTest::newRow("sync, include mask") << int(OP_SYNC) << (S | H) << u"*.txt"_s << QString() << txt
                                        << u"2 file(s), 1KB"_s;
    // Excluding .doc selects the same files as including .txt.
    QTest::newRow("sync, exclude mask") << int(OP_SYNC) << (S | H) << QString() << u"*.doc"_s << txt
                                        << u"2 file(s), 1KB"_s;
    // Without sub-folders, only the root's a.txt is copied.
    QTest::newRow("sync, one folder") << int(OP_SYNC) << H << u"*.txt"_s << QString() << L({"new/", "new/a.txt=A"})
                                      << u"1 file(s), 1KB"_s;
    // Nothing is present in a folder that does not exist, so Overwrite only copies nothing.
    QTest::newRow("update, Overwrite only") << int(OP_UPDATE) << (S | H | OPT_OVERWRITE_ONLY) << QString()
                                            << QString() << L({}) << u"0 file(s), 0KB"_s;
    // The target stays empty: new is not even created.
    QTest::newRow("copy, Overwrite only") << int(OP_COPY) << (H | OPT_OVERWRITE_ONLY) << QString() << QString()
                                          << L({}) << u"0 file(s), 0KB"_s;
}

// A target folder that does not exist yet holds nothing: every file is new there, and the
// masks and Overwrite only still decide what is copied.
void tst_RunnerOperations::missingTargetKeepsTheSelection()
{
    QFETCH(int, op);
    QFETCH(quint32, options);
    QFETCH(QString, include);
    QFETCH(QString, exclude);
    QFETCH(QStringList, dstAfter);
    QFETCH(QString, summary);

    Environment env;
    TestTree source({u"a.txt=A"_s, u"b.doc=B"_s, u"sub/c.txt=C"_s, u"sub/d.doc=D"_s});
    TestTree target;
    CFwInfo sheet = MakeSheet(op, options, source.Root(), target.Path(u"new"_s));
    sheet.m_strInclude = include;
    sheet.m_strExclude = exclude;
    // Each mask option is set only when its mask is non-empty, so the rows leave them out.
    sheet.m_nOptions |= (include.isEmpty() ? 0 : OPT_INCLUDE) | (exclude.isEmpty() ? 0 : OPT_EXCLUDE);
    RecordingWindow window(sheet);
    RunDriver(window);
    QCOMPARE(Snapshot(target), dstAfter);
    QCOMPARE(window.m_lines.last(), summary);
}

// Each folder reports in name order (letters folded, then exact code units), sub-folders
// too, however the trees were made and whatever order the file system lists in.
void tst_RunnerOperations::reportFollowsNameOrder()
{
    // The expected order is a worked example. Folded to lower case, "_" (0x5F) sorts before "a"
    // (0x61), so _u.txt comes first. B.TXT and b.txt fold equal, and the exact code units then put
    // "B" (0x42) before "b" (0x62). Sub1, sub10, sub2 compare character by character, not as
    // numbers.
    const QStringList src = L({"b.txt=1", "Zed=2", "B.TXT=3", "sub2/z=4", "a.txt=5", "Sub1/m=6", "_u.txt=7",
                               "sub10/k=8", "sub2/A=9"});
    // Target-only names are listed as removed, after the copied files of the same folder, in the
    // same order: c.txt, Old-a, old-b.
    const QStringList dst = L({"old-b=x", "sub2/old=x", "c.txt=x", "Old-a=x"});
    const QStringList expected = L({"Sync <S> --> <T>", "<S>", "  _u.txt", "  a.txt", "  B.TXT", "  b.txt", "  Zed",
                                    "  c.txt ... Removed", "  Old-a ... Removed", "  old-b ... Removed",
                                    "<S>/Sub1", "  m", "<S>/sub10", "  k", "<S>/sub2", "  A", "  z",
                                    "  old ... Removed", "9 file(s), 1KByte, 4 file(s) Removed"});
    // Both creation orders must give the same report, so the order the entries were made in cannot
    // leak into it.
    for (const bool reversed : {false, true}) {
        Environment env;
        TestTree source;
        TestTree target;
        Build(source, reversed ? QList(src.rbegin(), src.rend()) : src);
        Build(target, reversed ? QList(dst.rbegin(), dst.rend()) : dst);
        CFwInfo sheet = MakeSheet(OP_SYNC, S | H, source.Root(), target.Root());
        RecordingWindow window(sheet);
        RunDriver(window);
        QStringList lines = window.m_lines;
        for (QString &line : lines)
            line.replace(source.Root(), u"<S>"_s).replace(target.Root(), u"<T>"_s);
        QCOMPARE(lines, expected);
    }
}

REGISTER_TEST(tst_RunnerOperations)
#include "tst_RunnerOperations.moc"
