// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwSettings.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The record's values in their stored order.
QList<quint32> Values(const CFwSettings &s)
{
    // Values returns the fourteen numeric fields but not SyncGuard, so every comparison made
    // through it ignores that key; the order matches the default list checked in
    // emptyStoreGivesDefaults.
    return {s.m_nOnTray, s.m_nBufferSize, s.m_nBufferSizeFTP, s.m_nHideDlg, s.m_nShellBrowser,
            s.m_nHistoryCount, s.m_nCompare, s.m_nSchedule, s.m_nHour, s.m_nSaveLog,
            s.m_nSaveLogHist, s.m_nTabMulti, s.m_nRoundFileTime, s.m_nNoCalcTotal};
}

// These are the key names expected under the Settings group after a dirty save. The list has one
// more name than Values returns, SyncGuard, so that key must be written too, although no test
// reads its value back.
const QStringList VALUE_NAMES{
    u"OnTray"_s, u"BufferSize"_s, u"BufferSizeFTP"_s, u"HideDlg"_s, u"ShellBrowser"_s,
    u"HistoryCount"_s, u"Compare"_s, u"Schedule"_s, u"Hour"_s, u"SaveLog"_s,
    u"SaveLogHist"_s, u"TabMulti"_s, u"RoundFileTime"_s, u"NoCalcTotal"_s, u"SyncGuard"_s,
};

// These are the variables set in initTestCase, listed so that cleanupTestCase can unset each one.
// FW_TEST_MISSING is only ever unset, and homeFolder sets and removes FW_TEST_TILDE itself.
const char *const TEST_VARIABLES[] = {"FW_TEST_DIR", "FW_TEST_PCT", "FW_TEST_EMPTY", "FW_TEST_JA", "FW_TEST_LONG"};

} // namespace

class tst_FwSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void emptyStoreGivesDefaults();
    void savedOnlyWhenDirty();
    void expandEnvVars_data();
    void expandEnvVars();
    void homeFolder_data();
    void homeFolder();

private:
    // Every test uses this one path, so init deletes the file first and no test sees a store left
    // behind by an earlier one.
    QString IniPath() const { return m_files.path() + u"/ferrow.ini"_s; }

    QTemporaryDir m_files;
    ScriptedPrompt m_prompt;
};

void tst_FwSettings::initTestCase()
{
    QVERIFY(m_files.isValid());
    // FW_TEST_PCT holds a reference of its own, to show whether expansion runs once or repeats.
    // FW_TEST_EMPTY is defined but empty. FW_TEST_LONG checks that a value of 2000 characters
    // comes back whole.
    qputenv("FW_TEST_DIR", "data");
    qputenv("FW_TEST_PCT", "%FW_TEST_DIR%");
    qputenv("FW_TEST_EMPTY", "");
    qputenv("FW_TEST_JA", u"日本語"_s.toUtf8());
    qputenv("FW_TEST_LONG", QByteArray(2000, 'x'));
    // Unset this name so the undefined rows hold even when the surrounding environment happens to
    // define it.
    qunsetenv("FW_TEST_MISSING");
}

void tst_FwSettings::cleanupTestCase()
{
    for (const char *name : TEST_VARIABLES)
        qunsetenv(name);
}

void tst_FwSettings::init()
{
    QFile::remove(IniPath());
    // Clear the recorded calls before installing the handler, so the prompt count checked in a
    // test covers only that test.
    m_prompt.m_calls.clear();
    InstallPromptHandler(&m_prompt);
}

void tst_FwSettings::cleanup()
{
    // Remove the handler so prompts from later tests are not recorded here.
    InstallPromptHandler(nullptr);
}

void tst_FwSettings::emptyStoreGivesDefaults()
{
    auto store = CSettingsProfileStore::OpenIniFile(IniPath());
    CFwSettings settings;
    // Non-default values and a set dirty flag show that Load overwrites every field and clears the
    // flag instead of keeping what was there.
    settings.m_nBufferSize = 1;
    settings.m_nSaveLogHist = 99;
    settings.m_bDirty = true;

    settings.Load(*store);
    // The defaults in Values order are BufferSize 1024, BufferSizeFTP 32, HistoryCount 10, Compare
    // 12 and SaveLogHist 10, with every other field 0.
    QCOMPARE(Values(settings), (QList<quint32>{0, 1024, 32, 0, 0, 10, 12, 0, 0, 0, 10, 0, 0, 0}));
    QVERIFY(!settings.m_bDirty);

    // After Load the record is clean, so Save writes nothing. With no sections, Sync succeeds
    // without creating the file.
    settings.Save(*store);
    QVERIFY(store->Sections().isEmpty());
    QVERIFY(store->Sync());
    QVERIFY(!QFile::exists(IniPath()));
}

void tst_FwSettings::savedOnlyWhenDirty()
{
    CFwSettings settings;
    quint32 value = 100;
    // The fields get 100 to 113 in Values order, so each key holds a distinct value: HideDlg, the
    // fourth field, gets 103 and NoCalcTotal, the last, gets 113.
    for (quint32 *field : {&settings.m_nOnTray, &settings.m_nBufferSize, &settings.m_nBufferSizeFTP,
                           &settings.m_nHideDlg, &settings.m_nShellBrowser, &settings.m_nHistoryCount,
                           &settings.m_nCompare, &settings.m_nSchedule, &settings.m_nHour,
                           &settings.m_nSaveLog, &settings.m_nSaveLogHist, &settings.m_nTabMulti,
                           &settings.m_nRoundFileTime, &settings.m_nNoCalcTotal})
        *field = value++;
    settings.m_nCompare = 0x8000001F; // unsigned beyond the int range must come back whole
    {
        auto store = CSettingsProfileStore::OpenIniFile(IniPath());
        // A new record starts clean, so this first Save leaves the store empty.
        settings.Save(*store);
        QVERIFY(store->Sections().isEmpty());
        // Setting the flag makes the second Save write the keys and clear the flag again.
        settings.m_bDirty = true;
        settings.Save(*store);
        QVERIFY(!settings.m_bDirty);
        QVERIFY(store->Sync());
    }

    // Read the file directly with QSettings to check its layout on disk without the store: there
    // must be exactly one group, Settings.
    QSettings raw(IniPath(), QSettings::IniFormat);
    QCOMPARE(raw.childGroups(), QStringList{u"Settings"_s});
    raw.beginGroup(u"Settings"_s);
    QStringList written = raw.childKeys();
    QStringList expectedNames = VALUE_NAMES;
    // Sort both lists, because childKeys need not return the keys in the order of VALUE_NAMES.
    written.sort();
    expectedNames.sort();
    QCOMPARE(written, expectedNames);
    QCOMPARE(raw.value(u"HideDlg"_s).toString(), u"103"_s);
    QCOMPARE(raw.value(u"NoCalcTotal"_s).toString(), u"113"_s);

    CFwSettings loaded;
    // Reload through a new store. Comparing Values checks that each field survives the round trip,
    // including Compare at 0x8000001F.
    loaded.Load(*CSettingsProfileStore::OpenIniFile(IniPath()));
    QCOMPARE(Values(loaded), Values(settings));
}

void tst_FwSettings::expandEnvVars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("showErrors");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("missingName"); // the name message 40121 reports; empty: no message

    QTest::newRow("no reference") << u"/plain/path"_s << true << u"/plain/path"_s << QString();
    QTest::newRow("middle of a path") << u"/mnt/%FW_TEST_DIR%/sub"_s << true << u"/mnt/data/sub"_s << QString();
    QTest::newRow("two references") << u"%FW_TEST_DIR%-%FW_TEST_DIR%"_s << true << u"data-data"_s << QString();
    // A doubled percent sign becomes one literal sign, and a single sign with no closing partner
    // stays as written.
    QTest::newRow("doubled percent") << u"100%%/x"_s << true << u"100%/x"_s << QString();
    QTest::newRow("single percent stays") << u"50%/x"_s << true << u"50%/x"_s << QString();
    QTest::newRow("open percent after a reference") << u"%FW_TEST_DIR%/%tail"_s << true << u"data/%tail"_s << QString();
    // Pairs are read left to right: the first two signs collapse to one, and the third opens the
    // reference.
    QTest::newRow("doubled, then a reference") << u"%%%FW_TEST_DIR%"_s << true << u"%data"_s << QString();
    QTest::newRow("four percent signs") << u"%%%%"_s << true << u"%%"_s << QString();
    // Expansion is a single pass, so references inside a value are not expanded again.
    QTest::newRow("value holding a reference") << u"/%FW_TEST_PCT%/"_s << true << u"/%FW_TEST_DIR%/"_s << QString();
    QTest::newRow("Japanese value") << u"/%FW_TEST_JA%/"_s << true << u"/日本語/"_s << QString();
    QTest::newRow("long value whole") << u"%FW_TEST_LONG%!"_s << true << QString(2000, u'x') + u'!' << QString();
    // When a name is undefined or empty, the whole result becomes "%%" rather than a partly
    // expanded string, and one message names the variable.
    QTest::newRow("undefined") << u"/x/%FW_TEST_MISSING%/y"_s << true << u"%%"_s << u"FW_TEST_MISSING"_s;
    QTest::newRow("set to nothing") << u"%FW_TEST_EMPTY%"_s << true << u"%%"_s << u"FW_TEST_EMPTY"_s;
    // Only the first failing name is reported, with a single prompt, even though FW_TEST_EMPTY
    // also fails.
    QTest::newRow("undefined after a good one") << u"%FW_TEST_DIR%/%FW_TEST_MISSING%/%FW_TEST_EMPTY%"_s << true
                                               << u"%%"_s << u"FW_TEST_MISSING"_s;
    // With showErrors false the result is the same "%%", but no prompt appears.
    QTest::newRow("undefined, errors not shown") << u"%FW_TEST_MISSING%"_s << false << u"%%"_s << QString();
}

void tst_FwSettings::expandEnvVars()
{
    QFETCH(QString, text);
    QFETCH(bool, showErrors);
    QFETCH(QString, expected);
    QFETCH(QString, missingName);

    QCOMPARE(ExpandEnvVars(text, showErrors), expected);
    // A failing text must raise exactly one prompt, and a good text none.
    QCOMPARE(m_prompt.m_calls.size(), missingName.isEmpty() ? 0 : 1);
    if (!missingName.isEmpty()) {
        const ScriptedPrompt::Call &call = m_prompt.m_calls.constFirst();
        QVERIFY(call.messageBox);
        QCOMPARE(call.caption, u"Ferrow"_s);
        QCOMPARE(call.message, u"環境変数\"%1\"が見つかりません。"_s.arg(missingName));
    }
}

void tst_FwSettings::homeFolder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // HOME itself contains a reference. The expected text shows that it is inserted as is and not
    // expanded.
    QTest::newRow("alone") << u"~"_s << u"/home/t%FW_TEST_DIR%"_s;
    QTest::newRow("leading") << u"~/backup/x"_s << u"/home/t%FW_TEST_DIR%/backup/x"_s;
    QTest::newRow("then a reference") << u"~/%FW_TEST_DIR%"_s << u"/home/t%FW_TEST_DIR%/data"_s;
    // Only a bare "~" or a leading "~/" is replaced, so "~name" and a tilde in the middle are left
    // as written.
    QTest::newRow("another user's stays") << u"~nobody/x"_s << u"~nobody/x"_s;
    QTest::newRow("not leading") << u"/a/~/b"_s << u"/a/~/b"_s;
    // A tilde that comes from a variable's value is not treated as the home folder.
    QTest::newRow("from a variable stays") << u"%FW_TEST_TILDE%/x"_s << u"~/x"_s;
}

// A leading "~" is the home folder, as in a shell; the home folder's own text is not expanded.
void tst_FwSettings::homeFolder()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // HOME and FW_TEST_TILDE are restored before QCOMPARE, which returns early on failure, so
    // later tests still see the real environment.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", "/home/t%FW_TEST_DIR%");
    qputenv("FW_TEST_TILDE", "~");
    const QString result = ExpandEnvVars(text, true);
    qputenv("HOME", savedHome);
    qunsetenv("FW_TEST_TILDE");
    QCOMPARE(result, expected);
    // None of these inputs names an undefined variable, so no prompt is expected.
    QVERIFY(m_prompt.m_calls.isEmpty());
}

REGISTER_TEST(tst_FwSettings)
#include "tst_FwSettings.moc"
