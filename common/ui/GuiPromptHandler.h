// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/PromptHandler.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWidget>

// The prompts of a Widgets program. Create it on the user-interface thread and install it with
// InstallPromptHandler. Any thread may ask: a worker waits while the dialog runs on the thread
// of this object; a call on that thread runs the dialog directly. The user-interface thread must
// keep processing events while a worker may ask (never wait for a worker without doing so).
class CGuiPromptHandler : public QObject, public CPromptHandler
{
    Q_OBJECT

public:
    explicit CGuiPromptHandler(QObject *parent = nullptr);

    // The owner of the dialogs; may be null. Call on the user-interface thread.
    void SetParentWidget(QWidget *parent);

    int ErrorPrompt(const QString &caption, const QString &fileName, const QString &message,
                    bool errorMode) override;
    // caption is what failed (a folder): shown above text, under the application's name.
    int RetryPrompt(const QString &caption, const QString &text) override;
    void ShowMessage(const QString &caption, const QString &text) override;
    bool ConfirmOkCancel(const QString &caption, const QString &text) override;
    bool ConfirmYesNo(const QString &caption, const QString &text) override;
    // The icon of the Yes / No box: a warning unless the program asks
    // its Yes / No questions as questions (the browser's Delete).
    void SetYesNoIcon(QMessageBox::Icon icon) { m_nYesNoIcon = icon; }

private:
    // Runs ask on this object's thread and returns its answer; blocks the calling worker.
    template <typename Answer, typename Ask>
    Answer OnUiThread(Ask ask)
    {
        if (QThread::currentThread() == thread())
            return ask();
        Answer answer{};
        QMetaObject::invokeMethod(this, [&answer, &ask] { answer = ask(); },
                                  Qt::BlockingQueuedConnection);
        return answer;
    }

    // Read and written on the user-interface thread only.
    QPointer<QWidget> m_pParent;
    QMessageBox::Icon m_nYesNoIcon = QMessageBox::Warning;
};
