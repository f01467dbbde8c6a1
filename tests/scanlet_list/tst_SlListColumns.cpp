// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ProfileStore.h"
#include "scanlet/list/SlColumns.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QHeaderView>
#include <QListView>
#include <QTemporaryDir>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Finds the details table by its object name listDetails; these tests drive widths, order and sort
// through its header.
QHeaderView *Header(const ListWindow &window)
{
    return window.view->findChild<QTableView *>(u"listDetails"_s)->horizontalHeader();
}

} // namespace

class tst_SlListColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void widthsAndOrderRoundTrip();
    void kindChangeKeepsSortKey();
    void viewModeDoesNotRelist();
};

// The first window lives in the inner block and saves to the ini file. A second window then loads
// the file, proving the widths and order survive a new view.
void tst_SlListColumns::widthsAndOrderRoundTrip()
{
    TestTree tree({u"a.txt"_s});
    QTemporaryDir profile;
    // The profile is a file in a temporary folder, so the saved columns do not touch the user's
    // settings.
    const QString ini = profile.filePath(u"ferrow.ini"_s);
    {
        ListWindow window;
        QVERIFY(window.Show(tree.Root()));
        QHeaderView *header = Header(window);
        QCOMPARE(header->sectionSize(ColumnPosition(LK_FILES, CK_DATE)), 80);
        header->resizeSection(ColumnPosition(LK_FILES, CK_SIZE), 150);
        // The user drags Type to the front.
        header->moveSection(header->visualIndex(ColumnPosition(LK_FILES, CK_TYPE)), 0);
        // The view copies the header's state into the settings before they are written, so the
        // save needs this order.
        window.view->SaveColumns();
        auto store = CSettingsProfileStore::OpenIniFile(ini);
        window.settings.SaveColumns(*store);
        // Writes to the file before the store is dropped and a new one is opened on the same path.
        QVERIFY(store->Sync());
    }
    auto store = CSettingsProfileStore::OpenIniFile(ini);
    ListWindow window;
    // Loads before Show, so the new view builds its header from the saved widths and order.
    window.settings.LoadColumns(*store);
    QCOMPARE(window.settings.m_anColumnWidth[CK_SIZE], 150);
    QVERIFY(window.Show(tree.Root()));
    QHeaderView *header = Header(window);
    QCOMPARE(header->sectionSize(ColumnPosition(LK_FILES, CK_SIZE)), 150);
    QCOMPARE(header->logicalIndex(0), ColumnPosition(LK_FILES, CK_TYPE));
    // Moving Type to the front pushes Name, logical column 0, to visual position 1.
    QCOMPARE(header->logicalIndex(1), ColumnPosition(LK_FILES, CK_NAME));
    // The other kinds keep their default order.
    QCOMPARE(window.settings.m_anColumnOrder[LK_ARCHIVE], CListSettings::DefaultColumnOrders()[LK_ARCHIVE]);
}

void tst_SlListColumns::kindChangeKeepsSortKey()
{
    ListWindow window;
    window.view->SetListKind(LK_FILES);
    // A files listing has 5 columns and an archive listing has 8, so CK_DATE sits at different
    // positions.
    QCOMPARE(window.Model().columnCount(), 5);
    QHeaderView *header = Header(window);
    const int date = ColumnPosition(LK_FILES, CK_DATE);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(date) + 5, header->height() / 2));
    QCOMPARE(window.view->SortColumn(), date);
    // Date moves to another position in an archive listing and stays the sort column.
    window.view->SetListKind(LK_ARCHIVE);
    QCOMPARE(window.Model().columnCount(), 8);
    // The sort follows the column kind, not its position, and the header's indicator moves with
    // it.
    QCOMPARE(window.view->SortColumn(), ColumnPosition(LK_ARCHIVE, CK_DATE));
    QCOMPARE(header->sortIndicatorSection(), ColumnPosition(LK_ARCHIVE, CK_DATE));
    // Drive listings have no Date: the first column.
    window.view->SetListKind(LK_DRIVES);
    // A kind without the sorted column falls back to column 0.
    QCOMPARE(window.view->SortColumn(), 0);
    QCOMPARE(window.Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), u"Total"_s);
    QCOMPARE(header->sectionSize(ColumnPosition(LK_DRIVES, CK_DRIVE_TYPE)), 80);
}

void tst_SlListColumns::viewModeDoesNotRelist()
{
    TestTree tree({u"a"_s, u"b"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.Select({u"b"_s});
    QSignalSpy done(window.view.get(), &CSlListView::ListingDone);
    // Mode 0 swaps in a list view and mode 1 a table. The mode lives in the VIEWSTYLE_MODE_MASK
    // bits of the settings.
    window.view->SetViewMode(0);
    QCOMPARE(window.view->ViewMode(), 0);
    QVERIFY(qobject_cast<QListView *>(window.view->ItemView()));
    QCOMPARE(window.settings.m_nViewStyle & VIEWSTYLE_MODE_MASK, 0);
    QVERIFY(!window.view->IsBusy());
    QCOMPARE(window.view->SelectedCount(), 1);
    window.view->SetViewMode(1);
    QVERIFY(qobject_cast<QTableView *>(window.view->ItemView()));
    QCOMPARE(window.settings.m_nViewStyle & VIEWSTYLE_MODE_MASK, 1);
    QCoreApplication::processEvents();
    // No listing ran during either switch, and the selection of b survived both.
    QCOMPARE(done.count(), 0);
    QCOMPARE(window.view->GetCopyTitle(), u"0 b"_s);
}

REGISTER_TEST(tst_SlListColumns)
#include "tst_SlListColumns.moc"
