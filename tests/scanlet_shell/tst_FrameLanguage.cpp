// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's window under an English and a Japanese locale, and what assistive tools read.
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/MainFrame.h"
#include "scanlet/shell/SortDialog.h"
#include "tests/support/TestLocale.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"
#include "tests/support/WidgetTexts.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Writes the folder, pick id and caption into the caller's settings before the frame is built from
// them. A nonzero pickId gets the caption "Target", and zero leaves the caption empty. The error
// handler drops every message, so a failed open does not stop the test. The frame is shown before
// InitialUpdate runs.
std::unique_ptr<CMainFrame> OpenFrame(BrowserSettings &settings, const QString &folder, int pickId = 0)
{
    settings.m_strBrowseFolder = folder;
    settings.m_nId = pickId;
    settings.m_strCaption = pickId ? u"Target"_s : QString();
    auto frame = std::make_unique<CMainFrame>(settings);
    frame->SetErrorHandler([](const QString &) {});
    frame->show();
    frame->InitialUpdate();
    return frame;
}

// The toolbar button that shows the action of id.
QToolButton *ToolButtonOf(CMainFrame &frame, int id)
{
    // Matches each toolbar button by its default action against the frame's action for id. It
    // returns nullptr when no button carries that action.
    for (QToolButton *button : frame.ToolBar()->findChildren<QToolButton *>())
        if (button->defaultAction() == frame.Action(id))
            return button;
    return nullptr;
}

} // namespace

// QTest runs the slots in the order they are declared. It calls cleanup after every test function,
// and for data-driven tests after every row.
class tst_FrameLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void englishLocaleShowsNoJapanese_data();
    void englishLocaleShowsNoJapanese();
    void japaneseLocaleShowsTheOwnTexts();
    void everyControlHasAName_data();
    void everyControlHasAName();
};

void tst_FrameLanguage::cleanup()
{
    // English texts set by a row would otherwise stay in force for the tests that run after it.
    UseJapaneseTexts(); // as every other test expects
}

void tst_FrameLanguage::englishLocaleShowsNoJapanese_data()
{
    // Row 0 opens the frame stand-alone, and row 2 opens it in pick mode with a caption.
    QTest::addColumn<int>("pickId");
    QTest::newRow("stand-alone") << 0;
    QTest::newRow("picking a target") << 2;
}

void tst_FrameLanguage::englishLocaleShowsNoJapanese()
{
    QFETCH(int, pickId);
    UseEnglishTexts();
    TestTree tree({u"a.txt=x"_s, u"sub/"_s});
    BrowserSettings settings;
    std::unique_ptr<CMainFrame> frame = OpenFrame(settings, tree.Root(), pickId);
    // Comparing against an empty list makes a failure print the Japanese strings that were found.
    QCOMPARE(JapaneseAmong(WindowTexts(frame.get())), QStringList());
    QCOMPARE(frame->Action(ID_UP)->toolTip(), u"Up (Backspace)"_s);
    QCOMPARE(frame->Action(ID_UP)->statusTip(), u"Go to the parent folder"_s);
    QStringList favorites{tree.Root()};
    // The dialog gets a one-entry list holding the tree's root, so it has a row to show. It is
    // then shown so that its widgets carry their texts.
    CSortDialog organize(favorites);
    organize.show();
    QCOMPARE(JapaneseAmong(WindowTexts(&organize)), QStringList());
}

void tst_FrameLanguage::japaneseLocaleShowsTheOwnTexts()
{
    // The test fails here if the Japanese texts cannot be loaded, instead of going on to compare
    // English.
    QVERIFY(UseJapaneseTexts());
    TestTree tree({u"a.txt=x"_s});
    BrowserSettings settings;
    std::unique_ptr<CMainFrame> frame = OpenFrame(settings, tree.Root());
    QCOMPARE(frame->Action(ID_UP)->toolTip(), u"上へ(BS)"_s);
    QCOMPARE(frame->Action(ID_UP)->statusTip(), u"１つ上のフォルダへ"_s);
    QCOMPARE(frame->Action(ID_REFRESH)->statusTip(), u"オブジェクトを最新の状態に更新"_s);
    // The text is compared letter for letter as the program gives it, and it stays English under
    // the Japanese texts.
    QCOMPARE(frame->Action(ID_EXPAND_SUBFOLDERS)->text(), u"E&xpand Subfoldes"_s);
    // Menu texts the programs give in English stay English.
    QCOMPARE(frame->Action(ID_DETAILS)->text(), u"&Details"_s);
}

void tst_FrameLanguage::everyControlHasAName_data()
{
    // There is no Japanese pick-mode row.
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<int>("pickId");
    QTest::newRow("English") << false << 0;
    QTest::newRow("English, picking") << false << 2;
    QTest::newRow("Japanese") << true << 0;
}

void tst_FrameLanguage::everyControlHasAName()
{
    QFETCH(bool, japanese);
    QFETCH(int, pickId);
    // The Japanese rows rely on cleanup having restored the Japanese texts.
    if (!japanese)
        UseEnglishTexts();
    TestTree tree({u"a.txt=x"_s, u"sub/"_s});
    BrowserSettings settings;
    std::unique_ptr<CMainFrame> frame = OpenFrame(settings, tree.Root(), pickId);
    // UnnamedControls is called a second time only to build the failure message, with the names
    // joined by "; ".
    QVERIFY2(UnnamedControls(frame.get()).isEmpty(), qPrintable(UnnamedControls(frame.get()).join(u"; "_s)));
    QStringList favorites{tree.Root()};
    CSortDialog organize(favorites);
    organize.show();
    QVERIFY2(UnnamedControls(&organize).isEmpty(), qPrintable(UnnamedControls(&organize).join(u"; "_s)));
    // The expected names are English, so they are checked only in the English rows.
    if (!japanese) {
        QCOMPARE(AccessibleName(ToolButtonOf(*frame, ID_BACK)), u"Back"_s);
        QCOMPARE(AccessibleName(ToolButtonOf(*frame, ID_SELECT_ALL)), u"Select All"_s);
        // When picking, the Refresh button's name is not checked.
        if (!pickId)
            QCOMPARE(AccessibleName(ToolButtonOf(*frame, ID_REFRESH)), u"Refresh"_s);
        QCOMPARE(AccessibleName(frame->findChild<QWidget *>(u"folderTree"_s)), u"Folders"_s);
    }
}

REGISTER_TEST(tst_FrameLanguage)
#include "tst_FrameLanguage.moc"
