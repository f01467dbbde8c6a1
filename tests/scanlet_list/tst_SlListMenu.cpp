// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace {

// Looks the menu up by object name among the view's children; it is null while no menu has been
// made, and menuNeedsASelection relies on that.
QMenu *Menu(const ListWindow &window)
{
    return window.view->findChild<QMenu *>(u"listContextMenu"_s);
}

// A failing QVERIFY here returns from this helper only: the failure is recorded, and the calling
// test goes on after the call.
void Trigger(const ListWindow &window, const char *name)
{
    QMenu *menu = Menu(window);
    QVERIFY(menu);
    auto *action = menu->findChild<QAction *>(QLatin1String(name));
    QVERIFY2(action, name);
    action->trigger();
}

void DoubleClick(const ListWindow &window, const QString &name)
{
    QAbstractItemView *view = window.view->ItemView();
    const QRect rect = view->visualRect(window.Model().index(window.RowOf(name), 0));
    // The view opens what was pressed, so the double click follows a press as a user's does.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

class tst_SlListMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuNeedsASelection();
    void copyPutsFileManagerFormats();
    void terminalStartsInTheFolder_data();
    void terminalStartsInTheFolder();
    void openItems();
    void tabMovesFocus();
};

void tst_SlListMenu::menuNeedsASelection()
{
    TestTree tree({u"a.txt"_s, u"b.txt"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.view->ShowContextMenu();
    QVERIFY(!Menu(window));
    window.Select({u"a.txt"_s});
    window.view->ShowContextMenu();
    QMenu *menu = Menu(window);
    QVERIFY(menu);
    // Separators are skipped and submenus are named by their menu's object name, so the list
    // checks the order of the entries whatever the separators between them.
    QStringList names;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            names.append(action->menu() ? action->menu()->objectName() : action->objectName());
    QCOMPARE(names, (QStringList{u"actionOpen"_s, u"menuOpenWith"_s, u"actionCut"_s, u"actionCopy"_s,
                                 u"actionPaste"_s, u"actionCopyPath"_s, u"actionRename"_s, u"actionDelete"_s,
                                 u"actionTerminal"_s}));
    // Rename is enabled for a single selection and disabled once two items are selected.
    QVERIFY(menu->findChild<QAction *>(u"actionRename"_s)->isEnabled());
    window.Select({u"a.txt"_s, u"b.txt"_s});
    window.view->ShowContextMenu();
    QVERIFY(!Menu(window)->findChild<QAction *>(u"actionRename"_s)->isEnabled());
}

void tst_SlListMenu::copyPutsFileManagerFormats()
{
    TestTree tree({u"a b.txt"_s, u"c.txt"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.Select({u"a b.txt"_s, u"c.txt"_s});
    window.view->ShowContextMenu();
    Trigger(window, "actionCopy");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QByteArray root = "file://" + QFile::encodeName(tree.Root()).toPercentEncoding("/");
    // In text/uri-list every URI, the last one included, ends in CRLF.
    QCOMPARE(data->data(u"text/uri-list"_s), root + "/a%20b.txt\r\n" + root + "/c.txt\r\n");
    // The GNOME format starts with the word copy on its own line, then one URI per line, with no
    // newline after the last one.
    QCOMPARE(data->data(u"x-special/gnome-copied-files"_s), "copy\n" + root + "/a%20b.txt\n" + root + "/c.txt");
    QVERIFY(!data->hasFormat(u"application/x-kde-cutselection"_s)); // a copy, not a cut
    // The plain text holds local paths, not URIs, one per line.
    QCOMPARE(data->text(), tree.Path(u"a b.txt"_s) + u'\n' + tree.Path(u"c.txt"_s));

    window.Select({u"c.txt"_s});
    window.view->ShowContextMenu();
    Trigger(window, "actionCopyPath");
    QCOMPARE(QGuiApplication::clipboard()->text(), tree.Path(u"c.txt"_s));
}

void tst_SlListMenu::terminalStartsInTheFolder_data()
{
    // Both the "default" and the "no terminal" rows leave TERMINAL unset and expect the same
    // program; they differ only in whether starting it succeeds.
    QTest::addColumn<QByteArray>("terminal");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("starts");
    QTest::newRow("default") << QByteArray() << u"x-terminal-emulator"_s << true;
    QTest::newRow("$TERMINAL") << QByteArray("my term; rm -rf x") << u"my term; rm -rf x"_s << true;
    QTest::newRow("no terminal") << QByteArray() << u"x-terminal-emulator"_s << false;
}

void tst_SlListMenu::terminalStartsInTheFolder()
{
    QFETCH(QByteArray, terminal);
    QFETCH(QString, program);
    QFETCH(bool, starts);
    // The variable is saved so it can be put back at the end; a saved value that is empty, whether
    // unset or set to nothing, is put back as unset.
    const QByteArray saved = qgetenv("TERMINAL");
    if (terminal.isEmpty())
        qunsetenv("TERMINAL");
    else
        qputenv("TERMINAL", terminal);
    TestTree tree({u"a"_s});
    ListWindow window;
    // Whether the fixture reports that a started program started; with false the test expects one
    // error message.
    window.programsStart = starts;
    QVERIFY(window.Show(tree.Root()));
    window.Select({u"a"_s});
    window.view->ShowContextMenu();
    Trigger(window, "actionTerminal");
    // The program is one argument-free executable name, never a shell line.
    QCOMPARE(window.started, QStringList{program + u" @ "_s + tree.Root()});
    // A terminal that does not start is said, with its name, rather than nothing happening.
    QCOMPARE(window.errors.size(), starts ? 0 : 1);
    // The error quotes the program's name, so the user can see which terminal could not be
    // started.
    if (!starts)
        QVERIFY2(window.errors.first().contains(u"\"x-terminal-emulator\" cannot be started"_s),
                 qPrintable(window.errors.first()));
    if (saved.isEmpty())
        qunsetenv("TERMINAL");
    else
        qputenv("TERMINAL", saved);
}

void tst_SlListMenu::openItems()
{
    // The tree holds a folder, a link to that folder and two files, large.bin being the one too
    // large for the text editor in the last check.
    TestTree tree({u"sub/"_s, u"small.txt=x"_s, u"large.bin#1048576"_s, u"link->sub"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    DoubleClick(window, u"sub"_s);
    DoubleClick(window, u"link"_s);
    // A folder and a link to a folder are navigated into through the host, not opened, and in the
    // order they were double-clicked.
    QCOMPARE(window.host.navigated, (QStringList{tree.Path(u"sub"_s), tree.Path(u"link"_s)}));
    DoubleClick(window, u"small.txt"_s);
    QCOMPARE(window.opened, QStringList{tree.Path(u"small.txt"_s)});

    // Enter is the frame's: the view itself never opens on it.
    window.Select({u"large.bin"_s});
    // The count stays at one, from small.txt: Return reaches the view but opens nothing.
    QTest::keyClick(window.view->ItemView(), Qt::Key_Return);
    QCOMPARE(window.opened.size(), 1);
    // OpenFocusedItem opens the selected large.bin, which makes the second entry.
    window.view->OpenFocusedItem();
    QCOMPARE(window.opened.last(), tree.Path(u"large.bin"_s));

    // Without an application for the type, small files go to the text editor, large ones nowhere.
    window.desktopOpens = false;
    // With desktopOpens false there is no application for the file, and large.bin is neither sent
    // to the text editor nor opened, but named in one error.
    window.view->OpenFocusedItem();
    QCOMPARE(window.openedAsText, QStringList());
    QCOMPARE(window.errors, QStringList{u"No application is set to open \"large.bin\"."_s});
    // small.txt, opened through the menu's Open action, goes to the text editor instead.
    window.Select({u"small.txt"_s});
    window.view->ShowContextMenu();
    Trigger(window, "actionOpen");
    QCOMPARE(window.openedAsText, QStringList{tree.Path(u"small.txt"_s)});
}

void tst_SlListMenu::tabMovesFocus()
{
    TestTree tree({u"a"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    // Tab hands focus on to the host's combo; the host records the flag it was given, false here,
    // where toggling a mask without one records true.
    QTest::keyClick(window.view->ItemView(), Qt::Key_Tab);
    QCOMPARE(window.host.comboFocus, QList<bool>{false});
    // Shift+Tab hands focus back to the tree, which the host counts once.
    QTest::keyClick(window.view->ItemView(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(window.host.treeFocus, 1);
}

REGISTER_TEST(tst_SlListMenu)
#include "tst_SlListMenu.moc"
