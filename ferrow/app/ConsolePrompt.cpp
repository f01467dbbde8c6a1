// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/ConsolePrompt.h"

#include "ferrow/app/ConsoleStreams.h"

using namespace Qt::StringLiterals;

CConsolePrompt::CConsolePrompt(CConsoleStreams &streams)
    : m_streams(streams)
{
}

// Nothing is asked: in error mode the answer is Skip (IDYES), otherwise No (IDNO); either way it
// is logged and counted.
int CConsolePrompt::ErrorPrompt(const QString &caption, const QString &fileName, const QString &message,
                                bool errorMode)
{
    if (errorMode) {
        Report(caption, fileName, message, u"Skip"_s);
        return IDYES;
    }
    Report(caption, fileName, message, u"No"_s);
    return IDNO;
}

// A retry is never attempted; the answer is always Cancel.
int CConsolePrompt::RetryPrompt(const QString &caption, const QString &text)
{
    Report(caption, {}, text, u"Cancel"_s);
    return IDCANCEL;
}

void CConsolePrompt::ShowMessage(const QString &caption, const QString &text)
{
    // A plain message has no answer, so it leaves the answer count alone.
    Report(caption, {}, text, {});
}

bool CConsolePrompt::ConfirmOkCancel(const QString &caption, const QString &text)
{
    // Both confirmations take the negative side, so nothing that needs consent goes ahead
    // unattended.
    Report(caption, {}, text, u"Cancel"_s);
    return false;
}

bool CConsolePrompt::ConfirmYesNo(const QString &caption, const QString &text)
{
    Report(caption, {}, text, u"No"_s);
    return false;
}

// "ferrow: caption: subject: text -> answer", leaving out the empty parts and a caption that
// only repeats the program's name.
void CConsolePrompt::Report(const QString &caption, const QString &subject, const QString &text,
                            const QString &answer)
{
    QString line = u"ferrow: "_s;
    if (!caption.isEmpty() && caption.compare("ferrow"_L1, Qt::CaseInsensitive) != 0)
        line += caption + u": "_s;
    if (!subject.isEmpty())
        line += subject + u": "_s;
    // trimmed drops leading and trailing whitespace, such as a final line break, before the answer
    // is appended.
    line += text.trimmed();
    if (!answer.isEmpty()) {
        line += u" -> "_s + answer;
        // The batch runner compares AnswerCount before and after a run and fails any run that
        // needed an answer.
        ++m_nAnswers;
    }
    m_streams.PrintNote(line);
}
