// SPDX-License-Identifier: GPL-3.0-or-later
// Archives through the whole browser: opened from the list, typed into the path combo, and
// extracted with the toolbar's Extract Here.
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/MainFrame.h"
#include "scanlet/shell/SlTreeView.h"
#include "tests/scanlet_list/ArchiveFixture.h"
#include "tests/scanlet_shell/FrameFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Upper bound, in milliseconds, for each QTRY wait below. Folder and archive reads finish after
// the calls that start them return, so the checks poll for up to this long.
constexpr int WAIT_MS = 5000;

using Frame = FrameFixture;

} // namespace

class tst_FrameArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openFromListAndExtract();
    void typedPathInsideArchive();
    void entryWithoutApplication_data();
    void entryWithoutApplication();
};

void tst_FrameArchive::openFromListAndExtract()
{
    TestTree tree({u"folder/"_s});
    // The nested entry in/one.txt means that extraction must also recreate the folder it sits in.
    QVERIFY(WriteArchive(tree.Path(u"pack.zip"_s), FixtureFormat::Zip,
                         {FixtureEntry::F("in/one.txt", "1"), FixtureEntry::F("two.txt", "22")}));
    Frame f(tree.Root());
    QTRY_COMPARE_WITH_TIMEOUT(f.Names(), (QStringList{u"folder"_s, u"pack.zip"_s}), WAIT_MS);
    QAction *extract = f.Action(ID_EXTRACT);
    QVERIFY(extract);
    // Enabled for an archive, not for a folder.
    QAbstractItemView *view = f.List()->ItemView();
    view->setFocus();
    // Row 0 is the folder and row 1 is the archive, matching the names checked above; Extract is
    // expected to be enabled only on the archive row.
    view->setCurrentIndex(f.List()->Model()->index(0, 0));
    QVERIFY(!extract->isEnabled());
    view->setCurrentIndex(f.List()->Model()->index(1, 0));
    QVERIFY(extract->isEnabled());
    // Enter opens it as a folder: the tree gets an item for it and the list its entries.
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"pack.zip"_s), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(f.List()->Kind(), int(LK_ARCHIVE), WAIT_MS);
    // in/one.txt is listed by its file name beside two.txt, so the test expects the archive list
    // to show entries from nested folders by name, with no item for their folder.
    QTRY_COMPARE_WITH_TIMEOUT(f.Names(), (QStringList{u"one.txt"_s, u"two.txt"_s}), WAIT_MS);
    // The tree selects the archive's own path, which shows that it made an item for the archive.
    QCOMPARE(f.frame->Tree()->SelectedPath(), tree.Path(u"pack.zip"_s));
    QVERIFY(f.errors.isEmpty());
    // In the archive the button extracts the whole of it beside it.
    QVERIFY(extract->isEnabled());
    // Clearing the selection makes Extract act on the whole archive and not on one chosen entry.
    view->clearSelection();
    // The spy is made before the trigger, so the ExtractDone signal cannot be emitted before
    // anything is listening for it.
    QSignalSpy done(f.List(), &CSlListView::ExtractDone);
    extract->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, WAIT_MS);
    // The contents are extracted into "pack", named after the archive without ".zip" and placed
    // beside it, and the nested "in" folder is kept.
    QCOMPARE(tree.Read(u"pack/in/one.txt"_s), QByteArray("1"));
    QCOMPARE(tree.Read(u"pack/two.txt"_s), QByteArray("22"));
    QVERIFY(f.errors.isEmpty());
}

void tst_FrameArchive::typedPathInsideArchive()
{
    TestTree tree;
    QVERIFY(WriteArchive(tree.Path(u"p.tar.gz"_s), FixtureFormat::TarGz,
                         {FixtureEntry::F("docs/a.txt", "a"), FixtureEntry::F("docs/deep/b.txt", "b"),
                          FixtureEntry::F("c.txt", "c")}));
    Frame f(tree.Root());
    // The test waits until the first listing is idle, with its single row for the archive, so that
    // OpenPath does not race that listing.
    QTRY_VERIFY_WITH_TIMEOUT(!f.List()->IsBusy() && f.List()->Model()->rowCount() == 1, WAIT_MS);
    // The path goes into the archive and on to its docs folder: the list opens docs, while the
    // tree is expected to select only the archive itself.
    f.frame->OpenPath(tree.Path(u"p.tar.gz/docs"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.List()->CurrentFolder(), tree.Path(u"p.tar.gz/docs"_s), WAIT_MS);
    // b.txt sits in docs/deep and is listed beside a.txt, while c.txt at the archive's top level
    // is left out.
    QTRY_COMPARE_WITH_TIMEOUT(f.Names(), (QStringList{u"a.txt"_s, u"b.txt"_s}), WAIT_MS);
    QCOMPARE(f.frame->Tree()->SelectedPath(), tree.Path(u"p.tar.gz"_s));
    QVERIFY(f.errors.isEmpty());
}

// An entry whose type has no application: a small one goes to the text editor as a plain file
// would; one that nothing opens is reported by its name, never passed over in silence.
void tst_FrameArchive::entryWithoutApplication_data()
{
    // editorTakesIt is the value the openAsText hook returns; toEditor says whether that hook
    // should be called; reported says whether exactly one error message should be shown.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("editorTakesIt");
    QTest::addColumn<bool>("toEditor");
    QTest::addColumn<bool>("reported");
    QTest::newRow("small text") << u"notes.qqq"_s << true << true << false;
    // The editor refuses the entry, so after it has been tried the entry must still be reported by
    // name.
    QTest::newRow("small, not text") << u"notes.qqq"_s << false << true << true;
    // big.qqq holds 2 * 1024 * 1024 = 2097152 bytes and must never reach the editor, while the
    // 10-byte notes.qqq does, so the size limit lies between these two sizes.
    QTest::newRow("large") << u"big.qqq"_s << true << false << true;
}

void tst_FrameArchive::entryWithoutApplication()
{
    QFETCH(QString, entry);
    QFETCH(bool, editorTakesIt);
    QFETCH(bool, toEditor);
    QFETCH(bool, reported);
    TestTree tree;
    QVERIFY(WriteArchive(tree.Path(u"p.zip"_s), FixtureFormat::Zip,
                         {FixtureEntry::F("notes.qqq", "some words"),
                          FixtureEntry::F("big.qqq", QByteArray(2 * 1024 * 1024, 'w'))}));
    Frame f(tree.Path(u"p.zip"_s));
    QTRY_VERIFY_WITH_TIMEOUT(f.List()->Kind() == LK_ARCHIVE && f.Names().contains(entry), WAIT_MS);
    QStringList edited;
    QStringList shown;
    // The current hooks are copied and only three are replaced, so every other hook keeps its
    // normal behaviour.
    CSlListView::Hooks hooks = f.List()->CurrentHooks();
    hooks.openFile = [](const QString &, const QString &) { return false; };
    hooks.openAsText = [&](const QString &path) {
        // Only the file name is recorded, because the test compares it with the entry's name and
        // not with the full path the editor receives.
        edited.append(QFileInfo(path).fileName());
        return editorTakesIt;
    };
    hooks.showError = [&](QWidget *, const QString &text) { shown.append(text); };
    f.List()->SetHooks(hooks);
    QSignalSpy done(f.List(), &CSlListView::ExtractDone);
    QAbstractItemView *view = f.List()->ItemView();
    view->setFocus();
    view->setCurrentIndex(f.List()->Model()->index(int(f.Names().indexOf(entry)), 0));
    QTest::keyClick(view, Qt::Key_Return);
    // ExtractDone is expected once in all three rows, including when the entry ends up reported,
    // so waiting on it is the same for every row.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, WAIT_MS);
    QCOMPARE(edited, toEditor ? QStringList{entry} : QStringList());
    QCOMPARE(shown.size(), reported ? 1 : 0);
    if (reported)
        QVERIFY2(shown.first().contains(entry), qPrintable(shown.first()));
}

REGISTER_TEST(tst_FrameArchive)
#include "tst_FrameArchive.moc"
