// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunDriver.h"
#include "ferrow/engine/RunRoots.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

namespace {

const QString ENTER_PATH = u"パスを入力してください。"_s;
const QString SAME_PATHS = u"送り側と受け側のパスが同じです。"_s;

// Runs the sheet and tells whether it was refused before anything began, with the one message
// that said why.
void ExpectRefused(RecordingWindow &window, const Environment &env, const QString &message)
{
    QCOMPARE(window.m_nHeaders, 0);
    QVERIFY(window.m_bCloseRequested);
    QVERIFY(window.m_bRunError);
    QCOMPARE(env.m_prompt.m_calls.size(), 1);
    QVERIFY(env.m_prompt.m_calls[0].messageBox);
    QCOMPARE(env.m_prompt.m_calls[0].message, message);
}

// Makes the working folder another one for a scope.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QString &path) : m_saved(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingFolder() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

} // namespace

// The roots a run may start with, whichever front end started it.
class tst_RunRoots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameFolderIsRefused_data();
    void sameFolderIsRefused();
    void distinctFoldersRun_data();
    void distinctFoldersRun();
    void relativeRootsAreRefused_data();
    void relativeRootsAreRefused();
    void homeFolderRoot();
};

void tst_RunRoots::sameFolderIsRefused_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("target"); // relative to the fixture; the source is "data"

    QTest::newRow("move, trailing slash") << int(OP_MOVE) << u"data/"_s;
    QTest::newRow("move, sub-folder and back") << int(OP_MOVE) << u"data/sub/.."_s;
    QTest::newRow("move, through a link") << int(OP_MOVE) << u"link"_s;
    QTest::newRow("sync, dot and doubled slash") << int(OP_SYNC) << u"data/.//"_s;
    QTest::newRow("sync, link to the link") << int(OP_SYNC) << u"link2/"_s;
    QTest::newRow("update, through a link's sub-folder and back") << int(OP_UPDATE) << u"link/sub/.."_s;
    QTest::newRow("copy, a missing folder and back") << int(OP_COPY) << u"data/new/../"_s;
    QTest::newRow("gather, through a link") << int(OP_GATHER) << u"link"_s;
    QTest::newRow("compare, same text") << int(OP_COMPARE) << u"data"_s;
}

// A Move into its own source under another name emptied it once; every operation with a
// target refuses such a pair before it lists anything, even with Ignore Error.
void tst_RunRoots::sameFolderIsRefused()
{
    QFETCH(int, op);
    QFETCH(QString, target);

    Environment env;
    TestTree tree;
    Build(tree, {u"data/a.txt=A"_s, u"data/sub/b.txt=B"_s, u"link->data"_s, u"link2->link"_s});
    const QStringList before = Snapshot(tree);
    CFwInfo sheet = MakeSheet(op, OPT_SUBDIRS | OPT_HIDDEN | OPT_IGNORE_ERROR, tree.Path(u"data"_s),
                              tree.Root() + u'/' + target);
    RecordingWindow window(sheet);
    RunDriver(window);

    ExpectRefused(window, env, SAME_PATHS);
    QCOMPARE(Snapshot(tree), before);
    QCOMPARE(CheckRunRoots(op, sheet.m_strSrcPath, sheet.m_strDstPath), ROOTS_SAME);
}

void tst_RunRoots::distinctFoldersRun_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("added"); // entries the run adds to the fixture

    // Linux names are case-sensitive: these are two folders.
    QTest::newRow("names differing in case") << int(OP_COPY) << u"data"_s << u"DATA"_s
                                             << L({"DATA/a.txt=A"});
    // ".." after a link leads to the parent of the link's target, not back to where the
    // link lies. The link itself is a file to the run and is copied as a link.
    QTest::newRow("'..' after a link") << int(OP_COPY) << u"links"_s << u"links/up/.."_s
                                        << L({"other/b.txt=B", "other/up->../other/inner"});
    // Delete and Find have no target: whatever it says does not matter.
    QTest::newRow("find, target the source") << int(OP_FIND) << u"data"_s << u"data"_s << QStringList();
}

void tst_RunRoots::distinctFoldersRun()
{
    QFETCH(int, op);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QStringList, added);

    Environment env;
    TestTree tree;
    Build(tree, {u"data/a.txt=A"_s, u"DATA/"_s, u"other/inner/"_s, u"links/b.txt=B"_s,
                 u"links/up->../other/inner"_s});
    QStringList expected = Snapshot(tree) + added;
    expected.sort();
    CFwInfo sheet = MakeSheet(op, OPT_HIDDEN, tree.Path(source), tree.Path(target));
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(window.m_nHeaders, 1);
    QVERIFY(env.m_prompt.m_calls.isEmpty());
    QVERIFY(!window.m_bRunError);
    QCOMPARE(Snapshot(tree), expected);
}

void tst_RunRoots::relativeRootsAreRefused_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("fault");

    QTest::newRow("delete of '.'") << int(OP_DELETE) << u"."_s << QString() << int(ROOTS_NO_SOURCE);
    QTest::newRow("delete of a sub-folder") << int(OP_DELETE) << u"sub"_s << QString() << int(ROOTS_NO_SOURCE);
    QTest::newRow("find in a relative folder") << int(OP_FIND) << u"./sub"_s << QString() << int(ROOTS_NO_SOURCE);
    QTest::newRow("move into a relative target") << int(OP_MOVE) << u"<abs>"_s << u"out"_s << int(ROOTS_NO_TARGET);
    QTest::newRow("sync from a relative source") << int(OP_SYNC) << u"sub"_s << u"<abs>"_s << int(ROOTS_NO_SOURCE);
    QTest::newRow("copy without a target") << int(OP_COPY) << u"<abs>"_s << QString() << int(ROOTS_NO_TARGET);
    QTest::newRow("'~' of another user") << int(OP_DELETE) << u"~nobody/x"_s << QString() << int(ROOTS_NO_SOURCE);
}

// A relative root would mean whatever folder the program was started in: refused like an
// empty one.
void tst_RunRoots::relativeRootsAreRefused()
{
    QFETCH(int, op);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(int, fault);

    Environment env;
    TestTree work({u"a.txt=A"_s, u"sub/b.txt=B"_s});
    TestTree elsewhere({u"c.txt=C"_s});
    const QStringList workBefore = Snapshot(work);
    const QStringList elsewhereBefore = Snapshot(elsewhere);
    source.replace(u"<abs>"_s, elsewhere.Root());
    target.replace(u"<abs>"_s, elsewhere.Root());
    CFwInfo sheet = MakeSheet(op, OPT_SUBDIRS | OPT_HIDDEN | OPT_IGNORE_ERROR, source, target);
    RecordingWindow window(sheet);
    {
        WorkingFolder cwd(work.Root());
        QCOMPARE(int(CheckRunRoots(op, source, target)), fault);
        RunDriver(window);
    }

    ExpectRefused(window, env, ENTER_PATH);
    QCOMPARE(Snapshot(work), workBefore);
    QCOMPARE(Snapshot(elsewhere), elsewhereBefore);
}

// "~/" is the home folder in every path into a run.
void tst_RunRoots::homeFolderRoot()
{
    Environment env;
    TestTree home({u"docs/a.txt=A"_s});
    TestTree target;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.Root()));
    CFwInfo sheet = MakeSheet(OP_COPY, OPT_HIDDEN, u"~/docs"_s, target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);
    qputenv("HOME", savedHome);

    QVERIFY(env.m_prompt.m_calls.isEmpty());
    QCOMPARE(window.m_lines.value(0), u"Copy "_s + home.Path(u"docs"_s) + u" --> "_s + target.Root());
    QCOMPARE(target.Read(u"a.txt"_s), QByteArray("A"));
}

REGISTER_TEST(tst_RunRoots)
#include "tst_RunRoots.moc"
