// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PromptHandler.h"
#include "scanlet/sizes/SlDuplicates.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/list/SlStrings.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One file to create, with its bytes and the write time the search uses to choose which copy
// survives.
struct FileSpec {
    QString name;
    QByteArray content;
    qint64 time; // write time, seconds since the epoch
};

QByteArray Repeat(char c, qsizetype n, const QByteArray &tail = {})
{
    return QByteArray(n, c) + tail;
}

// A list window with the duplicate search's dialogs recorded.
struct DupWindow : ListWindow {
    ScriptedPrompt prompt;
    QStringList infos;
    DupWindow()
    {
        // The prompt handler is process-wide, so the destructor clears it; otherwise a later test
        // would reach this window's destroyed ScriptedPrompt.
        InstallPromptHandler(&prompt);
        CSlListView::Hooks hooks = view->CurrentHooks();
        // Only showInfo is replaced; the other hooks are copied from the view and kept.
        hooks.showInfo = [this](QWidget *, const QString &text) { infos.append(text); };
        view->SetHooks(hooks);
    }
    ~DupWindow() { InstallPromptHandler(nullptr); }

    QStringList SelectedNames() const
    {
        QStringList names;
        for (const QModelIndex &index : view->ItemView()->selectionModel()->selectedRows())
            names.append(index.data().toString());
        // The names are sorted so the comparison does not depend on row order.
        names.sort();
        return names;
    }
    // Runs the search to its report (or its end without one).
    bool Run()
    {
        view->SelectDuplicates();
        return QTest::qWaitFor([this] {
            // The report is part of the end condition, so a search that shows no report, such as
            // one answered No, waits the full 20 seconds and returns false.
            return !view->IsStoppable() && !view->IsFileOpBusy() && !IsFileOpRunning() && !infos.isEmpty();
        }, 20000);
    }
};

} // namespace

// QList<FileSpec> must be a registered metatype before it can be a data column or be read with
// QFETCH.
Q_DECLARE_METATYPE(QList<FileSpec>)

class tst_Duplicates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeAndContentCases_data();
    void sizeAndContentCases();
    void answeringNoKeepsSameSizeSelection();
    void linksAndFoldersNeverTakePart();
    void manySameSizeFilesPairLinearly();
    void sameSetWhateverTheOrder_data();
    void sameSetWhateverTheOrder();
};

void tst_Duplicates::sizeAndContentCases_data()
{
    QTest::addColumn<QList<FileSpec>>("files");
    // Per the rows, n files of one size count as n - 1: three 4-byte files give 2, and the lone
    // 2-byte "zz" adds nothing.
    QTest::addColumn<int>("sameSize");        // 0: no question, the "none of the same size" box
    QTest::addColumn<QStringList>("selected"); // after the comparison
    // 70000 bytes is more than 64 KiB (65536), so rows built on block differ only past the bytes
    // that 64 KiB covers.
    const QByteArray block = Repeat('x', 70000);
    QTest::newRow("same size, different content")
        << QList<FileSpec>{{u"a"_s, "AAAA", 100}, {u"b"_s, "BBBB", 200}} << 1 << QStringList{};
    QTest::newRow("same first block, different tail")
        << QList<FileSpec>{{u"a"_s, block + "1", 100}, {u"b"_s, block + "2", 200}} << 1 << QStringList{};
    QTest::newRow("identical: the newer one")
        << QList<FileSpec>{{u"old"_s, block, 100}, {u"new"_s, block, 200}, {u"other"_s, "zz", 50}} << 1
        << QStringList{u"new"_s};
    QTest::newRow("empty files never count")
        << QList<FileSpec>{{u"e1"_s, {}, 100}, {u"e2"_s, {}, 200}} << 0 << QStringList{};
    QTest::newRow("three identical: all but the oldest")
        << QList<FileSpec>{{u"c"_s, "same", 300}, {u"a"_s, "same", 100}, {u"b"_s, "same", 200}} << 2
        << QStringList{u"b"_s, u"c"_s};
    QTest::newRow("oldest A, B equal to A, C different")
        << QList<FileSpec>{{u"A"_s, "1234", 100}, {u"B"_s, "1234", 200}, {u"C"_s, "9999", 300}} << 2
        << QStringList{u"B"_s};
    QTest::newRow("equal times: the shorter name survives")
        << QList<FileSpec>{{u"abc"_s, "data", 100}, {u"ab"_s, "data", 100}} << 1 << QStringList{u"abc"_s};
    QTest::newRow("equal times and lengths: the first name ignoring case survives")
        << QList<FileSpec>{{u"b1"_s, "data", 100}, {u"A1"_s, "data", 100}} << 1 << QStringList{u"b1"_s};
    // The oldest differs; the two newer ones equal each other and are still found.
    QTest::newRow("newer pair beside a different oldest")
        << QList<FileSpec>{{u"first"_s, "1111", 100}, {u"second"_s, "2222", 200}, {u"third"_s, "2222", 300}} << 2
        << QStringList{u"third"_s};
    QTest::newRow("three of one first block, the oldest and newest alike")
        << QList<FileSpec>{{u"a"_s, block + "1", 100}, {u"b"_s, block + "2", 200}, {u"c"_s, block + "1", 300}} << 2
        << QStringList{u"c"_s};
    QTest::newRow("same tail block, different first block")
        << QList<FileSpec>{{u"p"_s, "1" + block, 100}, {u"q"_s, "2" + block, 200}} << 1 << QStringList{};
}

void tst_Duplicates::sizeAndContentCases()
{
    QFETCH(QList<FileSpec>, files);
    QFETCH(int, sameSize);
    QFETCH(QStringList, selected);
    TestTree tree;
    for (const FileSpec &file : files) {
        tree.MakeFile(file.name, file.content);
        tree.SetTimes(file.name, file.time);
    }
    DupWindow window;
    QVERIFY(window.Show(tree.Root()));
    // With no two files of one size, the info box must appear without any question and nothing may
    // be selected.
    if (sameSize == 0) {
        window.view->SelectDuplicates();
        QCOMPARE(window.infos, QStringList{LoadSlString(IDS_SL_DUP_NO_SAME_SIZE)});
        QVERIFY(window.prompt.m_calls.isEmpty());
        QVERIFY(window.SelectedNames().isEmpty());
        return;
    }
    // The single queued Yes answers the compare question; a second question would find nothing
    // queued.
    window.prompt.Queue(IDYES);
    QVERIFY(window.Run());
    QCOMPARE(window.prompt.m_calls.size(), 1);
    QCOMPARE(window.prompt.m_calls.first().message,
             LoadSlString(IDS_SL_DUP_ASK_COMPARE).replace(u"%d"_s, QString::number(sameSize)));
    QCOMPARE(window.SelectedNames(), selected);
    // An empty result expects the "none" report, and any other result expects the "found" text
    // with its count.
    const QString report = selected.isEmpty()
        ? LoadSlString(IDS_SL_DUP_NONE)
        : LoadSlString(IDS_SL_DUP_FOUND).replace(u"%d"_s, QString::number(selected.size()));
    QCOMPARE(window.infos, QStringList{report});
    // The marks are gone afterwards, and the listing is the same (not read again).
    for (const CFindData &entry : *window.Model().g_fileList)
        QVERIFY(!(entry.m_dwAttributes & ATTR_MARK));
    // The listing stays usable, so a second search can start without reading the folder again.
    QVERIFY(window.view->CanSelectDuplicates());
}

void tst_Duplicates::answeringNoKeepsSameSizeSelection()
{
    TestTree tree;
    tree.MakeFile(u"x"_s, "1234");
    tree.MakeFile(u"y"_s, "5678");
    tree.SetTimes(u"x"_s, 100);
    tree.SetTimes(u"y"_s, 200);
    DupWindow window;
    QVERIFY(window.Show(tree.Root()));
    // Run is not used because No shows no report and Run would wait for one until it timed out.
    window.prompt.Queue(IDNO);
    window.view->SelectDuplicates();
    // No is answered within SelectDuplicates: nothing is left to start afterwards.
    QCOMPARE(window.SelectedNames(), QStringList{u"y"_s});
    QVERIFY(!IsFileOpRunning());
    QVERIFY(window.infos.isEmpty());
    QVERIFY(!window.view->IsStoppable());
}

void tst_Duplicates::linksAndFoldersNeverTakePart()
{
    // Entries of one folder only are compared, so dir/inner stays out even though its content
    // equals real's.
    TestTree tree({u"real=content"_s, u"dir/inner=content"_s});
    tree.MakeLink(u"link"_s, u"real"_s);
    tree.MakeFifo(u"pipe"_s);
    DupWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.view->SelectDuplicates();
    // The link has the size of its target's name, "real"; no regular file shares a size.
    QCOMPARE(window.infos, QStringList{LoadSlString(IDS_SL_DUP_NO_SAME_SIZE)});
}

void tst_Duplicates::manySameSizeFilesPairLinearly()
{
    // 2,000 files of one size: the first block sorts them into groups before any comparison,
    // so only files with the same first block are paired, each once.
    TestTree tree;
    QList<FileSpec> specs;
    for (int i = 0; i < 2000; ++i) {
        // Files i and i + 1000 share their 8 digits, for example f0003 and f1003 both hold
        // 00000003, so the 2000 files of 8 bytes form exactly 1000 equal pairs.
        const QByteArray content = QByteArray::number(i % 1000).rightJustified(8, '0');
        const QString name = u"f%1"_s.arg(i, 4, 10, QChar(u'0'));
        tree.MakeFile(name, content);
        tree.SetTimes(name, 1000 + i);
    }
    DupWindow window;
    QVERIFY(window.Show(tree.Root()));
    const CFindFiles &list = *window.Model().g_fileList;
    const std::vector<qint64> chain = SameSizeChain(list);
    QCOMPARE(chain.size(), size_t(2000));
    std::atomic_bool stop{false};
    // hashes runs parallel to chain, one value per chain position.
    const std::vector<quint64> hashes = HashFirstBlocks(list, chain, stop, 2);
    std::vector<quint64> keys(size_t(list.GetCount()));
    // PairRuns takes keys indexed by entry, so each hash moves from its chain position to the
    // entry index that chain holds there.
    for (size_t i = 0; i < chain.size(); ++i)
        keys[size_t(chain[i])] = hashes[i];
    const std::vector<SlDupPair> pairs = PairRuns(list, chain, keys);
    // Each pair must join equal content, and each file must appear in only one pair.
    QCOMPARE(pairs.size(), size_t(1000));
    for (const SlDupPair &pair : pairs)
        QCOMPARE(tree.Read(list[pair.nSurvivor].GetName()), tree.Read(list[pair.nCandidate].GetName()));

    window.prompt.Queue(IDYES);
    QVERIFY(window.Run());
    QCOMPARE(window.SelectedNames().size(), 1000);
    // The older file of each pair (time 1000 + i) survives, so the candidates are f1000 to f1999,
    // and f1000 sorts first.
    QCOMPARE(window.SelectedNames().first(), u"f1000"_s);
}

void tst_Duplicates::sameSetWhateverTheOrder_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("differsAt"); // where b departs from a and c
    // In the first 4 KiB, between 4 KiB and 64 KiB, and beyond 64 KiB.
    for (int differsAt : {100, 10000, 70000}) {
        QStringList order{u"a"_s, u"b"_s, u"c"_s};
        // std::next_permutation walks all six orders of a, b, c, starting from the sorted list,
        // for each offset.
        do
            QTest::newRow(qPrintable(order.join(u',') + u" at "_s + QString::number(differsAt))) << order << differsAt;
        while (std::next_permutation(order.begin(), order.end()));
    }
}

void tst_Duplicates::sameSetWhateverTheOrder()
{
    // a and c are alike; b has their size and their bytes up to differsAt, then others. All
    // times equal, so a survives by its name. Entries are listed in the order of the row.
    QFETCH(QStringList, order);
    QFETCH(int, differsAt);
    TestTree tree;
    // With 70001 bytes, the last index, 70000, is still inside the data, so every differsAt writes
    // a real byte.
    const QByteArray same = Repeat('x', 70001);
    QByteArray other = same;
    other[differsAt] = 'y';
    tree.MakeFile(u"a"_s, same);
    tree.MakeFile(u"b"_s, other);
    tree.MakeFile(u"c"_s, same);
    // The list is built one path at a time so that its entries follow the row's order; the loop
    // below checks this.
    CFindFiles list;
    QVERIFY(list.FindPath(tree.Path(order.first()), 0));
    for (const QString &name : order.mid(1)) {
        CFindFiles one;
        QVERIFY(one.FindPath(tree.Path(name), 0));
        list.TakeEntries(one);
    }
    for (qsizetype i = 0; i < list.GetCount(); ++i) {
        // With all write times equal and all names one letter long, the tie is broken by name, and
        // a survives.
        list[i].m_ftLastWrite = 1000;
        QCOMPARE(list[i].GetName(), order[i]);
    }
    const std::vector<qint64> chain = SameSizeChain(list);
    QCOMPARE(chain.size(), size_t(3));
    std::atomic_bool stop{false};
    // Unlike the first-block hashes above, the full content keys should separate b from a and c at
    // any of the three offsets.
    const std::vector<quint64> keys = ContentKeys(list, chain, stop, 1);
    std::vector<quint64> entryKeys(size_t(list.GetCount()));
    for (size_t i = 0; i < chain.size(); ++i)
        entryKeys[size_t(chain[i])] = keys[i];
    // The comparison keeps the candidates whose content equals their survivor's.
    QStringList selected;
    for (const SlDupPair &pair : PairRuns(list, chain, entryKeys)) {
        const QString survivor = list[pair.nSurvivor].GetName();
        const QString candidate = list[pair.nCandidate].GetName();
        // Pairs are checked against the real bytes, so a candidate counts only if its file equals
        // its survivor's.
        if (tree.Read(survivor) == tree.Read(candidate))
            selected.append(candidate);
    }
    // a keeps its place as survivor, c is its only equal, and b matches neither, whatever the
    // listing order.
    QCOMPARE(selected, QStringList{u"c"_s});
}

REGISTER_TEST(tst_Duplicates)
#include "tst_Duplicates.moc"
