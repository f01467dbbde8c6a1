// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QTableView>

using namespace Qt::StringLiterals;

// The list's keys as file managers use them.
class tst_SlListKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row hands homeEndByRows one view style value, so the same key steps run once in the
    // details view and once in the large icons view.
    void homeEndByRows_data();
    void homeEndByRows();
    void typeAheadSearchesNames();
};

namespace {

// Gives the sorted row numbers of the selection. QItemSelectionModel::selectedRows counts a row
// only when every column of it is selected, so a selection of a single cell would show up here as
// a missing row.
QList<int> SelectedRows(const ListWindow &window)
{
    QList<int> rows;
    for (const QModelIndex &index : window.view->ItemView()->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows returns rows in the order they were selected; sorting lets the comparisons use
    // a plain ascending list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

void tst_SlListKeys::homeEndByRows_data()
{
    QTest::addColumn<int>("viewStyle");
    QTest::newRow("details") << 1;
    QTest::newRow("large icons") << 0;
}

// From the middle row: each key moves to the first or last row and selects by rows.
void tst_SlListKeys::homeEndByRows()
{
    QFETCH(int, viewStyle);
    TestTree tree({u"f1=1"_s, u"f2=2"_s, u"f3=3"_s, u"f4=4"_s, u"f5=5"_s});
    ListWindow window(viewStyle);
    QVERIFY(window.Show(tree.Root()));
    QAbstractItemView *view = window.view->ItemView();
    view->setFocus();
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int current;
        QList<int> selected;
    };
    // Trace from the middle row 2: End selects only row 4, Home only row 0, and Shift+End extends
    // from row 0 to row 4, so all five rows. Ctrl+Home and Ctrl+End are expected to replace the
    // selection with one row, like the plain keys, rather than only moving the current index.
    const Step steps[] = {
        {Qt::Key_End, Qt::NoModifier, 4, {4}},
        {Qt::Key_Home, Qt::NoModifier, 0, {0}},
        {Qt::Key_End, Qt::ShiftModifier, 4, {0, 1, 2, 3, 4}},
        {Qt::Key_Home, Qt::ControlModifier, 0, {0}},
        {Qt::Key_End, Qt::ControlModifier, 4, {4}},
    };
    window.Select({u"f3"_s});
    // NoUpdate moves the current index to row 2 and keeps the selection that Select just made, so
    // the first step starts from the middle row.
    view->selectionModel()->setCurrentIndex(window.Model().index(2, 0), QItemSelectionModel::NoUpdate);
    for (const Step &step : steps) {
        QTest::keyClick(view, Qt::Key(step.key), step.modifiers);
        QCOMPARE(view->currentIndex().row(), step.current);
        // Column 0 is the name column, so the keys leave the current index where typing searches
        // names.
        QCOMPARE(view->currentIndex().column(), 0);
        QCOMPARE(SelectedRows(window), step.selected);
    }
}

// Left and Right leave the current column alone, so typing still finds a name.
void tst_SlListKeys::typeAheadSearchesNames()
{
    TestTree tree({u"alpha.txt=1"_s, u"beta.doc=2"_s, u"gamma.txt=3"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    QAbstractItemView *view = window.view->ItemView();
    view->setFocus();
    // Home makes row 0 current, and the two Right presses that follow would move the current index
    // to later columns in a plain table view.
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->currentIndex().column(), 0);
    // The three letters form one keyboard search, and it matches the start of a name, so only
    // gamma.txt fits.
    QTest::keyClicks(view, u"gam"_s);
    QCOMPARE(view->currentIndex().row(), window.RowOf(u"gamma.txt"_s));
    QCOMPARE(SelectedRows(window), QList<int>{window.RowOf(u"gamma.txt"_s)});
    // Even a current index left in another column by a click searches the names.
    view->selectionModel()->setCurrentIndex(window.Model().index(0, 2), QItemSelectionModel::NoUpdate);
    // Waiting longer than the keyboard input interval ends the earlier search, so "be" starts a
    // new search instead of extending "gam".
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(view, u"be"_s);
    QCOMPARE(view->currentIndex().row(), window.RowOf(u"beta.doc"_s));
}

REGISTER_TEST(tst_SlListKeys)
#include "tst_SlListKeys.moc"
