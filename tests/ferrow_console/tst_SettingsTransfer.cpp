// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ProfileStore.h"
#include "ferrow/app/SettingsTransfer.h"
#include "ferrow/engine/FwInfoCtrl.h"
#include "ferrow/engine/FwSettings.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every value off its default, so a value that is not carried shows.
CFwSettings SampleSettings()
{
    CFwSettings settings;
    settings.m_nOnTray = 1;
    settings.m_nBufferSize = 2048;
    settings.m_nBufferSizeFTP = 64;
    settings.m_nHideDlg = 1;
    settings.m_nShellBrowser = 1;
    settings.m_nHistoryCount = 32;
    // All five low compare bits are set, so a single bit lost in transfer shows.
    settings.m_nCompare = 0x1f;
    settings.m_nSchedule = 1;
    settings.m_nHour = 23;
    settings.m_nSaveLog = 1;
    // This value is above the signed 32-bit maximum, so it must survive the round trip as an
    // unsigned number.
    settings.m_nSaveLogHist = 0xfffffff0u;
    settings.m_nTabMulti = 1;
    settings.m_nRoundFileTime = 1;
    settings.m_nNoCalcTotal = 1;
    return settings;
}

CFwInfoCtrl SampleSheets()
{
    CFwInfoCtrl sheets;
    for (int i = 0; i < 3; ++i) {
        CFwInfo sheet;
        // A non-ASCII character in each label checks that text keeps its encoding through the ini
        // file.
        sheet.m_strLabel = u"Tab %1 ä"_s.arg(i);
        sheet.m_strSrcPath = u"/src/%1"_s.arg(i);
        sheet.m_strDstPath = u"/dst/%1"_s.arg(i);
        sheet.m_strInclude = u"*.txt;*.md"_s;
        // The exclude mask ends in a backslash, which the ini format must keep as it is.
        sheet.m_strExclude = u"tmp\\"_s;
        sheet.m_nOpMode = OP_SYNC + i;
        // The top bit is set in every sheet's options, and the low bits differ by index.
        sheet.m_nOptions = 0x80000001u + quint32(i);
        sheet.m_strReport = u"report %1"_s.arg(i);
        // A 64-bit file time whose high bits are set, so a value cut to 32 bits would read back
        // different.
        sheet.m_ftModifiedAfter = 0x01dc0000'00000000ull + quint64(i);
        sheet.m_nBySize = 100u + quint32(i);
        sheet.m_nBySizeMode = BYSIZE_MB + 2;
        sheets.m_aSheets.append(sheet);
    }
    // The active index points at the last of the three sheets.
    sheets.m_nActive = 2;
    sheets.m_aPathHistory = {u"/a"_s, u"/b"_s};
    sheets.m_aMaskHistory = {u"*.c"_s};
    sheets.m_aFtpHistory = {u"ftp://host/x"_s};
    return sheets;
}

// Compares each field that SampleSettings sets. m_bDirty is left out because the tests check it on
// its own.
void CompareSettings(const CFwSettings &actual, const CFwSettings &expected)
{
    QCOMPARE(actual.m_nOnTray, expected.m_nOnTray);
    QCOMPARE(actual.m_nBufferSize, expected.m_nBufferSize);
    QCOMPARE(actual.m_nBufferSizeFTP, expected.m_nBufferSizeFTP);
    QCOMPARE(actual.m_nHideDlg, expected.m_nHideDlg);
    QCOMPARE(actual.m_nShellBrowser, expected.m_nShellBrowser);
    QCOMPARE(actual.m_nHistoryCount, expected.m_nHistoryCount);
    QCOMPARE(actual.m_nCompare, expected.m_nCompare);
    QCOMPARE(actual.m_nSchedule, expected.m_nSchedule);
    QCOMPARE(actual.m_nHour, expected.m_nHour);
    QCOMPARE(actual.m_nSaveLog, expected.m_nSaveLog);
    QCOMPARE(actual.m_nSaveLogHist, expected.m_nSaveLogHist);
    QCOMPARE(actual.m_nTabMulti, expected.m_nTabMulti);
    QCOMPARE(actual.m_nRoundFileTime, expected.m_nRoundFileTime);
    QCOMPARE(actual.m_nNoCalcTotal, expected.m_nNoCalcTotal);
}

void CompareSheets(const CFwInfoCtrl &actual, const CFwInfoCtrl &expected)
{
    // QCOMPARE returns from the helper on a mismatch, so when the counts differ the loop never
    // calls GetSheet with an index the actual list lacks.
    QCOMPARE(actual.GetCount(), expected.GetCount());
    QCOMPARE(actual.m_nActive, expected.m_nActive);
    for (int i = 0; i < expected.GetCount(); ++i) {
        const CFwInfo &a = actual.GetSheet(i);
        const CFwInfo &e = expected.GetSheet(i);
        QCOMPARE(a.m_strLabel, e.m_strLabel);
        QCOMPARE(a.m_strSrcPath, e.m_strSrcPath);
        QCOMPARE(a.m_strDstPath, e.m_strDstPath);
        QCOMPARE(a.m_strInclude, e.m_strInclude);
        QCOMPARE(a.m_strExclude, e.m_strExclude);
        QCOMPARE(a.m_nOpMode, e.m_nOpMode);
        QCOMPARE(a.m_nOptions, e.m_nOptions);
        QCOMPARE(a.m_strReport, e.m_strReport);
        QCOMPARE(a.m_ftModifiedAfter, e.m_ftModifiedAfter);
        QCOMPARE(a.m_nBySize, e.m_nBySize);
        QCOMPARE(a.m_nBySizeMode, e.m_nBySizeMode);
    }
    // The histories are compared as whole lists, so both order and length count.
    QCOMPARE(actual.m_aPathHistory, expected.m_aPathHistory);
    QCOMPARE(actual.m_aMaskHistory, expected.m_aMaskHistory);
    QCOMPARE(actual.m_aFtpHistory, expected.m_aFtpHistory);
}

} // namespace

class tst_SettingsTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void exportThenImportOnAnotherMachine();
    void exportLeavesPendingChangesPending_data();
    void exportLeavesPendingChangesPending();
    void exportToUnwritableFileFails();
    void importWithoutSheetsChangesNothing_data();
    void importWithoutSheetsChangesNothing();

private:
    // Builds a path to the named file inside this test's temporary directory.
    QString Path(const QString &name) const { return m_dir->path() + u'/' + name; }
    // Replaced in init(), so every test function and data row starts with an empty directory.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_SettingsTransfer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A directory that could not be created fails the test here, before any file path is built on
    // it.
    QVERIFY(m_dir->isValid());
}

// Export, import into a fresh process state, then the close that saves to an empty user store:
// that store reads back the same settings, sheets and histories.
void tst_SettingsTransfer::exportThenImportOnAnotherMachine()
{
    const CFwSettings settings = SampleSettings();
    const CFwInfoCtrl sheets = SampleSheets();
    {
        // The inner scope ends before the raw read below, so this store is gone before the file is
        // read as text.
        auto file = CSettingsProfileStore::OpenIniFile(Path(u"ferrow.ini"_s));
        const STransferResult saved = ExportSettings(settings, sheets, *file);
        QVERIFY(saved.m_bSuccess);
        // The result carries both the resource id and its Japanese text, and is flagged as
        // information rather than an error.
        QCOMPARE(saved.m_nMessageId, int(IDS_INI_SAVED));
        QCOMPARE(saved.m_strMessage, u"環境設定をferrow.iniファイルへ保存しました。"_s);
        QVERIFY(saved.m_bInformation);
    }
    QFile raw(Path(u"ferrow.ini"_s));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    // Sections by key name and numbers as decimal text.
    for (const char *expected : {"[Settings]", "[Sheet1]", "[Sheet3]", "[History]", "BufferSize=2048", "Hour=23"})
        QVERIFY2(text.contains(expected), expected);

    CFwSettings imported;
    CFwInfoCtrl importedSheets;
    // The target starts with a default sheet, so after import the reread count of three shows that
    // the imported sheets replaced the list rather than being added to it.
    importedSheets.AddDefaultSheet();
    const auto file = CSettingsProfileStore::OpenIniFile(Path(u"ferrow.ini"_s));
    const STransferResult loaded = ImportSettings(imported, importedSheets, *file);
    QVERIFY(loaded.m_bSuccess);
    QCOMPARE(loaded.m_nMessageId, int(IDS_INI_LOADED));
    QCOMPARE(loaded.m_strMessage, u"環境設定をferrow.iniファイルから読込みました。"_s);
    QVERIFY(loaded.m_bInformation);
    // Import marks both objects dirty; that is what makes the later save into the user store write
    // them.
    QVERIFY(imported.m_bDirty);
    QVERIFY(importedSheets.m_bDirty);

    // A second, empty ini file stands for the user store of the other machine.
    auto userStore = CSettingsProfileStore::OpenIniFile(Path(u"user.conf"_s));
    imported.Save(*userStore);
    importedSheets.SaveSheets(*userStore);
    // Sync must succeed before the values are read back from the same store.
    QVERIFY(userStore->Sync());

    CFwSettings reread;
    // Each field is read from the user store and compared with the original sample, not with the
    // imported copy, so any value lost along the whole chain shows.
    reread.Load(*userStore);
    CompareSettings(reread, settings);
    CFwInfoCtrl rereadSheets;
    QVERIFY(rereadSheets.LoadSheets(*userStore));
    CompareSheets(rereadSheets, sheets);
}

void tst_SettingsTransfer::exportLeavesPendingChangesPending_data()
{
    // Both flag states are run, to show that export neither sets nor clears the dirty flags.
    QTest::addColumn<bool>("dirty");
    QTest::newRow("dirty") << true;
    QTest::newRow("clean") << false;
}

// Saving into the export file must not count as saving into the user store.
void tst_SettingsTransfer::exportLeavesPendingChangesPending()
{
    QFETCH(bool, dirty);
    CFwSettings settings = SampleSettings();
    settings.m_bDirty = dirty;
    CFwInfoCtrl sheets = SampleSheets();
    sheets.m_bDirty = dirty;
    auto file = CSettingsProfileStore::OpenIniFile(Path(u"ferrow.ini"_s));
    // Only success is checked here; the messages are covered in exportThenImportOnAnotherMachine.
    QVERIFY(ExportSettings(settings, sheets, *file).m_bSuccess);
    QCOMPARE(settings.m_bDirty, dirty);
    QCOMPARE(sheets.m_bDirty, dirty);
    // Clean records are still written whole.
    CFwSettings reread;
    // Reads back through the same store object the export wrote to.
    reread.Load(*file);
    CompareSettings(reread, settings);
}

void tst_SettingsTransfer::exportToUnwritableFileFails()
{
    // A plain file where the folder should be: nothing can be created below it.
    QFile blocker(Path(u"blocker"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The ini path lies below a regular file, so its folder can never be created and the export
    // must fail.
    auto file = CSettingsProfileStore::OpenIniFile(Path(u"blocker/ferrow.ini"_s));
    const STransferResult result = ExportSettings(SampleSettings(), SampleSheets(), *file);
    QVERIFY(!result.m_bSuccess);
    QCOMPARE(result.m_nMessageId, int(IDS_INI_NOT_SAVED));
    // Only the id is fixed; the message only has to be non-empty.
    QVERIFY(!result.m_strMessage.isEmpty());
}

void tst_SettingsTransfer::importWithoutSheetsChangesNothing_data()
{
    // The two rows are a file that is absent and a file that exists but holds no sheet section.
    QTest::addColumn<bool>("withSettings");
    QTest::newRow("missing file") << false;
    QTest::newRow("settings but no sheets") << true;
}

// A failed load keeps what is in memory, and what was pending stays pending.
void tst_SettingsTransfer::importWithoutSheetsChangesNothing()
{
    QFETCH(bool, withSettings);
    const QString path = Path(u"ferrow.ini"_s);
    if (withSettings) {
        auto file = CSettingsProfileStore::OpenIniFile(path);
        CFwSettings other;
        // A default CFwSettings marked dirty is saved, so the file gets a settings section but no
        // sheets.
        other.m_bDirty = true;
        other.Save(*file);
        QVERIFY(file->Sync());
    }
    // In memory, the settings are dirty and the sheets are as SampleSheets built them; both must
    // come out of the failed import unchanged.
    CFwSettings settings = SampleSettings();
    settings.m_bDirty = true;
    CFwInfoCtrl sheets = SampleSheets();

    const auto file = CSettingsProfileStore::OpenIniFile(path);
    const STransferResult result = ImportSettings(settings, sheets, *file);
    QVERIFY(!result.m_bSuccess);
    // Both rows give the same "not found" result: a file without sheets counts as missing, even
    // when it has settings.
    QCOMPARE(result.m_nMessageId, int(IDS_INI_NOT_FOUND));
    QCOMPARE(result.m_strMessage, u"ferrow.iniファイルが見つかりません。"_s);
    QVERIFY(!result.m_bInformation);
    CompareSettings(settings, SampleSettings());
    QVERIFY(settings.m_bDirty);
    CompareSheets(sheets, SampleSheets());
    // The failed import must not mark the sheets dirty either.
    QVERIFY(!sheets.m_bDirty);
}

REGISTER_TEST(tst_SettingsTransfer)
#include "tst_SettingsTransfer.moc"
