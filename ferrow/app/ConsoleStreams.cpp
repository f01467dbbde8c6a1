// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/ConsoleStreams.h"

#include <unistd.h>

using namespace Qt::StringLiterals;

CConsoleStreams::CConsoleStreams(std::FILE *out, std::FILE *err)
    : m_pOut(out)
    , m_pErr(err)
    , m_bErrIsTerminal(::isatty(::fileno(err)) == 1)
    , m_bOutIsTerminal(::isatty(::fileno(out)) == 1)
{
}

void CConsoleStreams::PrintLine(const QString &line)
{
    // Output that goes to a file or a pipe never meets the progress line.
    if (!m_bOutIsTerminal) {
        Write(m_pOut, line);
        return;
    }
    WipeProgress();
    Write(m_pOut, line);
    RedrawProgress();
}

void CConsoleStreams::PrintNote(const QString &note)
{
    QString text = note;
    text.replace("\r\n"_L1, " "_L1).replace(u'\n', u' ').replace(u'\r', u' ');
    WipeProgress();
    Write(m_pErr, text);
    RedrawProgress();
}

void CConsoleStreams::ShowProgress(const QString &text)
{
    if (!m_bErrIsTerminal)
        return;
    m_progress = text.toUtf8();
    RedrawProgress();
}

void CConsoleStreams::ClearProgress()
{
    WipeProgress();
    m_progress.clear();
}

void CConsoleStreams::Write(std::FILE *stream, const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // A terminal sees every line at once; a file or pipe gets them at most a quarter second
    // late, which spares a system call per line on runs of a million files.
    const bool terminal = stream == m_pOut ? m_bOutIsTerminal : m_bErrIsTerminal;
    if (stream == m_pErr || terminal || !m_lastFlush.isValid() || m_lastFlush.elapsed() >= 250) {
        std::fflush(stream);
        m_lastFlush.start();
    }
}

void CConsoleStreams::WipeProgress()
{
    if (m_progress.isEmpty())
        return;
    // Back to the start of the line and erase to its end.
    std::fputs("\r\x1b[K", m_pErr);
    std::fflush(m_pErr);
}

void CConsoleStreams::RedrawProgress()
{
    if (m_progress.isEmpty())
        return;
    const QByteArray bytes = "\r\x1b[K" + m_progress;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_pErr);
    std::fflush(m_pErr);
}
