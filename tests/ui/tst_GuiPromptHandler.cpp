// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/ErrorDlg.h"
#include "common/ui/GuiPromptHandler.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Which handler call Ask makes for a row.
enum Kind { Error, Retry, Message, Confirm, WarnYesNo, AskYesNo };

// What the dialog looked like when it was answered.
struct Seen {
    bool shown = false;
    QThread *thread = nullptr; // the thread the dialog was made on
    QWidget *parent = nullptr;
    // True when the asking call had not yet returned, so the caller was blocked on the dialog.
    bool callerWaiting = false;
    QString caption;
    QString text;
    bool errorMode = false;
    // Only a QMessageBox sets this, so rows showing a CErrorDlg expect -1.
    int icon = -1;
};

// Makes the kind's call and turns every result into an int: true and false become 1 and 0,
// ShowMessage gives 0, an unknown kind -1.
int Ask(CGuiPromptHandler &handler, Kind kind, bool errorMode)
{
    switch (kind) {
    case Error:
        return handler.ErrorPrompt(u"Copy Error (32)"_s, u"sub/a.txt"_s, u"in use"_s, errorMode);
    case Retry:
        return handler.RetryPrompt(u"/data/a folder with a long name/below it"_s, u"in use"_s);
    case Message:
        handler.ShowMessage(u"Ferrow"_s, u"in use"_s);
        return 0;
    case Confirm:
        return handler.ConfirmOkCancel(u"Delete"_s, u"in use"_s) ? 1 : 0;
    case WarnYesNo:
        return handler.ConfirmYesNo(u"Ferrow"_s, u"remove most files?"_s) ? 1 : 0;
    case AskYesNo:
        // The rows expect this call to turn the Yes / No box's warning icon into a question icon.
        handler.SetYesNoIcon(QMessageBox::Question);
        return handler.ConfirmYesNo(u"Delete"_s, u"delete 'a'?"_s) ? 1 : 0;
    }
    return -1;
}

} // namespace

class tst_GuiPromptHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data();
    void answers();

private:
    void AnswerWhenShown(const QString &button, int standardButton,
                         const std::atomic<bool> &callerDone, Seen &seen);
};

// Polls on this (the user-interface) thread for the modal dialog, notes what it shows and
// presses the button. The dialog is always closed, so a failed check cannot hang the test.
void tst_GuiPromptHandler::AnswerWhenShown(const QString &button, int standardButton,
                                           const std::atomic<bool> &callerDone, Seen &seen)
{
    // Parented to the test object and polled every 10 ms; it fires only while this thread runs an
    // event loop, which the worker rows provide by waiting in QTRY_VERIFY_WITH_TIMEOUT.
    auto *poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [poll, button, standardButton, &callerDone, &seen] {
        QWidget *modal = QApplication::activeModalWidget();
        // Keeps polling until a modal widget exists and is on screen.
        if (!modal || !modal->isVisible())
            return;
        // Stopped first so only one dialog per row is answered; deleteLater because the timer is
        // still emitting this signal.
        poll->stop();
        poll->deleteLater();
        seen.shown = true;
        seen.thread = modal->thread();
        seen.parent = modal->parentWidget();
        // Read before any button is pressed, so it shows whether the caller was still blocked.
        seen.callerWaiting = !callerDone.load();
        seen.caption = modal->windowTitle();
        QAbstractButton *toPress = nullptr;
        if (auto *dlg = qobject_cast<CErrorDlg *>(modal)) {
            // Joined with " / " to match fileText in the data rows.
            seen.text = dlg->m_strFileName + u" / "_s + dlg->m_strMessage;
            seen.errorMode = dlg->m_bErrorMode;
            toPress = dlg->findChild<QPushButton *>(button);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen.text = box->text();
            seen.icon = int(box->icon());
            toPress = box->button(QMessageBox::StandardButton(standardButton));
        }
        // Without a matching button the dialog is closed, so the caller is released and the checks
        // fail instead of the test hanging.
        if (toPress)
            toPress->click();
        else
            modal->close();
    });
    poll->start();
}

void tst_GuiPromptHandler::answers_data()
{
    QTest::addColumn<bool>("fromWorker");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("errorMode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("standardButton");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("expected");

    const QString fileText = u"sub/a.txt / in use"_s;
    // The folder of a retry box goes into its text whole; the title is the program's.
    const QString program = QGuiApplication::applicationDisplayName();
    // The retry box's text is the whole folder, a newline, then the message.
    const QString folderText = u"/data/a folder with a long name/below it\nin use"_s;
    // Every row runs twice, once asked from a worker thread and once from the UI thread.
    for (bool worker : {true, false}) {
        const char *from = worker ? "worker: " : "ui thread: ";
        // The thread prefix keeps each row name unique across the two passes.
        auto row = [from](const char *name) -> QTestData & {
            return QTest::addRow("%s%s", from, name);
        };
        row("general error, Skip") << worker << int(Error) << true << u"yesButton"_s << 0
                                   << u"Copy Error (32)"_s << fileText << -1 << IDYES;
        row("general error, Retry") << worker << int(Error) << true << u"noButton"_s << 0
                                    << u"Copy Error (32)"_s << fileText << -1 << IDNO;
        row("specific, Yes to All") << worker << int(Error) << false << u"toAllButton"_s << 0
                                    << u"Copy Error (32)"_s << fileText << -1 << ID_TOALL;
        row("specific, Cancel") << worker << int(Error) << false << u"cancelButton"_s << 0
                                << u"Copy Error (32)"_s << fileText << -1 << IDCANCEL;
        // A retry box is a QMessageBox with the critical icon and the program's display name as
        // title, answered through standard buttons.
        row("retry box, Retry") << worker << int(Retry) << false << QString()
                                << int(QMessageBox::Retry) << program << folderText
                                << int(QMessageBox::Critical) << IDRETRY;
        row("retry box, Cancel") << worker << int(Retry) << false << QString()
                                 << int(QMessageBox::Cancel) << program << folderText
                                 << int(QMessageBox::Critical) << IDCANCEL;
        // ShowMessage has no answer, so Ask's 0 is expected.
        row("message, OK") << worker << int(Message) << false << QString()
                           << int(QMessageBox::Ok) << u"Ferrow"_s << u"in use"_s
                           << int(QMessageBox::Warning) << 0;
        row("question, OK") << worker << int(Confirm) << false << QString()
                            << int(QMessageBox::Ok) << u"Delete"_s << u"in use"_s
                            << int(QMessageBox::Question) << 1;
        row("question, Cancel") << worker << int(Confirm) << false << QString()
                                << int(QMessageBox::Cancel) << u"Delete"_s << u"in use"_s
                                << int(QMessageBox::Question) << 0;
        // A warning before something that cannot be undone, unless the program asks its
        // Yes / No questions as questions.
        row("warning, Yes") << worker << int(WarnYesNo) << false << QString()
                            << int(QMessageBox::Yes) << u"Ferrow"_s << u"remove most files?"_s
                            << int(QMessageBox::Warning) << 1;
        row("delete question, Yes") << worker << int(AskYesNo) << false << QString()
                                    << int(QMessageBox::Yes) << u"Delete"_s << u"delete 'a'?"_s
                                    << int(QMessageBox::Question) << 1;
        row("delete question, No") << worker << int(AskYesNo) << false << QString()
                                   << int(QMessageBox::No) << u"Delete"_s << u"delete 'a'?"_s
                                   << int(QMessageBox::Question) << 0;
    }
}

void tst_GuiPromptHandler::answers()
{
    QFETCH(bool, fromWorker);
    QFETCH(int, kind);
    QFETCH(bool, errorMode);
    QFETCH(QString, button);
    QFETCH(int, standardButton);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(int, expected);

    // Not shown by the test; it is the parent every dialog must get.
    QWidget owner;
    CGuiPromptHandler handler;
    handler.SetParentWidget(&owner);
    // Atomic because the worker writes them while this thread's timer reads done.
    std::atomic<bool> done{false};
    std::atomic<int> answer{-1};
    Seen seen;
    // Armed before asking, so the poll is already running when the dialog appears.
    AnswerWhenShown(button, standardButton, done, seen);

    if (fromWorker) {
        std::thread worker([&] {
            answer = Ask(handler, Kind(kind), errorMode);
            done = true;
        });
        // Waits up to 20 s while processing events, which is what lets the poll and the dialog run
        // on this thread.
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        worker.join();
    } else {
        // Asked on this thread, the dialog can only be answered if the call runs an event loop
        // while it waits.
        answer = Ask(handler, Kind(kind), errorMode);
        done = true;
    }

    QVERIFY(seen.shown);
    // Even when a worker asks, the dialog must be made on this UI thread.
    QCOMPARE(seen.thread, QThread::currentThread());
    QVERIFY2(seen.callerWaiting, "the caller went on before the dialog was answered");
    QCOMPARE(seen.parent, &owner);
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.errorMode, errorMode);
    QCOMPARE(seen.icon, icon);
    // The answer must be the code of the pressed button, as Ask normalised it.
    QCOMPARE(answer.load(), expected);
}

REGISTER_TEST(tst_GuiPromptHandler)
#include "tst_GuiPromptHandler.moc"
