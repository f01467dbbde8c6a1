// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/TabCtrlEx.h"
#include "tests/support/TestRegistry.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// A window of the given width: ten long tabs over a button, as in a dialog.
struct TabWindow {
    // The window is shown before singleHeight is read, and multi-row mode is still off, so that
    // value is the height of one row of tabs.
    explicit TabWindow(int width)
    {
        auto *layout = new QVBoxLayout(&window);
        // tabs starts as nullptr and is only set here, before any test reads it.
        tabs = new CTabCtrlEx(&window);
        for (int i = 0; i < 10; ++i)
            tabs->addTab(u"A rather long sheet label %1"_s.arg(i));
        below = new QPushButton(u"Below"_s, &window);
        layout->addWidget(tabs);
        layout->addWidget(below);
        window.resize(width, 100);
        window.show();
        singleHeight = tabs->sizeHint().height();
    }

    // Lets the layout catch up with a change of rows.
    bool Settled() { return QTest::qWaitForWindowExposed(&window); }

    QWidget window;
    CTabCtrlEx *tabs = nullptr;
    QPushButton *below = nullptr;
    int singleHeight = 0;
};

} // namespace

class tst_TabCtrlEx : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsFitTheWidthAndModeSwitchesBack_data();
    void rowsFitTheWidthAndModeSwitchesBack();
    void clickSelectsTabInAnyRow();
};

void tst_TabCtrlEx::rowsFitTheWidthAndModeSwitchesBack_data()
{
    // 260 and 700 pixels are too narrow for ten long labels; 4000 fits them all in one row.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("narrow") << 260 << true;
    QTest::newRow("medium") << 700 << true;
    QTest::newRow("wide enough for one row") << 4000 << false;
}

void tst_TabCtrlEx::rowsFitTheWidthAndModeSwitchesBack()
{
    QFETCH(int, width);
    QFETCH(bool, wraps);
    TabWindow fixture(width);
    QVERIFY(fixture.Settled());
    CTabCtrlEx &tabs = *fixture.tabs;
    QCOMPARE(tabs.RowCount(), 1);

    // The spy is attached before multi-row mode is switched on, so the change of row count is
    // caught.
    QSignalSpy rowsChanged(&tabs, &CTabCtrlEx::RowCountChanged);
    tabs.SetMultiRow(true);
    // Waits until the layout has given the bar the height it asks for at its current width.
    QTRY_COMPARE(tabs.height(), tabs.heightForWidth(tabs.width()));
    const int rows = tabs.RowCount();
    QCOMPARE(rows > 1, wraps);
    // Each row takes one single-row height; for example, three rows should make the bar 3 *
    // singleHeight tall.
    QCOMPARE(tabs.height(), rows * fixture.singleHeight);
    QVERIFY(!rowsChanged.isEmpty());
    QCOMPARE(rowsChanged.last().at(0).toInt(), rows);
    // Every tab is whole and alone inside the bar; the control below moved out of the way.
    for (int i = 0; i < tabs.count(); ++i) {
        const QRect tab = tabs.TabRectAt(i);
        QVERIFY2(tabs.rect().contains(tab), qPrintable(u"tab %1"_s.arg(i)));
        QVERIFY(tab.width() > 0);
        // Comparing each tab only with the earlier ones checks every pair exactly once.
        for (int j = 0; j < i; ++j)
            QVERIFY(!tab.intersects(tabs.TabRectAt(j)));
    }
    QVERIFY(fixture.below->geometry().top() >= tabs.geometry().bottom());
    // The window's minimum height has to grow to hold all the rows plus the button below.
    QVERIFY(fixture.window.minimumHeight() > rows * fixture.singleHeight);

    // Switching back should restore one row with scroll buttons, and a size hint of one row's
    // height.
    tabs.SetMultiRow(false);
    QTRY_COMPARE(tabs.height(), fixture.singleHeight);
    QCOMPARE(tabs.RowCount(), 1);
    QVERIFY(tabs.usesScrollButtons());
    QCOMPARE(tabs.sizeHint().height(), fixture.singleHeight);
}

// Clicks hit-test the wrapped rects, not QTabBar's single row, in whichever order the rows are.
void tst_TabCtrlEx::clickSelectsTabInAnyRow()
{
    TabWindow fixture(260);
    QVERIFY(fixture.Settled());
    CTabCtrlEx &tabs = *fixture.tabs;
    tabs.SetMultiRow(true);
    QTRY_VERIFY(tabs.RowCount() > 2 && tabs.height() == tabs.heightForWidth(tabs.width()));

    QSignalSpy changed(&tabs, &QTabBar::currentChanged);
    // Going from the last tab down means every click changes the current tab, starting from tab 0,
    // so currentChanged fires once per tab.
    for (int i = tabs.count() - 1; i >= 0; --i) {
        // The rect is read again on each pass, because a click moves the clicked tab's row next to
        // the page.
        const QPoint centre = tabs.TabRectAt(i).center();
        QCOMPARE(tabs.TabIndexAt(centre), i);
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, centre);
        QCOMPARE(tabs.currentIndex(), i);
        // Its row moved next to the page.
        QCOMPARE(tabs.TabRectAt(i).bottom(), tabs.height() - 1);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).toInt(), i);
    }
    QCOMPARE(changed.size(), tabs.count());
    // A point outside the bar hits no tab, so -1 is returned.
    QCOMPARE(tabs.TabIndexAt(QPoint(-5, -5)), -1);
}

REGISTER_TEST(tst_TabCtrlEx)
#include "tst_TabCtrlEx.moc"
