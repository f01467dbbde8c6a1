// SPDX-License-Identifier: GPL-3.0-or-later
// Favorites: the menu built from the list, adding, opening, and the Organize dialog.
#include "common/ui/HistComboBox.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/Favorites.h"
#include "scanlet/shell/MainFrame.h"
#include "scanlet/shell/SortDialog.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Flattens a menu into its action texts in order, with each separator written as "-", so a whole
// menu layout can be compared as one string list.
QStringList MenuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    return texts;
}

QStringList Lines(const CSortDialog &dialog)
{
    QStringList lines;
    const auto *list = dialog.findChild<QListWidget *>(u"favoritesList"_s);
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

} // namespace

class tst_Favorites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuTexts();
    void addMovesToEnd();
    void everyFavoriteOpens();
    void organize_data();
    void organize();
};

// The first nine favorites get the mnemonics &1 to &9 and the tenth gets &0; from the eleventh on
// there is no mnemonic, only two spaces. An ampersand in the path is doubled so the menu shows it
// as a character and does not take it as a mnemonic.
void tst_Favorites::menuTexts()
{
    QCOMPARE(FavoriteMenuText(0, u"/a"_s), u"&1 /a"_s);
    QCOMPARE(FavoriteMenuText(8, u"/a"_s), u"&9 /a"_s);
    QCOMPARE(FavoriteMenuText(9, u"/a"_s), u"&0 /a"_s);
    QCOMPARE(FavoriteMenuText(10, u"/a"_s), u"  /a"_s);
    QCOMPARE(FavoriteMenuText(0, u"/R&D"_s), u"&1 /R&&D"_s);
}

void tst_Favorites::addMovesToEnd()
{
    QStringList favorites{u"/a"_s, u"/b"_s, u"/c"_s};
    // "/a" is already in the list, so adding it again moves it to the end and does not add a
    // second copy.
    AddFavorite(favorites, u"/a"_s);
    QCOMPARE(favorites, (QStringList{u"/b"_s, u"/c"_s, u"/a"_s}));
    // Paths are case-sensitive: another letter case is another folder.
    AddFavorite(favorites, u"/B"_s);
    QCOMPARE(favorites.size(), 4);
    // An empty path is ignored, so the list stays at 4 entries.
    AddFavorite(favorites, QString());
    QCOMPARE(favorites.size(), 4);
}

void tst_Favorites::everyFavoriteOpens()
{
    TestTree tree({u"start/"_s, u"f40/"_s});
    BrowserSettings settings;
    settings.m_strBrowseFolder = tree.Path(u"start"_s);
    // Thirty-nine favorites point nowhere and only the 40th is real. Opening it therefore shows
    // that a favorite's position in the list, and not whether its folder exists, decides whether a
    // menu command is made for it.
    for (int i = 0; i < 39; ++i)
        settings.m_aFavor.append(u"/nowhere/%1"_s.arg(i));
    settings.m_aFavor.append(tree.Path(u"f40"_s));
    CMainFrame frame(settings);
    frame.SetErrorHandler([](const QString &) {});
    frame.show();
    frame.InitialUpdate();
    // QTRY polls because the start folder can be opened after InitialUpdate returns; the menu is
    // checked only once that has happened.
    QTRY_COMPARE(frame.CurrentFolder(), tree.Path(u"start"_s));

    QMenu *menu = frame.FavoritesMenu();
    // The menu holds three fixed entries (Add, Organize and a separator, as the texts below show)
    // and one action for each favorite: 3 + 40 = 43.
    QCOMPARE(menu->actions().size(), 3 + 40);
    // The 40th favorite, beyond any fixed range of commands, still opens.
    menu->actions().last()->trigger();
    QTRY_COMPARE(frame.CurrentFolder(), tree.Path(u"f40"_s));

    // Add takes the path box's text and rebuilds the menu.
    frame.findChild<QAction *>(u"action33000"_s)->trigger();
    QCOMPARE(settings.m_aFavor.last(), tree.Path(u"f40"_s));
    QCOMPARE(menu->actions().size(), 3 + 40);
    // Numbering follows the favorite's position in the list, so the first favorite is "&1" even
    // though it is the fourth item in the menu.
    QCOMPARE(MenuTexts(menu).mid(0, 4),
             (QStringList{u"&Add to Favorites"_s, u"&Organize Favorites..."_s, u"-"_s,
                          u"&1 /nowhere/0"_s}));
}

void tst_Favorites::organize_data()
{
    QTest::addColumn<QString>("keys");     // d delete, u Alt+Up, n Alt+Down
    // startRow is the current row before any key is pressed; ok picks OK or Cancel; result is the
    // list expected afterwards; selected is the current row expected after OK.
    QTest::addColumn<int>("startRow");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<int>("selected");
    const QStringList abc{u"/a"_s, u"/b"_s, u"/c"_s};
    // Deleting the last row moves the current row to the new last row, row 1, so some row stays
    // selected.
    QTest::newRow("delete last selects new last") << u"d"_s << 2 << true
                                                  << QStringList{u"/a"_s, u"/b"_s} << 1;
    QTest::newRow("delete middle") << u"d"_s << 1 << true << QStringList{u"/a"_s, u"/c"_s} << 1;
    QTest::newRow("up") << u"u"_s << 2 << true << QStringList{u"/a"_s, u"/c"_s, u"/b"_s} << 1;
    // Alt+Up on row 0 leaves both the order and the current row unchanged.
    QTest::newRow("up at top") << u"u"_s << 0 << true << abc << 0;
    // Two Alt+Down presses carry "/a" from the top to the bottom, and the current row follows it
    // to row 2.
    QTest::newRow("down twice") << u"nn"_s << 0 << true << QStringList{u"/b"_s, u"/c"_s, u"/a"_s} << 2;
    // Two deletes followed by Cancel must leave the caller's list untouched, so the dialog writes
    // its edits back only on OK.
    QTest::newRow("cancel keeps list") << u"dd"_s << 0 << false << abc << 0;
}

void tst_Favorites::organize()
{
    QFETCH(QString, keys);
    QFETCH(int, startRow);
    QFETCH(bool, ok);
    QFETCH(QStringList, result);
    QFETCH(int, selected);
    QStringList favorites{u"/a"_s, u"/b"_s, u"/c"_s};
    // favorites is compared after the dialog closes, so the test expects the dialog to write the
    // edited list back into this object.
    CSortDialog dialog(favorites);
    dialog.show();
    auto *list = dialog.findChild<QListWidget *>(u"favoritesList"_s);
    // Focus and the current row are set before any key is sent, so that the first key acts on
    // startRow.
    list->setFocus();
    list->setCurrentRow(startRow);
    for (QChar key : keys) {
        if (key == u'd')
            QTest::keyClick(list, Qt::Key_Delete);
        else
            QTest::keyClick(list, key == u'u' ? Qt::Key_Up : Qt::Key_Down, Qt::AltModifier);
    }
    auto *buttons = dialog.findChild<QDialogButtonBox *>(u"buttonBox"_s);
    if (ok)
        buttons->button(QDialogButtonBox::Ok)->click();
    else
        buttons->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(favorites, result);
    // The current row is checked only after OK; after Cancel no selection is expected.
    if (ok)
        QCOMPARE(list->currentRow(), selected);
}

REGISTER_TEST(tst_Favorites)
#include "tst_Favorites.moc"
