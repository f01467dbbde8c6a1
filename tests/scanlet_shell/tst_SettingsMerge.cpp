// SPDX-License-Identifier: GPL-3.0-or-later
// Two browser windows on one settings file: each writes back what it changed, merged with what
// the other wrote before it, so closing one never undoes the other's changes.
#include "common/platform/ProfileStore.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/Favorites.h"
#include "scanlet/shell/MainFrame.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QAction>
#include <QLockFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 5000;

// A window as the program opens it: settings from the store, the store's values kept as they
// were, and both written back at close.
struct Window
{
    explicit Window(const QString &storeFile)
    {
        store = CSettingsProfileStore::OpenIniFile(storeFile);
        settings.Load(*store);
        settings.LoadPlacement(*store);
        stored = settings;
        frame = std::make_unique<CMainFrame>(settings);
        frame->SetErrorHandler([](const QString &text) { QWARN(qPrintable(text)); });
        frame->show();
        frame->InitialUpdate();
    }
    void Close()
    {
        frame->close();
        settings.Save(*store, stored);
    }

    std::unique_ptr<CSettingsProfileStore> store;
    BrowserSettings settings;
    BrowserSettings stored;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

class tst_SettingsMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoWindowsKeepEachOthersChanges();
    void writesWaitForTheLock();
};

void tst_SettingsMerge::twoWindowsKeepEachOthersChanges()
{
    TestTree tree({u"start/"_s, u"a/"_s, u"b/"_s, u"config/"_s});
    const QString file = tree.Path(u"config/Ferrow.conf"_s);
    {
        auto store = CSettingsProfileStore::OpenIniFile(file);
        store->WriteString(u"Settings"_s, u"BrowseFolder"_s, tree.Path(u"start"_s));
        store->WriteInt(u"History"_s, u"FavorCount"_s, 1);
        store->WriteString(u"History"_s, u"Favor1"_s, u"/old"_s);
        const QRect place(100, 80, 500, 350);
        store->WriteInt(u"Frame0"_s, u"XPos"_s, place.x());
        store->WriteInt(u"Frame0"_s, u"YPos"_s, place.y());
        store->WriteInt(u"Frame0"_s, u"Width"_s, place.width());
        store->WriteInt(u"Frame0"_s, u"Height"_s, place.height());
        QVERIFY(store->Sync());
    }
    Window first(file);
    Window second(file);
    QTRY_COMPARE_WITH_TIMEOUT(first.frame->CurrentFolder(), tree.Path(u"start"_s), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(second.frame->CurrentFolder(), tree.Path(u"start"_s), WAIT_MS);

    // The first opens a folder, adds it to the favorites, moves its window and closes.
    first.frame->OpenPath(tree.Path(u"a"_s));
    QTRY_COMPARE_WITH_TIMEOUT(first.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    first.frame->findChild<QAction *>(u"action%1"_s.arg(ID_FAV_ADD))->trigger();
    first.frame->setGeometry(QRect(40, 50, 600, 420));
    QTRY_COMPARE(first.frame->geometry().topLeft(), QPoint(40, 50));
    first.Close();
    // The second removes the old favorite, adds its own, leaves its window alone and closes last.
    second.settings.m_aFavor.removeAll(u"/old"_s);
    second.frame->OpenPath(tree.Path(u"b"_s));
    QTRY_COMPARE_WITH_TIMEOUT(second.frame->CurrentFolder(), tree.Path(u"b"_s), WAIT_MS);
    second.frame->findChild<QAction *>(u"action%1"_s.arg(ID_FAV_ADD))->trigger();
    second.Close();

    auto store = CSettingsProfileStore::OpenIniFile(file);
    BrowserSettings saved;
    saved.Load(*store);
    saved.LoadPlacement(*store);
    QCOMPARE(saved.m_aFavor, (QStringList{tree.Path(u"b"_s), tree.Path(u"a"_s)}));
    QCOMPARE(saved.m_rcWindow, first.settings.m_rcWindow);
    QCOMPARE(saved.m_rcWindow.size(), QSize(600, 420));
    // The last folder is the one the last window to close showed.
    QCOMPARE(saved.m_strBrowseFolder, tree.Path(u"b"_s));
    // The windows' own lists now hold what the store holds.
    QCOMPARE(second.settings.m_aFavor, saved.m_aFavor);
}

// Another process holding the store's write lock keeps a window's save waiting until it lets go.
void tst_SettingsMerge::writesWaitForTheLock()
{
    TestTree tree({u"config/"_s});
    const QString file = tree.Path(u"config/Ferrow.conf"_s);
    auto store = CSettingsProfileStore::OpenIniFile(file);
    QVERIFY(store->LockWrites());
    auto other = CSettingsProfileStore::OpenIniFile(file);
    // The lock file is shared with every writer of this file, in this process or another.
    QLockFile held(file + u".write.lock"_s);
    QVERIFY(!held.tryLock(0));
    store->UnlockWrites();
    QVERIFY(held.tryLock(0));
    QVERIFY(!other->LockWrites()); // gives up after waiting
    other->UnlockWrites();
    held.unlock();
    QVERIFY(other->LockWrites());
    other->UnlockWrites();
}

REGISTER_TEST(tst_SettingsMerge)
#include "tst_SettingsMerge.moc"
