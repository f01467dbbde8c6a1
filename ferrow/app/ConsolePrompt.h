// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/PromptHandler.h"

class CConsoleStreams;

// Answers a console run's prompts without asking, so that nothing is replaced or deleted
// without consent: a general error is skipped, a specific question (read-only file, existing
// target) answered No, a retry box and an OK / Cancel question cancelled. Each answer and each
// message is reported on the error stream in one line, so the user sees what was left out.
// (With a sheet's Ignore Error the file operation answers by itself and never gets here.)
// Every answer leaves something undone, so each one is counted: a run that needed one did not
// do all of its work.
class CConsolePrompt : public CPromptHandler
{
public:
    explicit CConsolePrompt(CConsoleStreams &streams);

    int ErrorPrompt(const QString &caption, const QString &fileName, const QString &message,
                    bool errorMode) override;
    int RetryPrompt(const QString &caption, const QString &text) override;
    void ShowMessage(const QString &caption, const QString &text) override;
    bool ConfirmOkCancel(const QString &caption, const QString &text) override;
    bool ConfirmYesNo(const QString &caption, const QString &text) override;

    int AnswerCount() const { return m_nAnswers; }

private:
    void Report(const QString &caption, const QString &subject, const QString &text,
                const QString &answer);

    CConsoleStreams &m_streams;
    int m_nAnswers = 0;
};
