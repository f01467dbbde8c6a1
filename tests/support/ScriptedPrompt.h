// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/PromptHandler.h"

#include <QList>
#include <QString>
#include <QTest>
#include <deque>
#include <functional>
#include <initializer_list>

// Answers prompts from a queue and records every question. A question without a queued answer
// fails the running test and is answered Cancel, so an unexpected dialog never goes unnoticed.
class ScriptedPrompt : public CPromptHandler
{
public:
    struct Call {
        QString caption;
        QString fileName;
        QString message;
        bool errorMode = false;
        bool retryBox = false;
        bool okCancel = false;
        bool messageBox = false;
    };

    // action (may be empty) runs before the answer is given, as if the user fixed something
    // while the dialog was open.
    void Queue(int answer, std::function<void()> action = {})
    {
        m_answers.push_back({answer, std::move(action)});
    }
    void Queue(std::initializer_list<int> answers)
    {
        for (int answer : answers)
            Queue(answer);
    }
    void Queue(const QList<int> &answers)
    {
        for (int answer : answers)
            Queue(answer);
    }
    qsizetype Unused() const { return qsizetype(m_answers.size()); }

    int ErrorPrompt(const QString &caption, const QString &fileName, const QString &message,
                    bool errorMode) override
    {
        m_calls.append({caption, fileName, message, errorMode, false});
        return Next();
    }
    int RetryPrompt(const QString &caption, const QString &text) override
    {
        m_calls.append({caption, {}, text, true, true});
        return Next();
    }

    void ShowMessage(const QString &caption, const QString &text) override
    {
        m_calls.append({caption, {}, text, false, false, false, true});
    }
    // Answer IDOK (1) for OK, anything else for Cancel.
    bool ConfirmOkCancel(const QString &caption, const QString &text) override
    {
        m_calls.append({caption, {}, text, false, false, true, false});
        return Next() == IDOK;
    }

    // IDYES for Yes, anything else for No.
    bool ConfirmYesNo(const QString &caption, const QString &text) override
    {
        m_calls.append({caption, {}, text, false, false, true, false});
        return Next() == IDYES;
    }

    static constexpr int IDOK = 1;
    QList<Call> m_calls;

private:
    struct Answer {
        int id;
        std::function<void()> action;
    };

    int Next()
    {
        if (m_answers.empty()) {
            const Call &call = m_calls.constLast();
            const QString text = QStringLiteral("unexpected prompt: %1 / %2 / %3")
                                     .arg(call.caption, call.fileName, call.message);
            QTest::qFail(qPrintable(text), __FILE__, __LINE__);
            return IDCANCEL;
        }
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        if (answer.action)
            answer.action();
        return answer.id;
    }

    std::deque<Answer> m_answers;
};
