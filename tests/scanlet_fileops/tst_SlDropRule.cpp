// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PromptHandler.h"
#include "scanlet/fileops/FileOpDlg.h"
#include "scanlet/fileops/SlDragSession.h"
#include "scanlet/fileops/SlDropRule.h"
#include "scanlet/fileops/SlFileOpJob.h"
#include "scanlet/fileops/SlFileOpRules.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// What a drop of files does on the list and on the tree, and the one job both panes start.
class tst_SlDropRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rule_data();
    void rule();
    void sessionOnRealFolders_data();
    void sessionOnRealFolders();
    void jobReportsItsEnd();
};

void tst_SlDropRule::rule_data()
{
    QTest::addColumn<bool>("ownFolder");
    QTest::addColumn<bool>("sameFileSystem");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("effect");
    // Plain ints so the rows can go through int columns; the test casts them back.
    const int none = Qt::IgnoreAction;
    const int copy = Qt::CopyAction;
    const int move = Qt::MoveAction;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    // With no modifier, the default follows the file system: a move on the same one, a copy
    // across.
    QTest::newRow("same file system") << false << true << 0 << move;
    QTest::newRow("across file systems") << false << false << 0 << copy;
    QTest::newRow("ctrl copies") << false << true << ctrl << copy;
    // Shift forces a move even across file systems.
    QTest::newRow("shift moves across") << false << false << shift << move;
    // With both modifiers held, Shift decides.
    QTest::newRow("shift wins over ctrl") << false << false << (ctrl | shift) << move;
    // A drag let go where it started does nothing; only an explicit copy copies there.
    QTest::newRow("own folder: nothing") << true << true << 0 << none;
    QTest::newRow("own folder, ctrl copies") << true << true << ctrl << copy;
    QTest::newRow("own folder, shift refused") << true << true << shift << none;
    QTest::newRow("own folder, ctrl+shift refused") << true << true << (ctrl | shift) << none;
}

void tst_SlDropRule::rule()
{
    QFETCH(bool, ownFolder);
    QFETCH(bool, sameFileSystem);
    QFETCH(int, modifiers);
    QFETCH(int, effect);
    QCOMPARE(int(DropRuleEffect(ownFolder, sameFileSystem, Qt::KeyboardModifiers(modifiers))), effect);
}

void tst_SlDropRule::sessionOnRealFolders_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("possible");
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("refused"); // with a reason to show
    // Both copy and move are allowed by the source.
    const int both = int(Qt::CopyAction | Qt::MoveAction);
    QTest::newRow("sibling folder moves") << u"w/f.txt"_s << u"w/b"_s << 0 << both << int(Qt::MoveAction) << false;
    // The source allows only a move, so Ctrl cannot turn it into a copy.
    QTest::newRow("a move-only source gets a move")
        << u"w/f.txt"_s << u"w/b"_s << int(Qt::ControlModifier) << int(Qt::MoveAction) << int(Qt::MoveAction) << false;
    // Refused rows must also supply a reason, which the refusal string carries.
    QTest::newRow("into itself") << u"w/b"_s << u"w/b"_s << int(Qt::ControlModifier) << both << 0 << true;
    QTest::newRow("into its subfolder") << u"w"_s << u"w/b/in"_s << 0 << both << 0 << true;
    QTest::newRow("own folder with shift") << u"w/f.txt"_s << u"w"_s << int(Qt::ShiftModifier) << both << 0 << true;
    // Dropping onto its own folder with no modifier does nothing and gives no reason to show.
    QTest::newRow("own folder, plain: nothing to tell") << u"w/f.txt"_s << u"w"_s << 0 << both << 0 << false;
}

void tst_SlDropRule::sessionOnRealFolders()
{
    QFETCH(QString, item);
    QFETCH(QString, onto);
    QFETCH(int, modifiers);
    QFETCH(int, possible);
    QFETCH(int, effect);
    QFETCH(bool, refused);
    // Creates the file w/f.txt and the nested folders w/b/in.
    TestTree tree({u"w/f.txt=f"_s, u"w/b/in/"_s});
    std::unique_ptr<QMimeData> data(MakeFileMimeData({tree.Path(item)}, false));
    // The list pane and the tree pane must give the same answers.
    for (SlDropPane pane : {DROP_ON_LIST, DROP_ON_TREE}) {
        CSlDragSession drag(pane);
        QVERIFY(drag.Begin(data.get()));
        QString refusal;
        // Asked twice, as moves over one target do: the same answer.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(int(drag.Effect(tree.Path(onto), Qt::KeyboardModifiers(modifiers), Qt::DropActions(possible),
                                     refusal)), effect);
            QCOMPARE(!refusal.isEmpty(), refused);
        }
        // End returns the paths the drag started with and leaves the session inactive.
        QCOMPARE(drag.End(), QStringList{tree.Path(item)});
        QVERIFY(!drag.IsActive());
    }
    // Data without files starts no drag.
    CSlDragSession drag(DROP_ON_LIST);
    QMimeData text;
    text.setText(u"just text"_s);
    // Without file URLs, Begin returns false.
    QVERIFY(!drag.Begin(&text));
}

// The job fills the request, runs it and reports its end once, with the dialog closed.
void tst_SlDropRule::jobReportsItsEnd()
{
    // Installed so that any prompt the operation raises is answered by the script instead of
    // waiting for a user.
    ScriptedPrompt prompt;
    InstallPromptHandler(&prompt);
    TestTree tree({u"src/f.txt=f"_s, u"dst/"_s});
    QObject owner;
    auto *job = new CSlFileOpJob(&owner);
    QSignalSpy finished(job, &CSlFileOpJob::finished);
    // An empty list of files is refused before anything starts.
    QVERIFY(!job->Start(FO_COPY, {}, tree.Path(u"dst"_s)));
    QVERIFY(job->Start(FO_COPY, {tree.Path(u"src/f.txt"_s)}, tree.Path(u"dst"_s)));
    QVERIFY(job->IsBusy());
    CSlFileOpJob other(&owner);
    // While one job runs, a second job is refused, even for another operation.
    QVERIFY(!other.Start(FO_DELETE, {tree.Path(u"src/f.txt"_s)}, QString()));
    // Waits up to 20 seconds for the job's single finished signal.
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0), (QVariantList{int(FO_COPY), true, false}));
    QVERIFY(!job->IsBusy());
    // The request no longer holds a dialog after the end is reported.
    QVERIFY(!GetFileOpRequest().pDialog);
    QCOMPARE(tree.Read(u"dst/f.txt"_s), QByteArray("f"));
    // A copy leaves its source in place.
    QVERIFY(tree.Exists(u"src/f.txt"_s));
    // Removed so later tests do not reach this function's prompt object.
    InstallPromptHandler(nullptr);
}

REGISTER_TEST(tst_SlDropRule)
#include "tst_SlDropRule.moc"
