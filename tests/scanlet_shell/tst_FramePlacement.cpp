// SPDX-License-Identifier: GPL-3.0-or-later
// The frame as it first appears: the pick window on its screen with its whole toolbar, the
// list's columns at the first start, and messages that wait for the window to stand.
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/MainFrame.h"
#include "tests/scanlet_shell/FrameFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 5000;

} // namespace

class tst_FramePlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pickWindowShowsItsWholeToolbar();
    void firstStartColumnsFit();
    void errorWaitsForTheWindow();
};

// At the default 640 pixels the OK button was folded behind the toolbar's extension arrow.
void tst_FramePlacement::pickWindowShowsItsWholeToolbar()
{
    TestTree tree({u"a/"_s});
    FrameFixture f(tree.Path(u"a"_s), 2, u"Target"_s);
    QVERIFY(f.Opened(tree.Path(u"a"_s)));
    CComboToolBar *toolBar = f.frame->ToolBar();
    auto *extension = toolBar->findChild<QToolButton *>(u"qt_toolbar_ext_button"_s);
    QVERIFY(extension);
    QTRY_VERIFY_WITH_TIMEOUT(toolBar->OkButton()->isVisible(), WAIT_MS);
    QVERIFY(!extension->isVisible());
    QVERIFY(toolBar->OkButton()->geometry().right() < toolBar->width());
    const QRect area = f.frame->screen()->availableGeometry();
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(f.frame->frameGeometry()),
                              qPrintable(u"%1,%2 %3x%4"_s.arg(f.frame->x()).arg(f.frame->y())
                                             .arg(f.frame->width()).arg(f.frame->height())),
                              WAIT_MS);
}

// Nothing stored: every column of a folder listing is within the list, the date whole.
void tst_FramePlacement::firstStartColumnsFit()
{
    TestTree tree({u"a/note.txt=some text"_s});
    FrameFixture f(tree.Path(u"a"_s));
    QVERIFY(f.Opened(tree.Path(u"a"_s)));
    QCOMPARE(f.frame->size(), QSize(640, 480));
    auto *details = qobject_cast<QTableView *>(f.List()->ItemView());
    QVERIFY(details);
    QTRY_COMPARE_WITH_TIMEOUT(f.List()->Model()->rowCount(), 1, WAIT_MS);
    const QHeaderView *header = details->horizontalHeader();
    QTRY_VERIFY2_WITH_TIMEOUT(header->length() <= details->viewport()->width(),
                              qPrintable(u"%1 > %2"_s.arg(header->length()).arg(details->viewport()->width())),
                              WAIT_MS);
    const int date = ColumnPosition(f.List()->Kind(), CK_DATE);
    const QString dateText = f.List()->Model()->index(0, date).data().toString();
    QVERIFY(!dateText.isEmpty());
    QVERIFY2(header->sectionSize(date) > details->fontMetrics().horizontalAdvance(dateText),
             qPrintable(u"%1 for \"%2\""_s.arg(header->sectionSize(date)).arg(dateText)));
}

// An error found before the window manager has placed the window opened at the screen's
// corner; it waits, and then opens over the window.
void tst_FramePlacement::errorWaitsForTheWindow()
{
    TestTree tree({u"a/"_s});
    BrowserSettings settings;
    settings.m_strBrowseFolder = tree.Path(u"a"_s);
    CMainFrame frame(settings);
    bool shownEarly = false;
    // A box shown modally at once would run its own loop: note it and close it.
    QTimer guard;
    connect(&guard, &QTimer::timeout, &frame, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && !frame.isVisible()) {
            shownEarly = true;
            box->close();
        }
    });
    guard.start(10);
    frame.ShowError(u"\"/nowhere\" was not found."_s);
    QVERIFY(!shownEarly);
    QVERIFY(!frame.findChild<QMessageBox *>());

    frame.show();
    QMessageBox *box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = frame.findChild<QMessageBox *>()) && box->isVisible(), WAIT_MS);
    QVERIFY(!shownEarly);
    QCOMPARE(box->parentWidget(), &frame);
    QVERIFY(box->text().contains(u"/nowhere"_s));
    QVERIFY(frame.frameGeometry().contains(box->geometry().center()));
    box->close();
}

REGISTER_TEST(tst_FramePlacement)
#include "tst_FramePlacement.moc"
