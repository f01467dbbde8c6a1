// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Button ids of the error and retry prompts.
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;   // Yes, or Skip in error mode
constexpr int IDNO = 7;    // No, or Retry in error mode
constexpr int ID_TOALL = 1026;

// How a file operation asks the user. The GUI shows its dialogs on the user-interface thread
// while the worker waits; console runs answer without asking; tests script the answers.
// Called on the thread that runs the operation.
class CPromptHandler
{
public:
    virtual ~CPromptHandler() = default;
    // Error prompt: IDYES (Yes/Skip), IDNO (No/Retry), ID_TOALL or IDCANCEL. errorMode is the
    // general error (Skip / Skip to All / Retry / Cancel), otherwise a specific question.
    virtual int ErrorPrompt(const QString &caption, const QString &fileName, const QString &message,
                            bool errorMode) = 0;
    // Retry box: IDRETRY or IDCANCEL.
    virtual int RetryPrompt(const QString &caption, const QString &text) = 0;
    // An information or error message with an OK button.
    virtual void ShowMessage(const QString &caption, const QString &text) = 0;
    // An OK / Cancel question; true for OK.
    virtual bool ConfirmOkCancel(const QString &caption, const QString &text) = 0;
    // A Yes / No question about something that cannot be undone; No is the default, and an
    // answer nobody can give is No. True for Yes.
    virtual bool ConfirmYesNo(const QString &caption, const QString &text) = 0;
};

// Process-wide, set once at start-up by the program; null restores the default. The handler
// is not owned and must outlive every operation that may ask.
void InstallPromptHandler(CPromptHandler *handler);
// Never null. Without an installed handler, a default that never replaces or deletes anything:
// a general error is skipped, a specific question answered No, a retry box cancelled, an OK /
// Cancel question cancelled and a message dropped.
CPromptHandler *GetPromptHandler();
