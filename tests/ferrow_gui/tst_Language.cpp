// SPDX-License-Identifier: GPL-3.0-or-later
// The copy tool's windows under an English and a Japanese locale, and what assistive tools read.
#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/gui/CompareDlg.h"
#include "ferrow/gui/DateDialog.h"
#include "ferrow/gui/FerrowDlg.h"
#include "ferrow/gui/LabelDlg.h"
#include "ferrow/gui/OptionsDlg.h"
#include "ferrow/gui/SizeDialog.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/FindChild.h"
#include "tests/support/TestLocale.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WidgetTexts.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the dialogs under the English and the Japanese texts: no Japanese is left in English, the
// own Japanese texts and Qt's translated buttons appear, and every control carries a name that
// screen readers can read.
class tst_Language : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void englishLocaleShowsNoJapanese();
    void japaneseLocaleShowsTheOwnTexts();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void browseButtonsAndArrowsDiffer();

private:
    // Rebuilt by init and dropped by cleanup for each test function, so every test opens its
    // dialogs on a new, empty INI file; m_settings alone lives as long as the test object and is
    // shared by all its tests.
    std::unique_ptr<RunnerTest::Environment> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CSettingsProfileStore> m_store;
    CFwSettings m_settings;
};

void tst_Language::init()
{
    // The environment comes first, then the folder, then the store on a file inside that folder.
    m_env = std::make_unique<RunnerTest::Environment>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = CSettingsProfileStore::OpenIniFile(m_dir->filePath(u"ferrow.ini"_s));
}

void tst_Language::cleanup()
{
    UseJapaneseTexts(); // as every other test expects
    // The store goes before its folder, because its file lives in the folder; the environment goes
    // last, the reverse of init.
    m_store.reset();
    m_dir.reset();
    m_env.reset();
}

void tst_Language::englishLocaleShowsNoJapanese()
{
    UseEnglishTexts();
    CFerrowDlg dialog(*m_store);
    dialog.show();
    COptionsDlg options(m_settings);
    options.show();
    // An empty list means that no text of either window counts as Japanese.
    QCOMPARE(JapaneseAmong(WindowTexts(&dialog)), QStringList());
    QCOMPARE(JapaneseAmong(WindowTexts(&options)), QStringList());
    QCOMPARE(Child<QCheckBox>(options, "onTrayCheck")->text(), u"Stay in the notification area"_s);
    QMessageBox box(QMessageBox::Question, u"Ferrow"_s, u"?"_s, QMessageBox::Yes | QMessageBox::No);
    // Qt's own English button text, with the ampersand that marks the access key.
    QCOMPARE(box.button(QMessageBox::Yes)->text(), u"&Yes"_s);
}

void tst_Language::japaneseLocaleShowsTheOwnTexts()
{
    // Checked so that a failed switch to Japanese stops the test here, before the text
    // comparisons.
    QVERIFY(UseJapaneseTexts());
    COptionsDlg options(m_settings);
    options.show();
    QCOMPARE(Child<QCheckBox>(options, "onTrayCheck")->text(), u"タスクバーに常駐する"_s);
    QCOMPARE(Child<QPushButton>(options, "moveSettingsButton")->text(), u"環境の移行..."_s);
    // English where the programs' own texts are English.
    QCOMPARE(options.windowTitle(), u"Options"_s);
    // Qt's own buttons come from Qt's Japanese translation.
    QMessageBox box(QMessageBox::Question, u"Ferrow"_s, u"?"_s, QMessageBox::Yes | QMessageBox::No);
    // Only asks that the text counts as Japanese, without fixing the exact words of Qt's
    // translation.
    QCOMPARE(JapaneseAmong({box.button(QMessageBox::Yes)->text()}).size(), 1);
}

void tst_Language::everyControlHasAName_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::newRow("English") << false;
    QTest::newRow("Japanese") << true;
}

void tst_Language::everyControlHasAName()
{
    QFETCH(bool, japanese);
    // The Japanese row needs no switch: cleanup leaves the Japanese texts active after every test.
    if (!japanese)
        UseEnglishTexts();
    CFerrowDlg dialog(*m_store);
    COptionsDlg options(m_settings);
    CLabelDlg label;
    CSizeDialog size;
    CDateDialog date;
    CCompareDlg compare(m_settings);
    // The dialogs are built while the chosen texts are active, and each one is shown before its
    // controls are checked.
    for (QDialog *window : std::initializer_list<QDialog *>{&dialog, &options, &label, &size, &date, &compare}) {
        window->show();
        // The second call only builds the failure message, which names the window and lists its
        // unnamed controls joined by "; ".
        QVERIFY2(UnnamedControls(window).isEmpty(),
                 qPrintable(window->objectName() + u": "_s + UnnamedControls(window).join(u"; "_s)));
    }
}

// Controls that look alike on screen are told apart by their names.
void tst_Language::browseButtonsAndArrowsDiffer()
{
    UseEnglishTexts();
    CFerrowDlg dialog(*m_store);
    dialog.show();
    // Both buttons look alike on screen, so only their names can tell them apart.
    const QString sourceBrowse = AccessibleName(Child<QPushButton>(dialog, "sourceBrowseButton"));
    const QString targetBrowse = AccessibleName(Child<QPushButton>(dialog, "targetBrowseButton"));
    QVERIFY(!sourceBrowse.isEmpty());
    QVERIFY(sourceBrowse != targetBrowse);
    QCOMPARE(AccessibleName(Child<QPushButton>(dialog, "moveLeftButton")), u"Move sheet left"_s);
    QCOMPARE(AccessibleName(Child<QPushButton>(dialog, "moveRightButton")), u"Move sheet right"_s);
    // A label tied to its field names it.
    QCOMPARE(AccessibleName(Child<QWidget>(dialog, "sourceCombo")), u"Source:"_s);
}

// Registers the test class with the shared test runner.
REGISTER_TEST(tst_Language)
#include "tst_Language.moc"
