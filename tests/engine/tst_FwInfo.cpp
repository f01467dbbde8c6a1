// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileTime.h"
#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwInfoCtrl.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using RawIni = QMap<QString, QMap<QString, QString>>;

// The store's file as plain text, read without QSettings: section -> name -> value as written.
RawIni ReadRawIni(const QString &path)
{
    RawIni ini;
    QFile file(path);
    // A file that cannot be opened, as when nothing was saved, gives an empty map.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ini;
    QString section;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // A "[name]" line starts a section. A "key=value" line with a nonempty key goes under the
        // current section, both sides trimmed. Other lines are skipped.
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2);
        else if (const qsizetype eq = line.indexOf(u'='); eq > 0)
            ini[section][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return ini;
}

// Every stored field of a sheet, readable in a failed comparison.
QStringList Fields(const CFwInfo &sheet)
{
    // Options, dates and size modes are shown in hex, so a failed comparison points at the field
    // that differs.
    return {sheet.m_strLabel, sheet.m_strSrcPath, sheet.m_strDstPath, sheet.m_strInclude,
            sheet.m_strExclude, QString::number(sheet.m_nOpMode), QString::number(sheet.m_nOptions, 16),
            sheet.m_strReport, QString::number(sheet.m_ftModifiedAfter, 16),
            QString::number(sheet.m_nBySize), QString::number(sheet.m_nBySizeMode, 16)};
}

CFwInfo FullSheet()
{
    // Every field is set away from its default, for the save and load round trip.
    CFwInfo sheet;
    sheet.m_strLabel = u"Daily"_s;
    sheet.m_strSrcPath = u"/home/user/src"_s;
    sheet.m_strDstPath = u"/mnt/backup"_s;
    sheet.m_strInclude = u"*.cpp *.h"_s;
    sheet.m_strExclude = u"*.o"_s;
    sheet.m_nOpMode = OP_SYNC;
    sheet.m_nOptions = OPT_INCLUDE | OPT_SUBDIRS | OPT_BACKUP;
    sheet.m_strReport = u"last run"_s;
    // Both halves have their top bit set: they must survive as 32-bit int bit patterns.
    sheet.m_ftModifiedAfter = 0x89ABCDEFFEDCBA98ULL;
    sheet.m_nBySize = 100;
    sheet.m_nBySizeMode = BYSIZE_EQUAL | BYSIZE_KB;
    return sheet;
}

CFwInfoCtrl ControlWithSheets(int count)
{
    // Sheets labeled S1 to Sn, otherwise at their defaults, so tests can follow sheets by label.
    CFwInfoCtrl ctrl;
    for (int i = 0; i < count; ++i) {
        CFwInfo sheet;
        sheet.m_strLabel = u"S%1"_s.arg(i + 1);
        ctrl.m_aSheets.append(sheet);
    }
    return ctrl;
}

} // namespace

class tst_FwInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void opNameAndTitle_data();
    void opNameAndTitle();
    void formatDateTime_data();
    void formatDateTime();
    void lastReportShape();
    void runTimeIsUtcFileTime();

    void layoutWrittenExactly_data();
    void layoutWrittenExactly();
    void emptyStoreLoadsNothing();
    void missingValuesTakeDefaults();
    void outOfRangeValues_data();
    void outOfRangeValues();
    void removeSheet_data();
    void removeSheet();
    void defaultSheetAndBackupCount();
    void unchangedSheetsSaveOnlyRunRecords();
    void fewerSheetsLeaveOldSections();
    void editedCountsReadOnlyWhatIsStored();

private:
    std::unique_ptr<CSettingsProfileStore> Open(const QString &backend) const;
    QString IniPath() const { return m_files.path() + u"/ferrow.ini"_s; }
    QString UserStorePath() const { return m_config.path() + u"/k.velt/Ferrow.conf"_s; }

    // m_config holds the user store and m_files holds the ini file, both removed with the test
    // object.
    QTemporaryDir m_config;
    QTemporaryDir m_files;
    QByteArray m_savedConfigHome;
};

void tst_FwInfo::initTestCase()
{
    QVERIFY(m_config.isValid());
    QVERIFY(m_files.isValid());
    m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    // The user store is looked for under XDG_CONFIG_HOME, which is pointed at the temporary folder
    // for the whole test case. The old value is kept so it can be restored.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // QSettings keeps the folder it saw first in this process; point it here explicitly.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    // Checks that the user store now resolves into the temporary folder, so no test touches the
    // real configuration.
    QCOMPARE(CSettingsProfileStore::OpenUserStore()->FileName(), UserStorePath());
}

void tst_FwInfo::cleanupTestCase()
{
    // With no saved value, the variable is removed and QSettings goes back to ~/.config. Otherwise
    // both get the saved folder again.
    if (m_savedConfigHome.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir::homePath() + u"/.config"_s);
    } else {
        qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QFile::decodeName(m_savedConfigHome));
    }
}

void tst_FwInfo::init()
{
    // Both store files are removed before each test function, so every test starts from empty
    // stores.
    QFile::remove(IniPath());
    QFile::remove(UserStorePath());
}

std::unique_ptr<CSettingsProfileStore> tst_FwInfo::Open(const QString &backend) const
{
    // "user" opens the user store, and any other name opens the ini file at IniPath().
    return backend == u"user"_s ? CSettingsProfileStore::OpenUserStore()
                                : CSettingsProfileStore::OpenIniFile(IniPath());
}

void tst_FwInfo::opNameAndTitle_data()
{
    QTest::addColumn<int>("opMode");
    QTest::addColumn<QString>("name");
    const char *names[] = {"Update", "Copy", "Sync", "Move", "Delete", "Gather", "Compare", "Find"};
    // One row per valid op mode, named after its operation.
    for (int op = 0; op < OP_COUNT; ++op)
        QTest::newRow(names[op]) << op << QString::fromLatin1(names[op]);
    // Op modes outside the range fall back to "Update".
    QTest::newRow("below the range") << -1 << u"Update"_s;
    QTest::newRow("above the range") << int(OP_COUNT) << u"Update"_s;
}

void tst_FwInfo::opNameAndTitle()
{
    QFETCH(int, opMode);
    QFETCH(QString, name);
    CFwInfo sheet;
    sheet.m_nOpMode = opMode;
    sheet.m_strLabel = u"週次 backup"_s;
    QCOMPARE(sheet.GetOpName(), name);
    // The title is the operation name, a space and the label, with non-ASCII labels kept.
    QCOMPARE(sheet.FormatTitle(), name + u" 週次 backup"_s);
}

void tst_FwInfo::formatDateTime_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("withSeconds");
    QTest::newRow("with seconds") << 0 << true;
    QTest::newRow("without seconds") << TIME_NOSECONDS << false;
}

void tst_FwInfo::formatDateTime()
{
    QFETCH(int, flags);
    QFETCH(bool, withSeconds);
    // 14:05:37 has minutes 05 and seconds 37, and each appears once in the text.
    const QDateTime at(QDate(2024, 3, 17), QTime(14, 5, 37));
    const QString text = FormatDateTime(at, flags);

    // The text must start with the date in the system locale's short form, then one space and the
    // time.
    const QString date = QLocale::system().toString(at.date(), QLocale::ShortFormat);
    QVERIFY2(text.startsWith(date + u' '), qPrintable(text));
    const QString time = text.mid(date.size() + 1);
    QVERIFY2(time.contains(u"05"_s), qPrintable(time));
    // Seconds follow the minutes whatever the locale's separators; without them no 37 is left.
    QCOMPARE(time.contains(QRegularExpression(u"05\\D+37"_s)), withSeconds);
    QCOMPARE(time.contains(u"37"_s), withSeconds);
}

void tst_FwInfo::lastReportShape()
{
    CFwInfo sheet;
    sheet.m_nOpMode = OP_COPY;
    // Both readings pass a null QDateTime around SetLastReport. The report's stamp must match one
    // of the two.
    const QString before = FormatDateTime(QDateTime(), TIME_NOSECONDS);
    sheet.SetLastReport(u"3 file(s), 12KB"_s);
    const QString after = FormatDateTime(QDateTime(), TIME_NOSECONDS);

    // SetLastReport marks the run record as changed, which decides what a later save writes.
    QVERIFY(sheet.m_bRunRecordChanged);
    // The minute may turn between the two readings.
    const QStringList expected{before + u"  Copy 3 file(s), 12KB"_s, after + u"  Copy 3 file(s), 12KB"_s};
    QVERIFY2(expected.contains(sheet.m_strReport), qPrintable(sheet.m_strReport));
    // The report is a date and time without seconds, two spaces, the operation name, one space and
    // the given text.
    QVERIFY(QRegularExpression(u"^\\S+ \\S.*\\S  Copy 3 file\\(s\\), 12KB$"_s).match(sheet.m_strReport).hasMatch());
}

void tst_FwInfo::runTimeIsUtcFileTime()
{
    CFwInfo sheet;
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    sheet.StampRunTime();
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    QVERIFY(sheet.m_bRunRecordChanged);
    // m_ftModifiedAfter counts 100 ns ticks. Dividing by 10^7 gives seconds since the FILETIME
    // epoch, and subtracting the epoch offset gives Unix seconds, which must lie between the two
    // readings.
    const qint64 seconds = qint64(sheet.m_ftModifiedAfter / 10000000ULL) - qint64(Platform::FILETIME_UNIX_EPOCH_SECONDS);
    QVERIFY2(seconds >= before && seconds <= after, qPrintable(QString::number(seconds)));
}

void tst_FwInfo::layoutWrittenExactly_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("ini file") << u"ini"_s;
    QTest::newRow("user store") << u"user"_s;
}

void tst_FwInfo::layoutWrittenExactly()
{
    QFETCH(QString, backend);
    // Both backends must write the same keys and values, checked from the raw text of their files.
    CFwInfoCtrl saved;
    saved.m_aSheets = {FullSheet(), CFwInfo()};
    saved.m_nActive = 1;
    saved.m_aPathHistory = {u"/a"_s, u"/b"_s};
    saved.m_aMaskHistory = {u"*.txt"_s};
    saved.m_bDirty = true;
    {
        // The store is synced and destroyed before its file is read back as raw text.
        auto store = Open(backend);
        saved.SaveSheets(*store);
        QVERIFY(store->Sync());
    }
    // SaveSheets clears m_bDirty.
    QVERIFY(!saved.m_bDirty);

    const RawIni raw = ReadRawIni(backend == u"user"_s ? UserStorePath() : IniPath());
    using Values = QMap<QString, QString>;
    // Sheet sections are numbered from 1, while the active index is stored 0-based.
    QCOMPARE(raw.value(u"Settings"_s), (Values{{u"SheetCount"_s, u"2"_s}, {u"SheetActive"_s, u"1"_s}}));
    // The 64-bit time is split into signed 32-bit words. The low word 0xFEDCBA98 is written as
    // -19088744 and the high word 0x89ABCDEF as -1985229329. Options 261 (0x105) and BySizeMode 17
    // (0x11) are written in decimal.
    QCOMPARE(raw.value(u"Sheet1"_s),
             (Values{{u"Label"_s, u"Daily"_s}, {u"SrcPath"_s, u"/home/user/src"_s},
                     {u"DstPath"_s, u"/mnt/backup"_s}, {u"Include"_s, u"*.cpp *.h"_s},
                     {u"Exclude"_s, u"*.o"_s}, {u"OpMode"_s, u"2"_s}, {u"Options"_s, u"261"_s},
                     {u"Report"_s, u"last run"_s}, {u"DateLow"_s, u"-19088744"_s},
                     {u"DateHigh"_s, u"-1985229329"_s}, {u"BySize"_s, u"100"_s},
                     {u"BySizeMode"_s, u"17"_s}}));
    // A default sheet is written in full, labeled "Untitled", with options 8, which is OPT_HIDDEN
    // as missingValuesTakeDefaults shows.
    QCOMPARE(raw.value(u"Sheet2"_s),
             (Values{{u"Label"_s, u"Untitled"_s}, {u"SrcPath"_s, QString()}, {u"DstPath"_s, QString()},
                     {u"Include"_s, QString()}, {u"Exclude"_s, QString()}, {u"OpMode"_s, u"0"_s},
                     {u"Options"_s, u"8"_s}, {u"Report"_s, QString()}, {u"DateLow"_s, u"0"_s},
                     {u"DateHigh"_s, u"0"_s}, {u"BySize"_s, u"0"_s}, {u"BySizeMode"_s, u"0"_s}}));
    // Each history writes its count and then entries numbered from 1. An empty FTP history still
    // writes FTPCount=0.
    QCOMPARE(raw.value(u"History"_s),
             (Values{{u"PathCount"_s, u"2"_s}, {u"Path1"_s, u"/a"_s}, {u"Path2"_s, u"/b"_s},
                     {u"MaskCount"_s, u"1"_s}, {u"Mask1"_s, u"*.txt"_s}, {u"FTPCount"_s, u"0"_s}}));

    CFwInfoCtrl loaded;
    // LoadSheets clears m_bDirty too.
    loaded.m_bDirty = true;
    QVERIFY(loaded.LoadSheets(*Open(backend)));
    QVERIFY(!loaded.m_bDirty);
    QCOMPARE(loaded.GetCount(), 2);
    QCOMPARE(loaded.m_nActive, 1);
    QCOMPARE(Fields(loaded.GetSheet(0)), Fields(saved.GetSheet(0)));
    QCOMPARE(Fields(loaded.GetSheet(1)), Fields(saved.GetSheet(1)));
    QCOMPARE(loaded.m_aPathHistory, saved.m_aPathHistory);
    QCOMPARE(loaded.m_aMaskHistory, saved.m_aMaskHistory);
    QVERIFY(loaded.m_aFtpHistory.isEmpty());
}

void tst_FwInfo::emptyStoreLoadsNothing()
{
    // Nothing sets SheetCount here, so LoadSheets returns false and leaves the histories unread.
    auto store = Open(u"ini"_s);
    // Histories without sheets are not read either.
    store->WriteInt(u"History"_s, u"PathCount"_s, 1);
    store->WriteString(u"History"_s, u"Path1"_s, u"/stale"_s);

    CFwInfoCtrl ctrl;
    QVERIFY(!ctrl.LoadSheets(*store));
    QCOMPARE(ctrl.GetCount(), 0);
    QVERIFY(ctrl.m_aPathHistory.isEmpty());
}

void tst_FwInfo::missingValuesTakeDefaults()
{
    auto store = Open(u"ini"_s);
    // Only the count and one source path are stored. Every other field must come back at its
    // default.
    store->WriteInt(u"Settings"_s, u"SheetCount"_s, 1);
    store->WriteString(u"Sheet1"_s, u"SrcPath"_s, u"/only/source"_s);

    CFwInfoCtrl ctrl;
    QVERIFY(ctrl.LoadSheets(*store));
    QCOMPARE(ctrl.GetCount(), 1);
    CFwInfo expected;
    expected.m_strLabel.clear(); // a stored sheet without a label is not "Untitled"
    expected.m_strSrcPath = u"/only/source"_s;
    QCOMPARE(Fields(ctrl.GetSheet(0)), Fields(expected));
    QCOMPARE(ctrl.GetSheet(0).m_nOptions, OPT_HIDDEN);
}

void tst_FwInfo::outOfRangeValues_data()
{
    QTest::addColumn<int>("sheetCount");
    QTest::addColumn<int>("storedActive");
    QTest::addColumn<int>("storedOpMode");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("opMode");
    // An active index outside 0 to count - 1 becomes 0, and an op mode outside the known range
    // becomes OP_UPDATE; the sheets still load. A negative count loads nothing.
    QTest::newRow("in range") << 3 << 2 << int(OP_FIND) << true << 2 << int(OP_FIND);
    QTest::newRow("active past the end") << 3 << 3 << int(OP_DELETE) << true << 0 << int(OP_DELETE);
    QTest::newRow("negative active") << 3 << -1 << 0 << true << 0 << 0;
    QTest::newRow("operation past Find") << 1 << 0 << 8 << true << 0 << int(OP_UPDATE);
    QTest::newRow("negative operation") << 1 << 0 << -4 << true << 0 << int(OP_UPDATE);
    QTest::newRow("negative count") << -2 << 0 << 0 << false << 0 << 0;
}

void tst_FwInfo::outOfRangeValues()
{
    QFETCH(int, sheetCount);
    QFETCH(int, storedActive);
    QFETCH(int, storedOpMode);
    QFETCH(bool, loads);
    QFETCH(int, active);
    QFETCH(int, opMode);
    auto store = Open(u"ini"_s);
    store->WriteInt(u"Settings"_s, u"SheetCount"_s, sheetCount);
    store->WriteInt(u"Settings"_s, u"SheetActive"_s, storedActive);
    store->WriteInt(u"Sheet1"_s, u"OpMode"_s, storedOpMode);
    // Every declared sheet has its section, as the program writes them.
    for (int i = 2; i <= sheetCount; ++i)
        store->WriteString(u"Sheet"_s + QString::number(i), u"Label"_s, QString());

    CFwInfoCtrl ctrl;
    QCOMPARE(ctrl.LoadSheets(*store), loads);
    QCOMPARE(ctrl.GetCount(), loads ? sheetCount : 0);
    QCOMPARE(ctrl.m_nActive, active);
    if (loads)
        QCOMPARE(ctrl.GetSheet(0).m_nOpMode, opMode);
}

void tst_FwInfo::removeSheet_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("activeAfter");
    // The first sheet and indices outside the list are refused. Removing the active last sheet
    // makes the one before it active. Removing a sheet below the active one shifts the active
    // index down by one, and removing one above leaves it as it is.
    QTest::newRow("last sheet while active") << 3 << 2 << 2 << true << QStringList{u"S1"_s, u"S2"_s} << 1;
    QTest::newRow("middle sheet") << 3 << 2 << 1 << true << QStringList{u"S1"_s, u"S3"_s} << 1;
    QTest::newRow("other sheet active") << 3 << 0 << 2 << true << QStringList{u"S1"_s, u"S2"_s} << 0;
    QTest::newRow("first sheet") << 3 << 0 << 0 << false << QStringList{u"S1"_s, u"S2"_s, u"S3"_s} << 0;
    QTest::newRow("past the end") << 3 << 1 << 3 << false << QStringList{u"S1"_s, u"S2"_s, u"S3"_s} << 1;
    QTest::newRow("negative") << 2 << 1 << -1 << false << QStringList{u"S1"_s, u"S2"_s} << 1;
}

void tst_FwInfo::removeSheet()
{
    QFETCH(int, count);
    QFETCH(int, active);
    QFETCH(int, index);
    QFETCH(bool, removed);
    QFETCH(QStringList, labels);
    QFETCH(int, activeAfter);
    CFwInfoCtrl ctrl = ControlWithSheets(count);
    ctrl.m_nActive = active;

    QCOMPARE(ctrl.RemoveSheet(index), removed);
    QStringList left;
    for (const CFwInfo &sheet : std::as_const(ctrl.m_aSheets))
        left.append(sheet.m_strLabel);
    QCOMPARE(left, labels);
    QCOMPARE(ctrl.m_nActive, activeAfter);
    // m_bDirty is set only when a sheet was actually removed.
    QCOMPARE(ctrl.m_bDirty, removed);
}

void tst_FwInfo::defaultSheetAndBackupCount()
{
    CFwInfoCtrl ctrl = ControlWithSheets(3);
    ctrl.m_nActive = 2;
    ctrl.m_aSheets[0].m_nOptions |= OPT_BACKUP;
    ctrl.m_aSheets[2].m_nOptions |= OPT_BACKUP;

    // AddDefaultSheet puts a default sheet at the front, makes it active and marks the list dirty.
    // The old sheets shift up by one.
    ctrl.AddDefaultSheet();
    QCOMPARE(ctrl.GetCount(), 4);
    QCOMPARE(ctrl.m_nActive, 0);
    QVERIFY(ctrl.m_bDirty);
    QCOMPARE(Fields(ctrl.GetSheet(0)), Fields(CFwInfo()));
    QCOMPARE(ctrl.GetSheet(1).m_strLabel, u"S1"_s);

    // After the shift, the backup sheets are at indices 1 and 3. The argument is an index left out
    // of the count: -1 leaves none out (2), 1 leaves one out (1), and 2 is not a backup sheet (2).
    QCOMPARE(ctrl.CountBackupSheets(-1), 2);
    QCOMPARE(ctrl.CountBackupSheets(1), 1);
    QCOMPARE(ctrl.CountBackupSheets(2), 2);
}

void tst_FwInfo::unchangedSheetsSaveOnlyRunRecords()
{
    auto store = Open(u"ini"_s);
    CFwInfoCtrl ctrl = ControlWithSheets(3);
    // Marked dirty so the first save writes every section. The load that follows clears the flag
    // again.
    ctrl.m_bDirty = true;
    ctrl.SaveSheets(*store);
    QVERIFY(ctrl.LoadSheets(*store));

    // Edited behind the collection's back: a run-record save must leave these alone.
    store->WriteString(u"Sheet2"_s, u"Label"_s, u"edited"_s);
    store->WriteInt(u"Sheet2"_s, u"Options"_s, 0);
    store->WriteString(u"Sheet1"_s, u"Report"_s, u"sheet 1 report"_s);
    store->WriteInt(u"Settings"_s, u"SheetCount"_s, 7);

    CFwInfo &ran = ctrl.GetSheet(1);
    ran.SetLastReport(u"1 file(s), 4KB"_s);
    // 0x00000001FFFFFFFF splits into a low word of all ones, stored as -1, and a high word of 1.
    ran.m_ftModifiedAfter = 0x00000001FFFFFFFFULL;
    // With m_bDirty clear, this save writes only the report and date words of sheets whose run
    // record changed. Index 1 is section Sheet2.
    ctrl.SaveSheets(*store);

    QCOMPARE(store->GetString(u"Sheet2"_s, u"Report"_s), ran.m_strReport);
    QCOMPARE(store->GetInt(u"Sheet2"_s, u"DateLow"_s, 0), -1);
    QCOMPARE(store->GetInt(u"Sheet2"_s, u"DateHigh"_s, 0), 1);
    QCOMPARE(store->GetString(u"Sheet2"_s, u"Label"_s), u"edited"_s);
    QCOMPARE(store->GetInt(u"Sheet2"_s, u"Options"_s, -1), 0);
    QCOMPARE(store->GetString(u"Sheet1"_s, u"Report"_s), u"sheet 1 report"_s);
    QCOMPARE(store->GetInt(u"Settings"_s, u"SheetCount"_s, 0), 7);
    // The save clears the sheet's run-record flag.
    QVERIFY(!ran.m_bRunRecordChanged);

    // Written once: a second save has nothing left to write.
    store->WriteString(u"Sheet2"_s, u"Report"_s, u"edited again"_s);
    // SaveRunResults writes only changed run records, and none is left, so the hand edit stays.
    ctrl.SaveRunResults(*store);
    QCOMPARE(store->GetString(u"Sheet2"_s, u"Report"_s), u"edited again"_s);
}

void tst_FwInfo::fewerSheetsLeaveOldSections()
{
    auto store = Open(u"ini"_s);
    CFwInfoCtrl ctrl = ControlWithSheets(5);
    ctrl.m_bDirty = true;
    // The first save writes five sections. After the last two are removed, the second save writes
    // SheetCount=3 but keeps Sheet4 and Sheet5 in the store.
    ctrl.SaveSheets(*store);
    QVERIFY(ctrl.RemoveSheet(4));
    QVERIFY(ctrl.RemoveSheet(3));
    ctrl.SaveSheets(*store);

    QCOMPARE(store->GetInt(u"Settings"_s, u"SheetCount"_s, 0), 3);
    QCOMPARE(store->GetString(u"Sheet4"_s, u"Label"_s), u"S4"_s);
    QCOMPARE(store->GetString(u"Sheet5"_s, u"Label"_s), u"S5"_s);

    CFwInfoCtrl loaded;
    // Loading reads only as many sections as SheetCount gives, so the leftover sections are never
    // read.
    QVERIFY(loaded.LoadSheets(*store));
    QCOMPARE(loaded.GetCount(), 3);
    QCOMPARE(loaded.GetSheet(2).m_strLabel, u"S3"_s);
}

// Counts edited by hand once made the program allocate until it was killed: the reading takes
// only the sheets and entries the file holds, and at once.
void tst_FwInfo::editedCountsReadOnlyWhatIsStored()
{
    QFile file(UserStorePath());
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Every count is INT_MAX and Sheet3 is missing. The histories have gaps and an FTP entry past
    // FTPCount.
    file.write("[Settings]\nSheetCount=2147483647\nSheetActive=1\n"
               "[Sheet1]\nLabel=One\n[Sheet2]\nLabel=Two\nOpMode=3\n"
               "[Sheet4]\nLabel=After a gap\n"
               "[History]\nPathCount=2147483647\nPath1=/a\nPath3=/c\nPath12=/l\n"
               "MaskCount=2147483647\nFTPCount=2\nFTP1=site\nFTP3=beyond the count\n");
    file.close();

    QElapsedTimer timer;
    timer.start();
    auto store = Open(u"user"_s);
    CFwInfoCtrl ctrl;
    QVERIFY(ctrl.LoadSheets(*store));
    // Loading must end within 5 s despite the counts.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));

    // A missing section ends the sheets: the store never has gaps of its own making.
    QCOMPARE(ctrl.GetCount(), 2);
    QCOMPARE(ctrl.GetSheet(0).m_strLabel, u"One"_s);
    QCOMPARE(ctrl.GetSheet(1).m_strLabel, u"Two"_s);
    // OpMode 3 is OP_MOVE, and SheetActive 1 is within the two loaded sheets.
    QCOMPARE(ctrl.GetSheet(1).m_nOpMode, int(OP_MOVE));
    QCOMPARE(ctrl.m_nActive, 1);
    // Path entries are read across gaps, unlike sheets: Path1, Path3 and Path12 all load although
    // Path2 is missing.
    QCOMPARE(ctrl.m_aPathHistory, (QStringList{u"/a"_s, u"/c"_s, u"/l"_s}));
    // No Mask entries exist, so the mask history is empty whatever its count says.
    QVERIFY(ctrl.m_aMaskHistory.isEmpty());
    // FTPCount=2 limits the FTP entries to indices 1 and 2, so FTP3 is dropped.
    QCOMPARE(ctrl.m_aFtpHistory, QStringList{u"site"_s});
}

REGISTER_TEST(tst_FwInfo)
#include "tst_FwInfo.moc"
