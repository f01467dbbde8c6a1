// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ProfileStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QSysInfo>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Exercises CSettingsProfileStore against two backends: the per-user store found through
// XDG_CONFIG_HOME, and an ini file at a path the test picks. Data-driven functions name the
// backend in a "backend" column and pass it to Open.
class tst_ProfileStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void missingValues_data();
    void missingValues();
    void handWrittenIni();
    void userStoreLocation();
    void removeSectionAndValue_data();
    void removeSectionAndValue();
    void slashesInNames();
    void syncFailure();
    void refusesStoreThatIsNoFile_data();
    void refusesStoreThatIsNoFile();
    void unchangedStoreIsNotWritten_data();
    void unchangedStoreIsNotWritten();
    void unforcedWriteChangesOnlyItsLines_data();
    void unforcedWriteChangesOnlyItsLines();
    void writeLockIsSharedWithQLockFile();

private:
    // Returns the per-user store for "user" and the fixed export/ferrow.ini under m_files for
    // anything else, so two calls with the same backend open the same file.
    std::unique_ptr<CSettingsProfileStore> Open(const QString &backend) const;

    // Becomes XDG_CONFIG_HOME for the whole process in initTestCase, so the user store and the
    // program's files land in a folder that is deleted with the test object.
    QTemporaryDir m_config;
    // Holds the ini files that the "ini" rows and handWrittenIni write.
    QTemporaryDir m_files;
};

namespace {

// QSettings knows a file it has read by its size and time; a rewrite of the same size within one
// tick of the file system's clock would look unchanged to a second reader in this process.
void MakeOld(TestTree &tree, const QString &rel)
{
    // Sixty seconds back is far beyond any file system's time resolution, so the following rewrite
    // always gets a different modification time.
    tree.SetTimes(rel, QDateTime::currentSecsSinceEpoch() - 60);
}

} // namespace

void tst_ProfileStore::initTestCase()
{
    // Before the first QSettings use: it keeps the folder it found first.
    QVERIFY(m_config.isValid());
    // Both folders must exist before the environment points into one of them.
    QVERIFY(m_files.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // Confirms that the variable took effect before any other test relies on the store living
    // inside m_config.
    QCOMPARE(CSettingsProfileStore::OpenUserStore()->FileName(), m_config.path() + u"/k.velt/Ferrow.conf"_s);
}

std::unique_ptr<CSettingsProfileStore> tst_ProfileStore::Open(const QString &backend) const
{
    if (backend == u"user"_s)
        return CSettingsProfileStore::OpenUserStore();
    // Every ini row shares this one file, and every user row shares the user store, so values
    // persist between test functions; each function writes its own section names to keep them
    // apart.
    return CSettingsProfileStore::OpenIniFile(m_files.path() + u"/export/ferrow.ini"_s);
}

void tst_ProfileStore::roundTrip_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("user store") << u"user"_s;
    QTest::newRow("ini file") << u"ini"_s;
}

void tst_ProfileStore::roundTrip()
{
    QFETCH(QString, backend);
    // The length is passed explicitly because the bytes include a NUL, which would otherwise end
    // the literal early.
    const QByteArray binary("\xff\xfe\x00\x80\n=[x]\x7f", 10);
    const QString japanese = u"日本語のフォルダ/データ"_s;
    // Each text looks like QSettings or ini syntax: the prefix QSettings uses for byte arrays, a
    // comma that would split a list, surrounding spaces, and quotes. Reading them back unchanged
    // shows the store escapes them.
    const QStringList texts{japanese, u"@ByteArray(not binary)"_s, u"a, b;c"_s, u"  padded  "_s, u"\"quoted\""_s};
    {
        // Scoped so this store is destroyed before the second Open, and the reads below go through
        // a fresh object.
        auto store = Open(backend);
        // The minimum int is spelled as -2147483647 - 1 because 2147483648 does not fit an int, so
        // a literal -2147483648 would negate a wider type.
        store->WriteInt(u"Round"_s, u"Negative"_s, -2147483647 - 1);
        store->WriteInt(u"Round"_s, u"Max"_s, 2147483647);
        store->WriteBinary(u"Round"_s, u"Binary"_s, binary);
        // A null string is written on purpose: the checks below require it to exist and read back
        // as empty rather than as the default.
        store->WriteString(u"Round"_s, u"Empty"_s, QString());
        for (qsizetype i = 0; i < texts.size(); ++i)
            store->WriteString(u"Round"_s, u"Text%1"_s.arg(i), texts[i]);
        // Non-ASCII section and key names, so both the lookup and Sections() must handle them.
        store->WriteString(u"\u5C65\u6B74"_s, u"\u540D\u524D"_s, japanese);
        // Sync returning true is the store's report that the file was written.
        QVERIFY(store->Sync());
    }
    auto store = Open(backend);
    QCOMPARE(store->GetInt(u"Round"_s, u"Negative"_s, 0), -2147483647 - 1);
    QCOMPARE(store->GetInt(u"Round"_s, u"Max"_s, 0), 2147483647);
    QCOMPARE(store->GetBinary(u"Round"_s, u"Binary"_s), binary);
    // Contains must tell an empty stored value apart from an absent one.
    QVERIFY(store->Contains(u"Round"_s, u"Empty"_s));
    QCOMPARE(store->GetString(u"Round"_s, u"Empty"_s, u"default"_s), QString());
    for (qsizetype i = 0; i < texts.size(); ++i)
        QCOMPARE(store->GetString(u"Round"_s, u"Text%1"_s.arg(i)), texts[i]);
    QCOMPARE(store->GetString(u"\u5C65\u6B74"_s, u"\u540D\u524D"_s), japanese);
    QVERIFY(store->Sections().contains(u"\u5C65\u6B74"_s));
}

void tst_ProfileStore::missingValues_data()
{
    // Reuses the same two backend rows.
    roundTrip_data();
}

void tst_ProfileStore::missingValues()
{
    QFETCH(QString, backend);
    // No reopen here: the lookups run on the same object right after its Sync.
    auto store = Open(backend);
    store->WriteString(u"Missing"_s, u"Word"_s, u"twelve"_s);
    QVERIFY(store->Sync());

    QVERIFY(!store->Contains(u"Missing"_s, u"Nothing"_s));
    QCOMPARE(store->GetInt(u"Missing"_s, u"Nothing"_s, 17), 17);
    QCOMPARE(store->GetString(u"Missing"_s, u"Nothing"_s, u"default"_s), u"default"_s);
    // Without a default argument, a missing string reads as a null QString.
    QCOMPARE(store->GetString(u"Missing"_s, u"Nothing"_s), QString());
    QCOMPARE(store->GetBinary(u"Missing"_s, u"Nothing"_s), QByteArray());
    // A whole missing section also yields the caller's default.
    QCOMPARE(store->GetInt(u"No such section"_s, u"Word"_s, -3), -3);
    // A value that is not a number reads as the default.
    QCOMPARE(store->GetInt(u"Missing"_s, u"Word"_s, 5), 5);
}

void tst_ProfileStore::handWrittenIni()
{
    // Written by hand with CRLF endings, a lower-case [general] header, padding around '=', a hex
    // number and raw UTF-8 bytes, the way another program might produce an ini file.
    const QString path = m_files.path() + u"/hand.ini"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The checks below expect the [general] keys under the section name General.
    file.write("[general]\r\n"
               "Top=5\r\n"
               "[Settings]\r\n"
               "Num=42\r\n"
               "Spaced =  -7 \r\n"
               "Hex=0x1F\r\n"
               "Word=abc\r\n"
               "Masks=*.txt, *.doc\r\n"
               "Folder=/home/\xe5\xb1\xb1\xe7\x94\xb0/src\r\n"
               "\r\n"
               "[Sheet1]\r\n"
               "Label=Backup\r\n");
    file.close();

    auto store = CSettingsProfileStore::OpenIniFile(path);
    QCOMPARE(store->GetInt(u"Settings"_s, u"Num"_s, 0), 42);
    // Reading -7 shows both the key's trailing space and the padding around the value are trimmed.
    QCOMPARE(store->GetInt(u"Settings"_s, u"Spaced"_s, 0), -7);
    // The 0x prefix is accepted: 0x1F reads as 31.
    QCOMPARE(store->GetInt(u"Settings"_s, u"Hex"_s, 0), 31);
    // A non-numeric value yields the default 9.
    QCOMPARE(store->GetInt(u"Settings"_s, u"Word"_s, 9), 9);
    // An unquoted comma must not lose the value.
    QCOMPARE(store->GetString(u"Settings"_s, u"Masks"_s), u"*.txt, *.doc"_s);
    // The raw UTF-8 bytes in the file must come back as the same non-ASCII path.
    QCOMPARE(store->GetString(u"Settings"_s, u"Folder"_s), u"/home/山田/src"_s);
    QCOMPARE(store->GetString(u"Sheet1"_s, u"Label"_s), u"Backup"_s);
    QCOMPARE(store->GetInt(u"General"_s, u"Top"_s, 0), 5);

    // Sorted because Sections() promises no order; the exact list also shows that no extra section
    // appears for the blank line.
    QStringList sections = store->Sections();
    sections.sort();
    QCOMPARE(sections, (QStringList{u"General"_s, u"Settings"_s, u"Sheet1"_s}));

    // The removal takes effect in memory without a Sync, and the next check shows other sections
    // keep their values.
    store->RemoveSection(u"General"_s);
    QVERIFY(!store->Contains(u"General"_s, u"Top"_s));
    QCOMPARE(store->GetInt(u"Settings"_s, u"Num"_s, 0), 42);
}

void tst_ProfileStore::userStoreLocation()
{
    // The settings folder, the program's own files and the user store all share this base under
    // XDG_CONFIG_HOME.
    const QString folder = m_config.path() + u"/k.velt"_s;
    QCOMPARE(GetSettingsFolder(), folder);
    QCOMPARE(GetProgramFilePath(u"ferrow.ini"_s), folder + u"/ferrow.ini"_s);
    {
        auto store = CSettingsProfileStore::OpenUserStore();
        QCOMPARE(store->FileName(), folder + u"/Ferrow.conf"_s);
        store->WriteString(u"Settings"_s, u"Folder"_s, u"/picked"_s);
        QVERIFY(store->Sync());
    }
    QFile conf(folder + u"/Ferrow.conf"_s);
    QVERIFY(conf.open(QIODevice::ReadOnly));
    // Checks the raw bytes, so the value must be stored in plain key=value form, unquoted.
    QVERIFY(conf.readAll().contains("Folder=/picked"));

    // Only the user's own file counts, not an organisation-wide one beside it.
    QFile orgWide(m_config.path() + u"/k.velt.conf"_s);
    QVERIFY(orgWide.open(QIODevice::WriteOnly));
    orgWide.write("[Settings]\nShared=1\n");
    orgWide.close();
    // k.velt.conf sits directly in the config root, where QSettings would look for an
    // organisation-wide file.
    QVERIFY(!CSettingsProfileStore::OpenUserStore()->Contains(u"Settings"_s, u"Shared"_s));

    // The program's own files follow XDG_CONFIG_HOME whenever it is read.
    QTemporaryDir other;
    QVERIFY(other.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(other.path()));
    const QString moved = GetProgramFilePath(u"ferrowlog.txt"_s);
    // Restored before the comparison because a failing QCOMPARE returns at once and would leave
    // the variable pointing at a folder that is about to be deleted.
    qputenv("XDG_CONFIG_HOME", saved);
    QCOMPARE(moved, other.path() + u"/k.velt/ferrowlog.txt"_s);
}

void tst_ProfileStore::removeSectionAndValue_data()
{
    // Same two backend rows as roundTrip.
    roundTrip_data();
}

void tst_ProfileStore::removeSectionAndValue()
{
    QFETCH(QString, backend);
    {
        auto store = Open(backend);
        store->WriteInt(u"Sheet1"_s, u"Operation"_s, 1);
        store->WriteString(u"Sheet1"_s, u"Source"_s, u"/a"_s);
        store->WriteInt(u"Sheet2"_s, u"Operation"_s, 2);
        store->WriteInt(u"Sheet2"_s, u"Flags"_s, 3);
        // Both removals act on values that were never synced, so the unsynced writes must be
        // undone as well.
        store->RemoveSection(u"Sheet1"_s);
        store->RemoveValue(u"Sheet2"_s, u"Flags"_s);
        // The removal shows in the same object before Sync.
        QVERIFY(!store->Sections().contains(u"Sheet1"_s));
        QVERIFY(store->Sync());
    }
    auto store = Open(backend);
    // After reopening, the removals must have reached the file.
    QVERIFY(!store->Sections().contains(u"Sheet1"_s));
    QVERIFY(!store->Contains(u"Sheet1"_s, u"Source"_s));
    QVERIFY(!store->Contains(u"Sheet2"_s, u"Flags"_s));
    QCOMPARE(store->GetInt(u"Sheet2"_s, u"Operation"_s, 0), 2);
}

void tst_ProfileStore::slashesInNames()
{
    // Ini backend only.
    auto store = Open(u"ini"_s);
    // Key names holding '/' and '\', which QSettings itself treats as separators.
    store->WriteString(u"Odd"_s, u"a/b"_s, u"slash"_s);
    store->WriteString(u"Odd"_s, u"a\\b"_s, u"backslash"_s);
    store->WriteString(u"Odd/Sub"_s, u"c"_s, u"nested"_s);
    QVERIFY(store->Sync());
    QCOMPARE(store->GetString(u"Odd"_s, u"a/b"_s), u"slash"_s);
    // A section named with a slash still stores and reads its own keys.
    QCOMPARE(store->GetString(u"Odd/Sub"_s, u"c"_s), u"nested"_s);
    store->RemoveSection(u"Odd"_s);
    // Removing Odd also removes Odd/Sub, so a slash in a section name acts as a nesting level
    // below it.
    QVERIFY(!store->Contains(u"Odd/Sub"_s, u"c"_s));
}

void tst_ProfileStore::syncFailure()
{
    // A regular file where the folder should be: the write must fail even for root.
    TestTree tree({u"blocker=not a folder"_s});
    // TestTree makes "blocker" a regular file whose content is "not a folder".
    QVERIFY(tree.IsValid());
    auto store = CSettingsProfileStore::OpenIniFile(tree.Path(u"blocker/ferrow.ini"_s));
    store->WriteInt(u"Settings"_s, u"Num"_s, 1);
    // The failure must surface as false from Sync itself.
    QVERIFY(!store->Sync());
}

void tst_ProfileStore::refusesStoreThatIsNoFile_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("kind"); // a TestTree line ending: "|" fifo, "/" folder

    // Both backends are tried against both kinds of non-file.
    QTest::newRow("user store, fifo") << u"user"_s << u"|"_s;
    QTest::newRow("user store, folder") << u"user"_s << u"/"_s;
    QTest::newRow("ini file, fifo") << u"ini"_s << u"|"_s;
    QTest::newRow("ini file, folder") << u"ini"_s << u"/"_s;
}

// A fifo in the store's place once hung the program: such a store is refused without being
// opened, and stays what it was.
void tst_ProfileStore::refusesStoreThatIsNoFile()
{
    QFETCH(QString, backend);
    QFETCH(QString, kind);

    TestTree tree;
    // For the user rows this is the real user store under m_config, so the content earlier
    // functions wrote there is removed first.
    const QString path = backend == u"user"_s ? m_config.path() + u"/k.velt/Ferrow.conf"_s
                                               : tree.Path(u"ferrow.ini"_s);
    QFile::remove(path);
    // The parent folder must exist before mkdir or mkfifo can create the node.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (kind == u"/")
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);

    // Opened on another thread, because opening a fifo blocks until a writer appears; a timeout
    // then reports the hang instead of freezing the test.
    auto opening = std::async(std::launch::async, [&] {
        return backend == u"user"_s ? CSettingsProfileStore::OpenUserStore()
                                    : CSettingsProfileStore::OpenIniFile(path);
    });
    // Ten seconds is far more than a refused store needs.
    if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Give the blocked reader a writer and an end, so the test can go on to fail.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        ::close(fd);
        // Waits for the thread before QFAIL returns, because the lambda holds references to this
        // function's locals.
        opening.wait();
        QFAIL("opening the store blocked");
    }
    std::unique_ptr<CSettingsProfileStore> store = opening.get();
    const QFileInfo info(path);
    // Recorded before cleanup. A folder must still be a folder, and a fifo must still exist as
    // something other than a file or folder, so the store did not replace it with a regular file.
    const bool unchanged = kind == u"/" ? info.isDir() : (info.exists() && !info.isFile() && !info.isDir());
    // Cleanup runs before the verifies, since a failing QVERIFY returns early and a leftover fifo
    // or folder at the user store path would break later tests.
    if (kind == u"/")
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    // A null store is how opening refuses.
    QVERIFY(!store);
    QVERIFY(unchanged);
}

void tst_ProfileStore::unchangedStoreIsNotWritten_data()
{
    // Picks Sync or SyncUnforced for the second pass.
    QTest::addColumn<bool>("unforced");
    QTest::newRow("Sync") << false;
    QTest::newRow("SyncUnforced") << true;
}

// Writing the values the store already holds leaves the file alone: no new inode, no new
// modification time (and so nothing for fdatasync to wait for).
void tst_ProfileStore::unchangedStoreIsNotWritten()
{
    QFETCH(bool, unforced);
    TestTree tree;
    const QString path = tree.Path(u"ferrow.ini"_s);
    // Two bytes including a NUL, so the length is given explicitly.
    const QByteArray binary("\x00\xff", 2);
    {
        auto store = CSettingsProfileStore::OpenIniFile(path);
        store->WriteInt(u"Settings"_s, u"Num"_s, 42);
        store->WriteString(u"Sheet1"_s, u"Report"_s, u"17 Dec 2026 07:41  Update 3 file(s), 1KB"_s);
        store->WriteBinary(u"Sheet1"_s, u"Blob"_s, binary);
        QVERIFY(store->Sync());
    }
    // Inode and modification time of the first write, used to compare against the second pass.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    // A fresh store reads the file, then receives exactly the values it already holds.
    auto store = CSettingsProfileStore::OpenIniFile(path);
    store->WriteInt(u"Settings"_s, u"Num"_s, 42);
    store->WriteString(u"Sheet1"_s, u"Report"_s, u"17 Dec 2026 07:41  Update 3 file(s), 1KB"_s);
    store->WriteBinary(u"Sheet1"_s, u"Blob"_s, binary);
    // Removing a value or a section that does not exist must not count as a change either.
    store->RemoveValue(u"Sheet1"_s, u"Missing"_s);
    store->RemoveSection(u"NoSuchSection"_s);
    QVERIFY(unforced ? store->SyncUnforced() : store->Sync());
    // Destroying the store before the second stat also catches a write done on destruction.
    store.reset();

    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    // The same inode shows the file was not replaced, for example by writing a new file and
    // renaming it over this one.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // No lock file may be left behind, even when nothing was written.
    QVERIFY(!QFile::exists(path + u".write.lock"_s));
}

void tst_ProfileStore::unforcedWriteChangesOnlyItsLines_data()
{
    QTest::addColumn<QString>("report");
    QTest::newRow("plain") << u"done"_s;
    QTest::newRow("spaces and comma") << u"17 Dec 2026 07:41  Update 3 file(s), 1KB"_s;
    QTest::newRow("semicolon, equals, hash") << u"a;b=c #d"_s;
    QTest::newRow("quotes and backslashes") << u"\"x\" \\\\server\\share\\"_s;
    QTest::newRow("padded") << u"  padded  "_s;
    QTest::newRow("line breaks and tab") << u"one\ntwo\r\tthree"_s;
    QTest::newRow("at sign") << u"@ByteArray(text)"_s;
    // A null string is also a value the run must write and read back.
    QTest::newRow("empty") << QString();
    // Includes a character outside the BMP, stored in a QString as a surrogate pair.
    QTest::newRow("Japanese and beyond the BMP") << u"2026/12/17 7:41  更新 3 個のファイル \U0001F600"_s;
    // Written through QSettings instead, and still landing.
    QTest::newRow("control character") << u"bell\a"_s;
}

// A run record written without fdatasync: the record lands, QSettings reads every value as
// before, and the lines the run did not change keep their bytes and order (QSettings itself
// would have rewritten and sorted them).
void tst_ProfileStore::unforcedWriteChangesOnlyItsLines()
{
    QFETCH(QString, report);
    TestTree tree;
    const QString path = tree.Path(u"ferrow.ini"_s);
    // The original has a comment line, blank lines, a quoted value and unsorted sections, none of
    // which a rewrite by QSettings would keep.
    const QByteArray original = "; kept as written\n"
                                "[Settings]\n"
                                "SheetCount=1\n"
                                "Masks=*.txt, *.doc\n"
                                "\n"
                                "[Sheet1]\n"
                                "Label=Backup\n"
                                "Report=old\n"
                                "SrcPath=\"/home/\xe5\xb1\xb1 \xe7\x94\xb0/src\"\n"
                                "\n"
                                "[Sheet2]\n"
                                "Label=Other\n";
    tree.MakeFile(u"ferrow.ini"_s, original);
    // Backdated so the QSettings reader below sees the rewrite as a change to the file.
    MakeOld(tree, u"ferrow.ini"_s);
    // Mode 0640 is checked again after the write, so rewriting must keep the file's permissions.
    tree.SetMode(u"ferrow.ini"_s, 0640);

    auto store = CSettingsProfileStore::OpenIniFile(path);
    // Changes a line that already exists, adds a key to an existing section and adds a new
    // section.
    store->WriteString(u"Sheet1"_s, u"Report"_s, report);
    store->WriteInt(u"Sheet1"_s, u"DateLow"_s, -5);
    store->WriteInt(u"Sheet3"_s, u"DateHigh"_s, 31297018);
    QVERIFY(store->SyncUnforced());
    // The same object must return its own write after SyncUnforced.
    QCOMPARE(store->GetString(u"Sheet1"_s, u"Report"_s), report);
    // Released before QSettings reads the file.
    store.reset();

    QSettings read(path, QSettings::IniFormat);
    QCOMPARE(read.value(u"Sheet1/Report"_s).toString(), report);
    QCOMPARE(read.value(u"Sheet1/DateLow"_s).toInt(), -5);
    QCOMPARE(read.value(u"Sheet3/DateHigh"_s).toInt(), 31297018);
    QCOMPARE(read.value(u"Settings/SheetCount"_s).toInt(), 1);
    // QSettings splits the unquoted comma into a list of two.
    QCOMPARE(read.value(u"Settings/Masks"_s).toStringList(), (QStringList{u"*.txt"_s, u"*.doc"_s}));
    QCOMPARE(read.value(u"Sheet1/Label"_s).toString(), u"Backup"_s);
    // The quotes keep the inner space, and QSettings drops them on read.
    QCOMPARE(read.value(u"Sheet1/SrcPath"_s).toString(), u"/home/山 田/src"_s);
    QCOMPARE(read.value(u"Sheet2/Label"_s).toString(), u"Other"_s);
    // Eight keys: SheetCount and Masks, then Label, Report, SrcPath and DateLow in Sheet1, Label
    // in Sheet2, and DateHigh in Sheet3; the comment line adds none.
    QCOMPARE(read.allKeys().size(), 8);
    QCOMPARE(tree.Mode(u"ferrow.ini"_s), 0640u);
    // That row goes through QSettings, which rewrites the whole file, so only the other rows keep
    // every byte before the first line that changed.
    if (QTest::currentDataTag() != QByteArray("control character"))
        QVERIFY(tree.Read(u"ferrow.ini"_s).startsWith(original.left(original.indexOf("Report="))));
}

// The write lock excludes QLockFile users of the same file both ways, and a lock its writer
// left behind when it died does not keep the store from being written.
void tst_ProfileStore::writeLockIsSharedWithQLockFile()
{
    TestTree tree;
    const QString path = tree.Path(u"ferrow.ini"_s);
    const QString lockPath = path + u".write.lock"_s;
    tree.MakeFile(u"ferrow.ini"_s, "[Settings]\nNum=1\n");
    MakeOld(tree, u"ferrow.ini"_s);
    auto store = CSettingsProfileStore::OpenIniFile(path);
    // The lock is taken at the path QLockFile would use for this file.
    QVERIFY(store->LockWrites());
    QLockFile other(lockPath);
    // A QLockFile on the same path fails at once while the store holds it.
    QVERIFY(!other.tryLock(0));
    // Unlocking removes the lock file rather than leaving an empty one.
    store->UnlockWrites();
    QVERIFY(!QFile::exists(lockPath));

    // Left by a process that is gone (a pid above the kernel's limit is nobody's).
    tree.MakeFile(u"ferrow.ini.write.lock"_s, "4194305\nferrow\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    // The lock file written just above carries this machine's host name, because QLockFile cannot
    // judge a lock from another host stale by its pid.
    store->WriteInt(u"Settings"_s, u"Num"_s, 7);
    // SyncUnforced must take over the stale lock instead of failing.
    QVERIFY(store->SyncUnforced());
    // A new store reads 7, so the write really reached the file.
    QCOMPARE(CSettingsProfileStore::OpenIniFile(path)->GetInt(u"Settings"_s, u"Num"_s, 0), 7);
    // The stale lock is gone afterwards as well.
    QVERIFY(!QFile::exists(lockPath));
}

REGISTER_TEST(tst_ProfileStore)
#include "tst_ProfileStore.moc"
