// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/NameCodec.h"
#include "scanlet/archive/ArchiveExtract.h"
#include "scanlet/list/SlListArchives.h"
#include "tests/scanlet_list/ArchiveFixture.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <dirent.h>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// These let QTest data columns and QFETCH carry the format enum and entry lists.
Q_DECLARE_METATYPE(FixtureFormat)
Q_DECLARE_METATYPE(QList<FixtureEntry>)

namespace {

// Every path below root (relative, sorted), links not followed; names as raw bytes.
QList<QByteArray> Walk(const QByteArray &root, const QByteArray &rel = {})
{
    QList<QByteArray> found;
    // With rel empty this opens root itself; otherwise root/rel, and rel becomes the prefix of
    // every child.
    DIR *dir = ::opendir((rel.isEmpty() ? root : root + '/' + rel).constData());
    if (!dir)
        return found;
    // readdir gives no set order, hence the sort at the end.
    while (dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray child = rel.isEmpty() ? name : rel + '/' + name;
        found.append(child);
        struct stat st = {};
        // lstat does not follow links. A link to a folder (like "dir" -> ".") is listed but never
        // entered, so a link loop cannot recurse.
        if (::lstat((root + '/' + child).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            found.append(Walk(root, child));
    }
    ::closedir(dir);
    // The sort is by raw bytes over the whole subtree, e.g. {"a/b", "a", "d.txt"} gives "a",
    // "a/b", "d.txt".
    std::sort(found.begin(), found.end());
    return found;
}

// The reasons come in the order the extractor refused them, so a test compares the refusal order
// too.
QList<int> Reasons(const ExtractResult &result)
{
    QList<int> reasons;
    for (const ExtractRefusal &refusal : result.aRefused)
        reasons.append(refusal.nReason);
    return reasons;
}

// data compressed with gzip, as a .tar.gz holds its tar.
QByteArray Gzipped(const QByteArray &data)
{
    QProcess gzip;
    gzip.start(u"gzip"_s, {u"-c"_s});
    gzip.write(data);
    gzip.closeWriteChannel();
    // An empty array if gzip fails or takes more than 10 s.
    return gzip.waitForFinished(10000) && gzip.exitCode() == 0 ? gzip.readAllStandardOutput() : QByteArray();
}

// A tmpfs of 1 MiB mounted on folder while it lives; not mounted where the test may not mount.
class SmallFileSystem
{
public:
    // Mounting is tried once. Without root it fails and IsMounted() stays false, so the test can
    // skip.
    explicit SmallFileSystem(const QString &folder) : m_strFolder(folder)
    {
        QProcess mount;
        mount.start(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=1m"_s, u"tmpfs"_s, folder});
        m_bMounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit
            && mount.exitCode() == 0;
    }
    ~SmallFileSystem()
    {
        if (m_bMounted)
            QProcess::execute(u"umount"_s, {m_strFolder});
    }
    bool IsMounted() const { return m_bMounted; }

private:
    QString m_strFolder;
    bool m_bMounted = false;
};

// Every other request field keeps its default: the whole archive, with folders kept.
ExtractResult Extract(const QString &archive, const QString &folder)
{
    ExtractRequest request;
    request.strArchive = archive;
    request.strFolder = folder;
    return ExtractArchive(request);
}

} // namespace

class tst_ArchiveExtract : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extractHereFromFolderListing_data();
    void extractHereFromFolderListing();
    void extractHereInArchiveListing();
    void hostileEntries_data();
    void hostileEntries();
    void refusalsAreReported();
    void nameNotUtf8RoundTrips();
    void unsupportedMethodIsRefused();
    void cancelLeavesNoPartialFile();
    void declaredSizeBeyondFreeSpace_data();
    void declaredSizeBeyondFreeSpace();
    void bombOnSmallFileSystem_data();
    void bombOnSmallFileSystem();
    void streamStopsWhereSpaceEnds();
    void oneEntryStopsThere_data();
    void oneEntryStopsThere();
};

void tst_ArchiveExtract::extractHereFromFolderListing_data()
{
    QTest::addColumn<FixtureFormat>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("zip") << FixtureFormat::Zip << u"pack.zip"_s;
    QTest::newRow("7z") << FixtureFormat::SevenZip << u"pack.7z"_s;
    QTest::newRow("tar.gz") << FixtureFormat::TarGz << u"pack.tar.gz"_s;
}

void tst_ArchiveExtract::extractHereFromFolderListing()
{
    QFETCH(FixtureFormat, format);
    QFETCH(QString, name);
    TestTree tree;
    // The "a/b" folder has no entry of its own, so the extractor must make it. The 100000-byte
    // file is large enough to span several write calls.
    QVERIFY(WriteArchive(tree.Path(name), format,
                         {FixtureEntry::D("a/"), FixtureEntry::F("a/b/c.txt", "deep", 1500000000),
                          FixtureEntry::F("d.txt", QByteArray(100000, 'd'))}));
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.Select({name});
    QVERIFY(window.view->CanExtractHere());
    // Through the context menu, as a user does.
    QSignalSpy done(window.view.get(), &CSlListView::ExtractDone);
    // Goes through the context menu, found by object names, so the action is wired up as a user
    // would reach it.
    window.view->ShowContextMenu();
    auto *menu = window.view->findChild<QMenu *>(u"listContextMenu"_s);
    QVERIFY(menu);
    auto *action = menu->findChild<QAction *>(u"actionExtractHere"_s);
    QVERIFY(action);
    action->trigger();
    QTRY_COMPARE(done.size(), 1);
    // The signal's first argument is true only for a clean extraction (compare 932).
    QCOMPARE(done.first().first().toBool(), true);
    QVERIFY2(window.errors.isEmpty(), qPrintable(window.errors.join(u'\n')));
    // Each archive goes into a folder named after it without the extension; "pack.tar.gz" also
    // gives "pack".
    QCOMPARE(tree.Read(u"pack/a/b/c.txt"_s), QByteArray("deep"));
    QCOMPARE(tree.Read(u"pack/d.txt"_s), QByteArray(100000, 'd'));
    // The mtime is kept to the nanosecond: 1500000000 s is 1500000000000000000 ns.
    QCOMPARE(tree.MTimeNs(u"pack/a/b/c.txt"_s), qint64(1500000000) * 1000000000);
    // No temporary name is left behind.
    QCOMPARE(Walk(QFile::encodeName(tree.Path(u"pack"_s))),
             (QList<QByteArray>{"a", "a/b", "a/b/c.txt", "d.txt"}));
}

void tst_ArchiveExtract::extractHereInArchiveListing()
{
    TestTree tree;
    QVERIFY(WriteArchive(tree.Path(u"x.zip"_s), FixtureFormat::Zip,
                         {FixtureEntry::F("one.txt", "1"), FixtureEntry::F("sub/two.txt", "2")}));
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"x.zip"_s)));
    QVERIFY(window.view->CanExtractHere());
    QSignalSpy done(window.view.get(), &CSlListView::ExtractDone);
    // With a selection in the focused list nothing happens.
    window.view->ItemView()->setFocus();
    // The list has focus and a selection here, and ExtractHere starts nothing: no extraction is
    // running and no "x" folder appears.
    window.Select({u"one.txt"_s});
    window.view->ExtractHere();
    QCOMPARE(window.view->Archives()->ExtractsRunning(), 0);
    QVERIFY(!tree.Exists(u"x"_s));
    // Otherwise the whole shown archive goes into a folder beside it.
    window.view->ItemView()->selectionModel()->clearSelection();
    // Without a selection, the archive shown goes whole into "x" beside "x.zip".
    window.view->ExtractHere();
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(tree.Read(u"x/one.txt"_s), QByteArray("1"));
    QCOMPARE(tree.Read(u"x/sub/two.txt"_s), QByteArray("2"));
}

void tst_ArchiveExtract::hostileEntries_data()
{
    QTest::addColumn<QList<FixtureEntry>>("entries");
    QTest::addColumn<QList<int>>("reasons");
    QTest::addColumn<QList<QByteArray>>("written"); // everything below the target afterwards
    // ok.txt closes every row, so each case also shows that extraction goes on after a refusal.
    const auto ok = FixtureEntry::F("ok.txt", "fine");
    // "OUTSIDE" is replaced by the absolute path of a folder beside the target.
    QTest::newRow("absolute path")
        << QList<FixtureEntry>{FixtureEntry::F("OUTSIDE/abs.txt", "x"), ok}
        << QList<int>{EXR_ABSOLUTE} << QList<QByteArray>{"ok.txt"};
    // "a/../../evil2.txt" is refused as well, even though it starts with a real folder name.
    QTest::newRow("dot-dot components")
        << QList<FixtureEntry>{FixtureEntry::F("../evil.txt", "x"), FixtureEntry::F("a/../../evil2.txt", "x"), ok}
        << QList<int>{EXR_DOTDOT, EXR_DOTDOT} << QList<QByteArray>{"ok.txt"};
    // Each link target leaves the target folder, absolute or relative, e.g. "a/b/up" -> "../../.."
    // ends one level above it. The folders a and a/b, made for the link's own path, still stay.
    QTest::newRow("links pointing outside")
        << QList<FixtureEntry>{FixtureEntry::L("abs", "/etc"), FixtureEntry::L("up", "../outside"),
                               FixtureEntry::L("a/b/up", "../../.."), FixtureEntry::L("sneaky", "a/../../x"), ok}
        << QList<int>{EXR_LINK_OUTSIDE, EXR_LINK_OUTSIDE, EXR_LINK_OUTSIDE, EXR_LINK_OUTSIDE}
        << QList<QByteArray>{"a", "a/b", "ok.txt"};
    QTest::newRow("links inside are made")
        << QList<FixtureEntry>{FixtureEntry::F("a/t.txt", "t"), FixtureEntry::L("a/b/ln", "../t.txt"), ok}
        << QList<int>{} << QList<QByteArray>{"a", "a/b", "a/b/ln", "a/t.txt", "ok.txt"};
    // "dir" -> "." stays inside and is made, but writing through it is refused. "out" is refused,
    // so "out/evil.txt" lands in a real folder "out" made inside the target.
    QTest::newRow("link followed by an entry written through it")
        << QList<FixtureEntry>{FixtureEntry::L("dir", "."), FixtureEntry::F("dir/through.txt", "x"),
                               FixtureEntry::L("out", "../outside"), FixtureEntry::F("out/evil.txt", "x"), ok}
        << QList<int>{EXR_THROUGH_LINK, EXR_LINK_OUTSIDE}
        << QList<QByteArray>{"dir", "ok.txt", "out", "out/evil.txt"};
    // Both the relative and the absolute form of an outside target are refused. The row runs on
    // tar only (see 891).
    QTest::newRow("hard link to outside")
        << QList<FixtureEntry>{FixtureEntry::H("h", "../outside/secret"), FixtureEntry::H("h2", "OUTSIDE/secret"), ok}
        << QList<int>{EXR_LINK_OUTSIDE, EXR_LINK_OUTSIDE} << QList<QByteArray>{"ok.txt"};
    // The second entry of the same name is refused as existing, and 909 checks that the first
    // content stays.
    QTest::newRow("duplicate names: the first stays")
        << QList<FixtureEntry>{FixtureEntry::F("dup.txt", "first"), FixtureEntry::F("dup.txt", "second"), ok}
        << QList<int>{EXR_EXISTS} << QList<QByteArray>{"dup.txt", "ok.txt"};
    // A path that needs a file to be a folder is reported with the same reason as writing through
    // a link.
    QTest::newRow("a file where a folder goes")
        << QList<FixtureEntry>{FixtureEntry::F("f", "file"), FixtureEntry::F("f/inner.txt", "x"), ok}
        << QList<int>{EXR_THROUGH_LINK} << QList<QByteArray>{"f", "ok.txt"};
}

void tst_ArchiveExtract::hostileEntries()
{
    QFETCH(QList<FixtureEntry>, entries);
    QFETCH(QList<int>, reasons);
    QFETCH(QList<QByteArray>, written);
    // "outside/secret" sits beside the target, so any write that escapes would show up in it.
    TestTree tree({u"outside/secret=keep"_s, u"target/"_s});
    const QByteArray outside = QFile::encodeName(tree.Path(u"outside"_s));
    // The substitution goes into both names and link targets, which makes them absolute paths to
    // the outside folder.
    for (FixtureEntry &entry : entries) {
        entry.name.replace("OUTSIDE", outside);
        entry.link.replace("OUTSIDE", outside);
    }
    // tar keeps every name as written (absolute ones included); zip too, but it has no hard
    // links (its writer stores them as empty files).
    const bool hardLinks = std::any_of(entries.begin(), entries.end(),
                                       [](const FixtureEntry &e) { return e.type == FixtureEntry::Hardlink; });
    // Each row runs twice, into target/tar and target/zip, so the two passes cannot see each
    // other's files.
    for (FixtureFormat format : {FixtureFormat::Tar, FixtureFormat::Zip}) {
        if (format == FixtureFormat::Zip && hardLinks)
            continue;
        const QString archive = tree.Path(format == FixtureFormat::Tar ? u"h.tar"_s : u"h.zip"_s);
        QString error;
        QVERIFY2(WriteArchive(archive, format, entries, &error), qPrintable(error));
        const QString target = tree.Path(format == FixtureFormat::Tar ? u"target/tar"_s : u"target/zip"_s);
        const ExtractResult result = Extract(archive, target);
        QVERIFY(result.bOpened);
        QVERIFY(!result.bNoSpace);
        QCOMPARE(Reasons(result), reasons);
        QCOMPARE(Walk(QFile::encodeName(target)), written);
        // Nothing outside the target changed.
        QCOMPARE(Walk(outside), QList<QByteArray>{"secret"});
        QCOMPARE(tree.Read(u"outside/secret"_s), QByteArray("keep"));
        // Checks the whole test tree for any "evil" name outside the target, wherever an escape
        // might have written it.
        const QList<QByteArray> all = Walk(QFile::encodeName(tree.Root()));
        QVERIFY(std::none_of(all.begin(), all.end(), [](const QByteArray &p) {
            return p.contains("evil") && !p.startsWith("target/");
        }));
        if (written.contains("dup.txt"))
            QCOMPARE(tree.Read(u"%1/dup.txt"_s.arg(format == FixtureFormat::Tar ? u"target/tar"_s : u"target/zip"_s)),
                     QByteArray("first"));
        // Listing the same archive never fails.
        ListWindow window;
        QVERIFY(window.Show(archive));
        QVERIFY(window.errors.isEmpty());
        QVERIFY(window.Model().rowCount() >= 1);
    }
}

void tst_ArchiveExtract::refusalsAreReported()
{
    TestTree tree({u"r/kept.txt=old"_s});
    // Three entries should be refused: the ".." path, the absolute link and kept.txt, which
    // already exists in r/. Only fresh.txt goes through.
    QVERIFY(WriteArchive(tree.Path(u"r.tar"_s), FixtureFormat::Tar,
                         {FixtureEntry::F("../evil.txt", "x"), FixtureEntry::L("ln", "/etc"),
                          FixtureEntry::F("kept.txt", "new"), FixtureEntry::F("fresh.txt", "n")}));
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.Select({u"r.tar"_s});
    QSignalSpy done(window.view.get(), &CSlListView::ExtractDone);
    window.view->ExtractHere();
    QTRY_COMPARE(done.size(), 1);
    // Refusals make ExtractDone report false, and a single error message lists all of them.
    QCOMPARE(done.first().first().toBool(), false);
    QCOMPARE(window.errors.size(), 1);
    const QString report = window.errors.first();
    QVERIFY2(report.contains(u"3 entries were not extracted"_s), qPrintable(report));
    QVERIFY2(report.contains(u"../evil.txt: path leads out of the folder"_s), qPrintable(report));
    QVERIFY2(report.contains(u"ln: link points outside the folder (/etc)"_s), qPrintable(report));
    QVERIFY2(report.contains(u"kept.txt: exists already"_s), qPrintable(report));
    // The existing file keeps its content; the rest is written.
    QCOMPARE(tree.Read(u"r/kept.txt"_s), QByteArray("old"));
    QCOMPARE(tree.Read(u"r/fresh.txt"_s), QByteArray("n"));
    QVERIFY(!tree.Exists(u"evil.txt"_s));
}

void tst_ArchiveExtract::nameNotUtf8RoundTrips()
{
    TestTree tree;
    // The name is written as raw bytes, and Walk at 955 shows they are kept as they are on disk.
    const QByteArray bad("caf\xe9.txt"); // Latin-1, not UTF-8
    QVERIFY(WriteArchive(tree.Path(u"n.tar.gz"_s), FixtureFormat::TarGz, {FixtureEntry::F(bad, "latin")}));
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"n.tar.gz"_s)));
    QCOMPARE(window.Model().rowCount(), 1);
    const ExtractResult result = Extract(tree.Path(u"n.tar.gz"_s), tree.Path(u"out"_s));
    QVERIFY(result.IsClean());
    QCOMPARE(Walk(QFile::encodeName(tree.Path(u"out"_s))), QList<QByteArray>{bad});
    // Opening it from the listing extracts the same bytes.
    QSignalSpy done(window.view.get(), &CSlListView::ExtractDone);
    window.view->ItemView()->setFocus();
    // Selects by the text the model shows, whatever decoding gave it, so the row is found as the
    // user sees it.
    window.Select({window.Model().index(0, 0).data().toString()});
    window.view->OpenFocusedItem();
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(window.opened.size(), 1);
    // The path handed to the opener encodes back to the archive's original bytes.
    QCOMPARE(Platform::EncodeName(window.opened.first()).endsWith(bad), true);
}

void tst_ArchiveExtract::unsupportedMethodIsRefused()
{
    TestTree tree;
    QVERIFY(WriteArchive(tree.Path(u"m.zip"_s), FixtureFormat::Zip,
                         {FixtureEntry::F("odd.txt", "packed oddly"), FixtureEntry::F("fine.txt", "fine")}));
    // The first entry claims a compression method nothing here decodes (97), in both headers.
    QByteArray zip = tree.Read(u"m.zip"_s);
    QVERIFY(zip.startsWith("PK\x03\x04"));
    // Offset 8 of a zip local header holds the 16-bit little-endian compression method.
    zip[8] = char(97);
    zip[9] = 0;
    const qsizetype central = zip.indexOf("PK\x01\x02");
    QVERIFY(central > 0);
    // The central directory header keeps its own copy of the method at offset 10, so both are
    // patched to agree.
    zip[central + 10] = char(97);
    zip[central + 11] = 0;
    tree.MakeFile(u"m.zip"_s, zip);
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"m.zip"_s)));
    // Listing only reads the headers, so the undecodable entry is still listed (sorted by name).
    QCOMPARE(window.Names(), (QStringList{u"fine.txt"_s, u"odd.txt"_s}));
    const ExtractResult result = Extract(tree.Path(u"m.zip"_s), tree.Path(u"m"_s));
    // Only odd.txt fails, with a non-empty detail, and fine.txt after it is still written.
    QCOMPARE(Reasons(result), QList<int>{EXR_READ_FAILED});
    QCOMPARE(result.aRefused.first().strEntry, u"odd.txt"_s);
    QVERIFY(!result.aRefused.first().strDetail.isEmpty());
    QCOMPARE(Walk(QFile::encodeName(tree.Path(u"m"_s))), QList<QByteArray>{"fine.txt"});
    // Opening it says why instead of opening anything.
    QSignalSpy done(window.view.get(), &CSlListView::ExtractDone);
    window.view->ItemView()->setFocus();
    window.Select({u"odd.txt"_s});
    window.view->OpenFocusedItem();
    QTRY_COMPARE(done.size(), 1);
    QVERIFY(window.opened.isEmpty());
    QCOMPARE(window.errors.size(), 1);
    QVERIFY2(window.errors.first().contains(u"cannot be decoded"_s), qPrintable(window.errors.first()));
}

void tst_ArchiveExtract::cancelLeavesNoPartialFile()
{
    TestTree tree;
    QVERIFY(WriteArchive(tree.Path(u"big.zip"_s), FixtureFormat::Zip,
                         {FixtureEntry::F("small.txt", "s"), FixtureEntry::F("big.bin", QByteArray(256 << 20, '\0'))}));
    ExtractRequest request;
    request.strArchive = tree.Path(u"big.zip"_s);
    request.strFolder = tree.Path(u"big"_s);
    std::atomic_int cancel{0};
    ExtractResult result;
    // The extraction runs on its own thread so this one can watch the folder and cancel.
    std::thread worker([&] { result = ExtractArchive(request, &cancel); });
    // Cancelled while big.bin is being written under its temporary name.
    const QByteArray target = QFile::encodeName(tree.Path(u"big"_s));
    // Waits up to 10 s for a ".~tmp" name, which shows big.bin is being written under its
    // temporary name.
    const bool writing = QTest::qWaitFor([&] {
        const QList<QByteArray> names = Walk(target);
        return std::any_of(names.begin(), names.end(), [](const QByteArray &n) { return n.startsWith(".~tmp"); });
    }, 10000);
    cancel.store(1);
    // Joined before any QVERIFY: a failed check returns at once, and destroying a thread that can
    // still be joined calls std::terminate.
    worker.join();
    QVERIFY(writing);
    QVERIFY(result.bCancelled);
    // small.txt, finished before the cancel, stays. The temporary file is gone and big.bin never
    // appears.
    QCOMPARE(Walk(target), QList<QByteArray>{"small.txt"});
}

void tst_ArchiveExtract::declaredSizeBeyondFreeSpace_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tar, checked before") << u"huge.tar"_s;
    QTest::newRow("tar.gz, checked as it goes") << u"huge.tar.gz"_s;
}

void tst_ArchiveExtract::declaredSizeBeyondFreeSpace()
{
    QFETCH(QString, name);
    TestTree tree;
    // 1 PiB declared: no file system here has that free.
    const QByteArray tar = TarDeclaring("huge.bin", quint64(1) << 50);
    // The plain tar lets the declared sizes be summed before writing. The gzip version can only be
    // caught while streaming, yet both must write nothing.
    tree.MakeFile(name, name.endsWith(u".gz"_s) ? Gzipped(tar) : tar);
    const ExtractResult result = Extract(tree.Path(name), tree.Path(u"huge"_s));
    QVERIFY(result.bNoSpace);
    QCOMPARE(result.nWritten, 0u);
    QVERIFY(result.nNeeded >= quint64(1) << 50);
    // The check comes before the target folder is made, so a refused archive leaves no empty
    // folder behind.
    QVERIFY(!tree.Exists(u"huge"_s)); // not even the folder is made
    // Through the list, the user reads why.
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.Select({name});
    QSignalSpy done(window.view.get(), &CSlListView::ExtractDone);
    window.view->ExtractHere();
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(window.errors.size(), 1);
    QVERIFY2(window.errors.first().contains(u"Nothing was extracted"_s), qPrintable(window.errors.first()));
    QVERIFY(!tree.Exists(u"huge"_s));
}

void tst_ArchiveExtract::bombOnSmallFileSystem_data()
{
    QTest::addColumn<FixtureFormat>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("zip, checked before") << FixtureFormat::Zip << u"bomb.zip"_s;
    QTest::newRow("tar.gz, checked as it goes") << FixtureFormat::TarGz << u"bomb.tar.gz"_s;
}

void tst_ArchiveExtract::bombOnSmallFileSystem()
{
    QFETCH(FixtureFormat, format);
    QFETCH(QString, name);
    TestTree tree({u"small/"_s});
    SmallFileSystem small(tree.Path(u"small"_s));
    if (!small.IsMounted())
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    // 8 MiB of zeros pack into a few KiB.
    QVERIFY(WriteArchive(tree.Path(u"small/"_s + name), format,
                         {FixtureEntry::F("a.bin", QByteArray(4 << 20, '\0')),
                          FixtureEntry::F("b.bin", QByteArray(4 << 20, '\0'))}));
    QVERIFY(QFileInfo(tree.Path(u"small/"_s + name)).size() < 100000);
    const ExtractResult result = Extract(tree.Path(u"small/"_s + name), tree.Path(u"small/bomb"_s));
    QVERIFY(result.bNoSpace);
    QCOMPARE(result.nWritten, 0u);
    // After the refusal only the archive is left on the small file system, with no output folder
    // and no temporary file.
    QCOMPARE(Walk(QFile::encodeName(tree.Path(u"small"_s))), QList<QByteArray>{QFile::encodeName(name)});
}

// A compressed tar is read once: what fits is written, and from the first entry that does not
// on nothing more is; those left out are reported, no partial file stays.
void tst_ArchiveExtract::streamStopsWhereSpaceEnds()
{
    TestTree tree({u"small/"_s});
    SmallFileSystem small(tree.Path(u"small"_s));
    if (!small.IsMounted())
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    QVERIFY(WriteArchive(tree.Path(u"small/t.tar.gz"_s), FixtureFormat::TarGz,
                         {FixtureEntry::F("a.txt", "first"), FixtureEntry::F("big.bin", QByteArray(2 << 20, '\0')),
                          FixtureEntry::F("c.txt", "after")}));
    const ExtractResult result = Extract(tree.Path(u"small/t.tar.gz"_s), tree.Path(u"small/out"_s));
    QVERIFY(result.bOpened);
    QVERIFY(result.bNoSpace);
    QCOMPARE(result.nWritten, 1u);
    // Both big.bin and c.txt are reported as write failures, in archive order, and nWritten counts
    // only a.txt.
    QCOMPARE(Reasons(result), (QList<int>{EXR_WRITE_FAILED, EXR_WRITE_FAILED}));
    QCOMPARE(result.aRefused.first().strEntry, u"big.bin"_s);
    QCOMPARE(result.aRefused.last().strEntry, u"c.txt"_s);
    // Only out/a.txt is left beside the archive: no part of big.bin stays.
    QCOMPARE(Walk(QFile::encodeName(tree.Path(u"small"_s))), (QList<QByteArray>{"out", "out/a.txt", "t.tar.gz"}));
    QCOMPARE(tree.Read(u"small/out/a.txt"_s), QByteArray("first"));
}

void tst_ArchiveExtract::oneEntryStopsThere_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("first") << u"a.txt"_s;
    QTest::newRow("in a folder, second") << u"d/b.txt"_s;
}

// Opening one entry reads the archive up to that entry only: a compressed tar whose tail is
// damaged still gives its leading entries, where a pass over every header would fail first.
void tst_ArchiveExtract::oneEntryStopsThere()
{
    QFETCH(QString, entry);
    TestTree tree({u"out/"_s});
    QByteArray noise(2 << 20, '\0');
    // A fixed seed gives the same bytes on every run. Random data does not compress, so the 2 MiB
    // of noise sits after the two small entries in the gzip stream.
    QRandomGenerator generator(16);
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    const QString archive = tree.Path(u"t.tar.gz"_s);
    QVERIFY(WriteArchive(archive, FixtureFormat::TarGz,
                         {FixtureEntry::F("a.txt", "first"), FixtureEntry::F("d/b.txt", "second"),
                          FixtureEntry::F("noise.bin", noise), FixtureEntry::F("z.txt", "last")}));
    QFile file(archive);
    // Cutting the archive in half cuts into noise.bin, past a.txt and d/b.txt.
    QVERIFY(file.resize(file.size() / 2));
    ExtractRequest request;
    request.strArchive = archive;
    request.strFolder = tree.Path(u"out"_s);
    request.strOnlyEntry = entry;
    // bJunkFolders drops the entry's folders, so "d/b.txt" is written as out/b.txt. strExtracted
    // reports that path, and out holds nothing else.
    request.bJunkFolders = true;
    const ExtractResult result = ExtractArchive(request);
    QVERIFY2(result.strError.isEmpty(), qPrintable(result.strError));
    // The last path component: "d/b.txt" gives "b.txt", and "a.txt" stays "a.txt".
    const QString name = entry.section(u'/', -1);
    QCOMPARE(result.strExtracted, tree.Path(u"out/"_s + name));
    QCOMPARE(tree.Read(u"out/"_s + name), entry == u"a.txt"_s ? QByteArray("first") : QByteArray("second"));
    QCOMPARE(tree.List(u"out"_s), QStringList{name});
    // The damaged tail still fails an extraction of everything, as before.
    request.strOnlyEntry.clear();
    request.bJunkFolders = false;
    request.strFolder = tree.Path(u"all"_s);
    QVERIFY(!ExtractArchive(request).strError.isEmpty());
}

REGISTER_TEST(tst_ArchiveExtract)
#include "tst_ArchiveExtract.moc"
