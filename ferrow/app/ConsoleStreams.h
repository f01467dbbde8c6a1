// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

// Standard output and standard error of a console run. Log lines go to the output, notes and
// the progress line to the error stream; the progress line is shown only when the error stream
// is a terminal. Whatever is printed to that terminal first wipes the progress line and then
// draws it again below, so lines never mix with it. Used on the one thread that runs the
// console runs.
class CConsoleStreams
{
public:
    CConsoleStreams(std::FILE *out, std::FILE *err);

    // One line, UTF-8, written through at once (a reader of a pipe sees each line as it comes).
    void PrintLine(const QString &line);
    // A note on the error stream; line breaks inside become blanks so it stays one line.
    void PrintNote(const QString &note);
    // Replaces the progress line; nothing when the error stream is not a terminal.
    void ShowProgress(const QString &text);
    void ClearProgress();
    bool ShowsProgress() const { return m_bErrIsTerminal; }

private:
    void Write(std::FILE *stream, const QString &line);
    void WipeProgress();
    void RedrawProgress();

    std::FILE *m_pOut;
    std::FILE *m_pErr;
    QElapsedTimer m_lastFlush; // of standard output, when it is no terminal
    bool m_bErrIsTerminal;
    bool m_bOutIsTerminal;
    QByteArray m_progress; // the progress line on screen; empty when none
};
