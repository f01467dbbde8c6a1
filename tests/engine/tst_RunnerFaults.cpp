// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FTPFindFiles.h"
#include "common/platform/Errors.h"
#include "ferrow/engine/FwFind.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/engine/RunDriver.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

namespace {

// Returns the sheet MakeSheet builds for these arguments, with nothing added.
CFwInfo Sheet(int op, quint32 options, const QString &src, const QString &dst)
{
    CFwInfo sheet = MakeSheet(op, options, src, dst);
    return sheet;
}

// A listing of made-up file names in the order given, as a file system might list them.
class ScriptedListing : public CFwListing
{
public:
    // The listing is made at construction: ListFolder drives the overridden find hooks below, so
    // m_entries holds every name, in the given order, once the constructor returns.
    explicit ScriptedListing(const QStringList &names)
        : m_names(names)
    {
        ListFolder(u"/scripted"_s, 0, FF_FILES);
    }

protected:
    // Restarts the cursor so each listing begins at the first name; returns handle 1 when there is
    // a name and 0 when the list is empty, Fill having then set the no-more-files error.
    Platform::FindHandle DoFindFirst(const QString &, quintptr, Platform::FindRecord &record) override
    {
        m_next = 0;
        return Fill(record) ? 1 : 0;
    }
    // Hands out the next name, or reports the end in the same way as the first call.
    bool DoFindNext(Platform::FindHandle, quintptr, Platform::FindRecord &record) override
    {
        return Fill(record);
    }
    void DoFindClose(Platform::FindHandle, quintptr) override {}

private:
    // Fills one record from the cursor; past the last name it sets ERROR_NO_MORE_FILES and returns
    // false, which ends the listing.
    bool Fill(Platform::FindRecord &record)
    {
        if (m_next >= m_names.size()) {
            Platform::SetLastError(ERROR_NO_MORE_FILES);
            return false;
        }
        const QString &name = m_names[m_next++];
        // A fresh record per name, so nothing from the previous name carries over: only the UTF-16
        // name and its length are set, with no terminator written.
        record = Platform::FindRecord();
        std::copy_n(name.utf16(), name.size(), record.cFileName);
        record.nNameLength = name.size();
        return true;
    }

    QStringList m_names;
    // Index of the next name to hand out; reset by DoFindFirst.
    qsizetype m_next = 0;
};

} // namespace

// Faults a careful user would not accept, and how the runner avoids them.
class tst_RunnerFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void targetInsideSourceIsNotWalked_data();
    void targetInsideSourceIsNotWalked();
    void syncNeverRemovesItsSource_data();
    void syncNeverRemovesItsSource();
    void summaryAbove4TiB();
    void pairingPrefersExactCase();
    void pairingIgnoresListingOrder_data();
    void pairingIgnoresListingOrder();
    void caseTwinsReachTheTarget_data();
    void caseTwinsReachTheTarget();
    void emptyFilesAreStillCopied();
    void deleteConfirmation_data();
    void deleteConfirmation();
    void sheetOptionsAreRestored_data();
    void sheetOptionsAreRestored();
    void nestedDeleteRestoresTheRunner();
    void linksAreNeverFollowed();
    void linksAreCopiedOnce_data();
    void linksAreCopiedOnce();
};

// The source holds a.txt, sub/b.txt and an empty out/, and out/ is the target. Copy, sync and
// update put a.txt and sub/ into out/ once, with no out/out; gather puts both files flat into
// out/; move leaves only out/ holding the moved entries.
void tst_RunnerFaults::targetInsideSourceIsNotWalked_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("viaLink");
    QTest::addColumn<QStringList>("after");

    const QStringList copied = L({"a.txt=A", "out/", "out/a.txt=A", "out/sub/", "out/sub/b.txt=B", "sub/", "sub/b.txt=B"});
    QTest::newRow("copy") << int(OP_COPY) << false << copied;
    QTest::newRow("copy, target named through a link") << int(OP_COPY) << true << copied;
    QTest::newRow("sync") << int(OP_SYNC) << false << copied;
    QTest::newRow("update") << int(OP_UPDATE) << false << copied;
    QTest::newRow("gather") << int(OP_GATHER) << false
        << L({"a.txt=A", "out/", "out/a.txt=A", "out/b.txt=B", "sub/", "sub/b.txt=B"});
    QTest::newRow("move") << int(OP_MOVE) << false << L({"out/", "out/a.txt=A", "out/sub/", "out/sub/b.txt=B"});
}

void tst_RunnerFaults::targetInsideSourceIsNotWalked()
{
    QFETCH(int, op);
    QFETCH(bool, viaLink);
    QFETCH(QStringList, after);

    Environment env;
    TestTree source({u"a.txt=A"_s, u"sub/b.txt=B"_s, u"out/"_s});
    TestTree links;
    links.MakeLink(u"src"_s, source.Root());
    // With viaLink the target is reached through the link src in another tree, so the run must see
    // that this path still lies inside the source; both forms expect the same tree.
    const QString dst = viaLink ? links.Path(u"src/out"_s) : source.Path(u"out"_s);
    CFwInfo sheet = Sheet(op, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), dst);
    RecordingWindow window(sheet);
    RunDriver(window);
    QCOMPARE(Snapshot(source), after);
    QVERIFY(!window.m_bRunError);
}

void tst_RunnerFaults::syncNeverRemovesItsSource_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("sourceRel");
    QTest::addColumn<QStringList>("after");

    // The target-only folder that holds the source root stays.
    QTest::newRow("source below a target-only folder") << L({"keep/other.txt=O", "keep/src/f.txt=F", "old.txt=X"})
        << u"keep/src"_s << L({"f.txt=F", "keep/", "keep/other.txt=O", "keep/src/", "keep/src/f.txt=F"});
    // The source's sub-folder a pairs with the target's a, which is the source root itself:
    // it is never written into, so the source's own entries are not taken for target-only ones.
    QTest::newRow("source folder named like its own sub-folder") << L({"a/y.txt=Y", "a/a/x.txt=X", "old.txt=O"})
        << u"a"_s << L({"a/", "a/a/", "a/a/x.txt=X", "a/y.txt=Y", "y.txt=Y"});
}

void tst_RunnerFaults::syncNeverRemovesItsSource()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, sourceRel);
    QFETCH(QStringList, after);

    Environment env;
    TestTree target;
    Build(target, tree);
    // Source and target overlap: the source is a path inside the target tree.
    CFwInfo sheet = Sheet(OP_SYNC, OPT_SUBDIRS | OPT_HIDDEN, target.Path(sourceRel), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);
    QCOMPARE(Snapshot(target), after);
    // Each row removes exactly one file, old.txt, so the summary ends in 1 file(s) Removed.
    QVERIFY(window.m_lines.last().endsWith(u"1 file(s) Removed"_s));
}

// The kilobyte figure is 64-bit: 5 TiB do not wrap to a small number.
void tst_RunnerFaults::summaryAbove4TiB()
{
    Environment env;
    TestTree source;
    TestTree target;
    CFwInfo sheet = Sheet(OP_COPY, OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet);
    // The runner is driven by hand: Prepare, then counters set directly, then Finish to write the
    // summary with nothing walked.
    CFwFind runner(window);
    QVERIFY(runner.Prepare());
    // 5 << 40 bytes is 5,497,558,138,880, which over 1024 gives 5,368,709,120 KB; that is above
    // 4,294,967,296, where a 32-bit count would have wrapped.
    runner.m_nBytesDone = 5ULL << 40;
    runner.m_nFilesDone = 1;
    QVERIFY(runner.Finish());
    QCOMPARE(window.m_lines.last(), u"1 file(s), 5,368,709,120KB"_s);
}

// Two target names that differ only in case: each source name takes its exact namesake.
void tst_RunnerFaults::pairingPrefersExactCase()
{
    Environment env;
    TestTree source;
    TestTree target;
    // The source's A.txt is newer and the target holds both a.txt and A.txt: sync updates A.txt
    // from its exact namesake and removes a.txt as having no partner, hence 1 file copied and 1
    // removed.
    Build(source, {u"A.txt=new@+10"_s});
    Build(target, {u"a.txt=old"_s, u"A.txt=old"_s});
    CFwInfo sheet = Sheet(OP_SYNC, OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);
    QCOMPARE(Snapshot(target), QStringList{u"A.txt=new"_s});
    QCOMPARE(Normalized(window.m_lines, source.Root(), target.Root()),
             Normalized(L({"Sync <S> --> <T>", "<S>", "  A.txt", "  a.txt ... Removed",
                           "1 file(s), 1KByte, 1 file(s) Removed"}), {}, {}));
}

void tst_RunnerFaults::pairingIgnoresListingOrder_data()
{
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("target");
    // An exact namesake wins; otherwise a name can take a target entry differing only in ASCII
    // letter case, but never one that is another source name's exact twin, as log keeps log in the
    // Log and log row while Log takes LOG. A name left out of pairs has no partner.
    QTest::addColumn<QStringList>("pairs"); // "source>target"

    QTest::newRow("Log and LOG, target LOG") << L({"Log", "LOG"}) << L({"LOG"}) << L({"LOG>LOG"});
    QTest::newRow("x.c and X.c, target X.c") << L({"x.c", "X.c"}) << L({"X.c"}) << L({"X.c>X.c"});
    QTest::newRow("notes.md and NOTES.MD, target NOTES.MD")
        << L({"notes.md", "NOTES.MD"}) << L({"NOTES.MD"}) << L({"NOTES.MD>NOTES.MD"});
    QTest::newRow("each name its own twin") << L({"a", "A"}) << L({"A", "a"}) << L({"A>A", "a>a"});
    QTest::newRow("names without a twin take one differing in case")
        << L({"A.txt", "b", "c"}) << L({"a.TXT", "B", "d"}) << L({"A.txt>a.TXT", "b>B"});
    QTest::newRow("a twin of another name is never taken")
        << L({"Log", "log"}) << L({"LOG", "log"}) << L({"Log>LOG", "log>log"});
    // Of Log and LOG only LOG gets log; Log is left without a partner.
    QTest::newRow("two names, one entry differing in case") << L({"Log", "LOG"}) << L({"log"}) << L({"LOG>log"});
    QTest::newRow("two names, two entries differing in case")
        << L({"Log", "lOG"}) << L({"log", "LOG"}) << L({"Log>LOG", "lOG>log"});
    QTest::newRow("three names, an exact twin and one entry differing in case")
        << L({"log", "Log", "LOG", "m"}) << L({"lOg", "LOG", "M"}) << L({"LOG>LOG", "Log>lOg", "m>M"});
    // é and É are not folded, so neither pairs, and a and b differ in letters, so the row expects
    // no pairs.
    QTest::newRow("only ASCII letters fold") << L({"é", "a"}) << L({"É", "b"}) << L({});
}

// Every order of either listing gives the same pairs.
void tst_RunnerFaults::pairingIgnoresListingOrder()
{
    QFETCH(QStringList, source);
    QFETCH(QStringList, target);
    QFETCH(QStringList, pairs);

    // pairs is sorted once and each result is sorted before comparing, so only the set of pairs
    // matters.
    pairs.sort();
    // next_permutation visits every ordering only when started from ascending order, and returns
    // false once it wraps back to that order, which ends each loop; the three-names row runs 24
    // times 6 = 144 listings.
    std::sort(source.begin(), source.end());
    do {
        // Each pass over the target orderings starts from ascending order too.
        std::sort(target.begin(), target.end());
        do {
            // Each listing meets its names in the current permutation's order.
            ScriptedListing src(source);
            ScriptedListing dst(target);
            // Every scripted name must become an entry before any pairing is judged.
            QCOMPARE(src.m_entries.GetCount(), source.size());
            // Both entry lists are sorted by name before pairing; the permutations then show the
            // result does not depend on the order ListFolder met the names in.
            src.m_entries.SortByName();
            dst.m_entries.SortByName();
            QStringList names;
            for (const CFwEntry &entry : std::as_const(src.m_entries))
                names << src.m_entries.GetName(entry);
            // PairSortedNames takes the source count, a callback giving the i-th source name,
            // which ignores the name buffer since the names are held in a list, and the target
            // entries; it returns one target index per source name.
            const std::vector<qint32> partner = PairSortedNames(
                names.size(), [&names](qsizetype i, CFwNameBuffer &) { return QStringView(names[i]); },
                dst.m_entries);
            QStringList paired;
            for (qsizetype i = 0; i < names.size(); ++i) {
                // A negative index means the source name has no partner.
                if (partner[size_t(i)] >= 0)
                    paired << names[i] + u'>' + dst.m_entries.GetName(dst.m_entries.GetAt(partner[size_t(i)]));
            }
            paired.sort();
            // QCOMPARE shows only the lists, so the orderings that failed are printed first.
            if (paired != pairs)
                qWarning() << "source" << source << "target" << target;
            QCOMPARE(paired, pairs);
        } while (std::next_permutation(target.begin(), target.end()));
    } while (std::next_permutation(source.begin(), source.end()));
}

void tst_RunnerFaults::caseTwinsReachTheTarget_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("src");
    QTest::addColumn<QStringList>("dst");
    QTest::addColumn<QStringList>("dstAfter");

    // Every name has its own content and the target holds one of each twin pair. The first run
    // leaves each source name in the target with the source's content: LOG, NOTES.MD and B.txt are
    // replaced because their source is newer, X.c and A.txt are already the same, and Log, x.c,
    // notes.md, a.txt and b.txt are added.
    const QStringList src = L({"Log=lower@+10", "LOG=upper@+10", "x.c=x", "X.c=X", "notes.md=n", "NOTES.MD=N",
                               "a.txt=a", "A.txt=A", "b.txt=b", "B.txt=B@+10"});
    const QStringList dst = L({"LOG=old", "X.c=X", "NOTES.MD=old@-10", "A.txt=A", "B.txt=old"});
    const QStringList after = L({"A.txt=A", "B.txt=B", "LOG=upper", "Log=lower", "NOTES.MD=N", "X.c=X",
                                 "a.txt=a", "b.txt=b", "notes.md=n", "x.c=x"});
    QTest::newRow("update") << int(OP_UPDATE) << QString() << src << dst << after;
    QTest::newRow("sync") << int(OP_SYNC) << QString() << src << dst << after;
    // The filtered LOG still owns the target's LOG: Log is new there, not an update of LOG.
    QTest::newRow("update, the twin filtered out by size")
        << int(OP_UPDATE) << u"size=1 mode=10"_s << L({"Log#2000@+10", "LOG=upper@+10"}) << L({"LOG=old"})
        << L({"LOG=old", "Log#2000"});
}

// Names that differ only in case each reach their own namesake; a second run copies nothing.
void tst_RunnerFaults::caseTwinsReachTheTarget()
{
    QFETCH(int, op);
    QFETCH(QString, filters);
    QFETCH(QStringList, src);
    QFETCH(QStringList, dst);
    QFETCH(QStringList, dstAfter);

    Environment env;
    TestTree source;
    TestTree target;
    Build(source, src);
    Build(target, dst);
    CFwInfo sheet = Sheet(op, OPT_HIDDEN, source.Root(), target.Root());
    ApplyFilters(sheet, filters);

    RecordingWindow first(sheet);
    RunDriver(first);
    QCOMPARE(Snapshot(target), dstAfter);

    RecordingWindow second(sheet);
    RunDriver(second);
    // The second run must find nothing to do: its lines are its own header and a summary of 0
    // files.
    QCOMPARE(second.m_lines, QStringList{second.m_lines.first()} << u"0 file(s), 0KB"_s);
    QCOMPARE(Snapshot(target), dstAfter);
}

// A selection of empty files has a byte total of 0 but is still carried out.
void tst_RunnerFaults::emptyFilesAreStillCopied()
{
    Environment env;
    TestTree source({u"sub/empty.txt"_s});
    TestTree target;
    // With Subdirectories the *.txt pattern reaches sub/empty.txt, and the target gets sub/
    // created to hold it.
    CFwInfo sheet = Sheet(OP_COPY, OPT_SUBDIRS | OPT_HIDDEN | OPT_INCLUDE, source.Root(), target.Root());
    sheet.m_strInclude = u"*.txt"_s;
    RecordingWindow window(sheet);
    RunDriver(window);
    QCOMPARE(Snapshot(target), L({"sub/", "sub/empty.txt="}));
    QCOMPARE(window.m_lines.last(), u"1 file(s), 0KB"_s);
}

void tst_RunnerFaults::deleteConfirmation_data()
{
    QTest::addColumn<bool>("visible");
    // 0 queues nothing and expects no prompt; OK deletes, Cancel keeps the tree, and with no main
    // window the delete goes ahead unasked.
    QTest::addColumn<int>("answer"); // 0: not asked
    QTest::addColumn<bool>("deleted");

    QTest::newRow("main window visible, OK") << true << int(ScriptedPrompt::IDOK) << true;
    QTest::newRow("main window visible, Cancel") << true << int(IDCANCEL) << false;
    QTest::newRow("no main window: not asked") << false << 0 << true;
}

void tst_RunnerFaults::deleteConfirmation()
{
    QFETCH(bool, visible);
    QFETCH(int, answer);
    QFETCH(bool, deleted);

    Environment env;
    TestTree source({u"a.txt=A"_s, u"sub/b.txt=B"_s});
    CFwInfo sheet = Sheet(OP_DELETE, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), QString());
    RecordingWindow window(sheet);
    window.m_bMainWindowVisible = visible;
    // The queued answer is what the scripted prompt returns to the next question.
    if (answer)
        env.m_prompt.Queue(answer);
    RunDriver(window);

    // The question is asked once when the main window is visible and not at all otherwise.
    QCOMPARE(env.m_prompt.m_calls.size(), answer ? 1 : 0);
    if (answer) {
        QCOMPARE(env.m_prompt.m_calls[0].caption, u"Delete"_s);
        QCOMPARE(env.m_prompt.m_calls[0].message, FormatFwString(IDS_CONFIRM_DELETE, {source.Root()}));
    }
    // A completed delete empties the source, sub/ included, and writes one header; a cancelled one
    // writes none and asks the window to close.
    QCOMPARE(Snapshot(source).isEmpty(), deleted);
    QCOMPARE(window.m_nHeaders, deleted ? 1 : 0);
    QCOMPARE(window.m_bCloseRequested, !deleted);
}

void tst_RunnerFaults::sheetOptionsAreRestored_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("completed") << false;
    QTest::newRow("cancelled in the root's files") << true;
}

// The root-files call of an included sub-path clears Subdirectories on the sheet for that
// call only.
void tst_RunnerFaults::sheetOptionsAreRestored()
{
    QFETCH(bool, cancel);

    Environment env;
    TestTree source({u"a.txt=A"_s, u"docs/b.txt=B"_s});
    TestTree target;
    const quint32 options = OPT_SUBDIRS | OPT_HIDDEN | OPT_INCLUDE;
    CFwInfo sheet = Sheet(OP_COPY, options, source.Root(), target.Root());
    // The include names the docs sub-path from the source root, and a.txt, outside it, is met in
    // the root-files call.
    sheet.m_strInclude = u"\\docs"_s;
    RecordingWindow window(sheet);
    quint32 optionsDuringRootFiles = 0;
    // Runs on each item shown to the window; it records the sheet options seen while a.txt is
    // handled and, in the cancel row, cancels at the first item seen.
    window.m_onItem = [&](RecordingWindow &w, const QString &name) {
        if (name == u"a.txt")
            optionsDuringRootFiles = w.m_pInfo->m_nOptions;
        if (cancel)
            w.m_nCancel = 1;
    };
    FwSettings().m_nNoCalcTotal = 1;
    RunDriver(window);
    // During a.txt only Subdirectories is off; after the run, completed or cancelled, the sheet
    // has its options back in full.
    QCOMPARE(optionsDuringRootFiles, options & ~OPT_SUBDIRS);
    QCOMPARE(sheet.m_nOptions, options);
}

// Sync's nested delete swaps sheet, roots and sides; they come back on a cancel too.
void tst_RunnerFaults::nestedDeleteRestoresTheRunner()
{
    Environment env;
    TestTree source({u"a.txt=A"_s});
    TestTree target({u"only/x.txt=X"_s, u"only/y.txt=Y"_s});
    // The exclude pattern gives the runner mask flags, recorded after Prepare so they can be
    // checked after the nested delete.
    CFwInfo sheet = Sheet(OP_SYNC, OPT_SUBDIRS | OPT_HIDDEN | OPT_EXCLUDE, source.Root(), target.Root());
    sheet.m_strExclude = u"*.bak"_s;
    RecordingWindow window(sheet);
    bool sawNestedDelete = false;
    // only/ exists in the target alone, so sync removes it through a nested delete; the cancel is
    // set when the window is told of that folder.
    window.m_onFolder = [&](RecordingWindow &w, const QString &first) {
        if (first == target.Path(u"only"_s)) {
            sawNestedDelete = true;
            w.m_nCancel = 1;
        }
    };
    // The runner is driven by hand instead of through RunDriver so its fields can be checked after
    // Run.
    CFwFind runner(window);
    QVERIFY(runner.Prepare());
    const quint32 maskFlags = runner.m_nMaskFlags;
    runner.Run();

    QVERIFY(sawNestedDelete);
    QCOMPARE(runner.m_pInfo, &sheet);
    QCOMPARE(runner.m_strSrcRoot, source.Root());
    QCOMPARE(runner.m_strDstRoot, target.Root());
    QVERIFY(runner.m_bHasTarget);
    QVERIFY(runner.m_bListAll);
    QVERIFY(!runner.m_bRemoving);
    QCOMPARE(runner.m_nMaskFlags, maskFlags);
    // a.txt was copied before the cancel, and only/ was left in place.
    QCOMPARE(runner.m_nFilesDone, 1u);
    QVERIFY(target.Exists(u"only"_s));
}

// A link is handled as what it is: copied as a link, deleted as a link, never walked.
void tst_RunnerFaults::linksAreNeverFollowed()
{
    Environment env;
    TestTree outside({u"keep.txt=K"_s});
    // The link's text is the absolute path of the outside tree; each run below must leave that
    // tree's keep.txt alone.
    const QString link = u"lnk->"_s + outside.Root();

    TestTree copySource;
    Build(copySource, {link});
    TestTree copyTarget;
    CFwInfo copy = Sheet(OP_COPY, OPT_SUBDIRS | OPT_HIDDEN, copySource.Root(), copyTarget.Root());
    RecordingWindow copyWindow(copy);
    RunDriver(copyWindow);
    // Copy writes the link itself with the same text, not keep.txt.
    QCOMPARE(Snapshot(copyTarget), QStringList{link});

    TestTree syncSource({u"a.txt=A"_s});
    TestTree syncTarget;
    Build(syncTarget, {link});
    CFwInfo sync = Sheet(OP_SYNC, OPT_SUBDIRS | OPT_HIDDEN, syncSource.Root(), syncTarget.Root());
    RecordingWindow syncWindow(sync);
    RunDriver(syncWindow);
    // Sync removes the target-only link as one entry, reported as lnk ... Removed.
    QCOMPARE(Snapshot(syncTarget), QStringList{u"a.txt=A"_s});
    QVERIFY(syncWindow.m_lines.contains(u"  lnk ... Removed"_s));

    // Without Subdirectories both sides list the link as a file, so the two pair.
    TestTree flatSource;
    TestTree flatTarget;
    Build(flatSource, {link});
    Build(flatTarget, {link});
    CFwInfo flat = Sheet(OP_SYNC, OPT_HIDDEN, flatSource.Root(), flatTarget.Root());
    RecordingWindow flatWindow(flat);
    RunDriver(flatWindow);
    QCOMPARE(Snapshot(flatTarget), QStringList{link});

    TestTree deleteSource({u"sub/x.txt=X"_s});
    Build(deleteSource, {link});
    // Delete removes sub/ with its file and the link, and nothing the link points at.
    CFwInfo del = Sheet(OP_DELETE, OPT_SUBDIRS | OPT_HIDDEN, deleteSource.Root(), QString());
    RecordingWindow deleteWindow(del);
    RunDriver(deleteWindow);
    QCOMPARE(Snapshot(deleteSource), QStringList());

    QCOMPARE(Snapshot(outside), QStringList{u"keep.txt=K"_s});
}

void tst_RunnerFaults::linksAreCopiedOnce_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<quint32>("options");
    QTest::addColumn<QStringList>("dstAfter");

    // sub/up points at its own parent and html at the docs folder, so following either would walk
    // folders again; dangling points at nothing. With Subdirectories the target gets the whole
    // tree with every link kept as a link; in one folder it gets the root's file and three links
    // but neither docs/ nor sub/.
    const QStringList tree = L({"dangling->missing", "docs/", "docs/a.txt=A", "file.txt=F", "filelink->file.txt",
                                "html->docs", "sub/", "sub/up->.."});
    const QStringList flat = L({"dangling->missing", "file.txt=F", "filelink->file.txt", "html->docs"});
    QTest::newRow("update") << int(OP_UPDATE) << quint32(OPT_SUBDIRS) << tree;
    QTest::newRow("update, one folder") << int(OP_UPDATE) << 0u << flat;
    QTest::newRow("sync") << int(OP_SYNC) << quint32(OPT_SUBDIRS) << tree;
    QTest::newRow("sync, one folder") << int(OP_SYNC) << 0u << flat;
    QTest::newRow("copy, No Overwrite") << int(OP_COPY) << quint32(OPT_SUBDIRS | OPT_NO_OVERWRITE) << tree;
}

// Links to folders, to files and to nothing are files to every walk: copied as links by the
// first run, and found unchanged by the second.
void tst_RunnerFaults::linksAreCopiedOnce()
{
    QFETCH(int, op);
    QFETCH(quint32, options);
    QFETCH(QStringList, dstAfter);

    Environment env;
    TestTree source;
    Build(source, L({"docs/a.txt=A", "file.txt=F", "html->docs", "filelink->file.txt", "dangling->missing",
                     "sub/up->.."}));
    TestTree target;
    CFwInfo sheet = Sheet(op, options | OPT_HIDDEN, source.Root(), target.Root());

    RecordingWindow first(sheet);
    RunDriver(first);
    QCOMPARE(Snapshot(target), dstAfter);
    QVERIFY(!first.m_bRunError);

    RecordingWindow second(sheet);
    RunDriver(second);
    // A second run copies nothing, which shows each copied link compares equal to its source.
    QCOMPARE(second.m_lines, QStringList{second.m_lines.first()} << u"0 file(s), 0KB"_s);
    QCOMPARE(Snapshot(target), dstAfter);
}

// Registers the class with the test registry so its slots are run.
REGISTER_TEST(tst_RunnerFaults)
#include "tst_RunnerFaults.moc"
