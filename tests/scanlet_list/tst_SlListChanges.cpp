// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

using namespace Qt::StringLiterals;

namespace {

// Polls as the frame's timer does until the list shows count rows.
bool PollUntil(ListWindow &window, int count)
{
    return QTest::qWaitFor([&] {
        window.view->PollChanges();
        return !window.view->IsBusy() && window.Model().rowCount() == count;
    }, 5000);
}

} // namespace

class tst_SlListChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changeRelistsKeepingSelection();
    void changeWithSeveralSelectedWaits();
    void watchFollowsTheShownFolder();
    void changeWaitsForTheEditor();
};

void tst_SlListChanges::changeRelistsKeepingSelection()
{
    TestTree tree({u"a"_s, u"b"_s, u"c"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.view->PollChanges(); // nothing changed: no relist
    QVERIFY(!window.view->IsBusy());
    window.Select({u"b"_s});
    tree.MakeFile(u"0new"_s, "x");
    QVERIFY(PollUntil(window, 4));
    QCOMPARE(window.view->SelectedCount(), 1);
    QCOMPARE(window.view->GetCopyTitle(), u"0 b"_s);
    // A write to a file inside the folder counts too.
    tree.MakeFile(u"b"_s, "longer");
    QVERIFY(QTest::qWaitFor([&] {
        window.view->PollChanges();
        return !window.view->IsBusy() && window.view->GetCopyTitle() == u"6 b"_s;
    }, 5000));
}

void tst_SlListChanges::changeWithSeveralSelectedWaits()
{
    TestTree tree({u"a"_s, u"b"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.Select({u"a"_s, u"b"_s});
    // With two items selected the change is read and dropped.
    tree.MakeFile(u"c"_s, {});
    QTRY_VERIFY(window.view->IsChangePending());
    window.view->PollChanges();
    QVERIFY(!window.view->IsBusy());
    QCOMPARE(window.Model().rowCount(), 2);
    QCOMPARE(window.view->SelectedCount(), 2);
    window.Select({u"a"_s});
    window.view->PollChanges(); // the dropped change does not come back
    QVERIFY(!window.view->IsBusy());
    tree.MakeFile(u"d"_s, {});
    QVERIFY(PollUntil(window, 4));
    QCOMPARE(window.view->GetCopyTitle(), u"0 a"_s);
}

void tst_SlListChanges::watchFollowsTheShownFolder()
{
    TestTree tree({u"one/x"_s, u"two/y"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"one"_s)));
    QVERIFY(window.Show(tree.Path(u"two"_s)));
    // The watch moved with the list: a change in the shown folder relists it.
    tree.MakeFile(u"one/new"_s, {});
    tree.MakeFile(u"two/new"_s, {});
    QTRY_VERIFY(window.view->IsChangePending());
    QVERIFY(PollUntil(window, 2));
    QCOMPARE(window.view->CurrentFolder(), tree.Path(u"two"_s));
}

void tst_SlListChanges::changeWaitsForTheEditor()
{
    TestTree tree({u"a"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.view->NewItem(true);
    tree.MakeFile(u"b"_s, {});
    QTRY_VERIFY(window.view->IsChangePending());
    window.view->PollChanges(); // a relist now would take the name being typed away
    QVERIFY(!window.view->IsBusy());
    QCOMPARE(window.Model().PlaceholderRow(), 1);
    QVERIFY(window.view->IsChangePending());
}

REGISTER_TEST(tst_SlListChanges)
#include "tst_SlListChanges.moc"
