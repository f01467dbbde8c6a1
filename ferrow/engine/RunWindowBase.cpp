// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/RunWindowBase.h"

#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSaveFile>

#include <climits>

using namespace Qt::StringLiterals;

namespace {

const QString LINE_BREAK = u"\r\n"_s;
const QByteArray ENTRY_MARKER = QByteArrayLiteral(">>>>> ");

// The older runs that stay: the first saveLogHist - 1 entries of the old content, or all of it
// when it holds fewer. Works on bytes, so old entries are kept exactly as they were written.
QByteArray KeptEntries(const QByteArray &old, int saveLogHist)
{
    if (saveLogHist < 2)
        return {};
    qsizetype found = 0;
    for (int i = 1; i < saveLogHist; ++i) {
        found = old.indexOf(ENTRY_MARKER, found + ENTRY_MARKER.size());
        if (found < 0)
            return old;
    }
    return old.left(found);
}

bool IsReadOnlyFile(const QFile &file)
{
    // No owner write bit is the read-only attribute, refused even where root could write.
    return file.exists() && (file.permissions() & QFileDevice::WriteOwner) == 0;
}

} // namespace

void CRunWindowBase::AppendLine(const QString &text)
{
    if (m_bCalculating)
        return;
    const bool hasBreak = text.endsWith(LINE_BREAK);
    if (m_bKeepLog) {
        QMutexLocker lock(&m_logLock);
        m_strLog += text;
        if (!hasBreak)
            m_strLog += LINE_BREAK;
    }
    OnLineAppended(hasBreak ? text.chopped(LINE_BREAK.size()) : text);
}

void CRunWindowBase::WriteHeader()
{
    Q_ASSERT(m_pInfo);
    {
        QMutexLocker lock(&m_logLock);
        m_strLog.clear();
    }
    OnLogCleared();

    QString line = m_pInfo->GetOpName() + u' ' + ExpandEnvVars(m_pInfo->m_strSrcPath, true);
    const QString arrow = Arrow();
    // Delete and Find have no target, so theirs is not expanded either.
    if (!arrow.isEmpty())
        line += arrow + ExpandEnvVars(m_pInfo->m_strDstPath, true);
    AppendLine(line);
    m_startTime = QDateTime::currentDateTime();
}

void CRunWindowBase::StampEndTime()
{
    m_endTime = QDateTime::currentDateTime();
}

void CRunWindowBase::WriteLogFile()
{
    // The settings folder stands in for the program's folder, which always existed; this one
    // may not yet on a first run.
    QDir().mkpath(GetSettingsFolder());
    const int saveLogHist = static_cast<int>(qMin<quint32>(FwSettings().m_nSaveLogHist, INT_MAX));
    WriteRunToLogFile(GetProgramFilePath(u"ferrowlog.txt"_s), FormatDateTime(m_startTime),
                      FormatDateTime(m_endTime), RunTitle(), LogText(), saveLogHist);
}

QString CRunWindowBase::RunTitle() const
{
    Q_ASSERT(m_pInfo);
    return m_pInfo->FormatTitle();
}

QString CRunWindowBase::Arrow() const
{
    Q_ASSERT(m_pInfo);
    switch (m_pInfo->m_nOpMode) {
    case OP_COMPARE:
        return u" <-> "_s;
    case OP_DELETE:
    case OP_FIND:
        return {};
    default:
        return u" --> "_s;
    }
}

QString CRunWindowBase::LogText() const
{
    QMutexLocker lock(&m_logLock);
    return m_strLog;
}

bool WriteRunToLogFile(const QString &path, const QString &startTime, const QString &endTime,
                       const QString &title, const QString &logText, int saveLogHist)
{
    // Opening for reading and writing both reads the old runs and tells whether the log may be
    // written at all (a locked or read-only log keeps what it has).
    QFile existing(path);
    if (IsReadOnlyFile(existing) || !existing.open(QIODevice::ReadWrite))
        return false;
    const QByteArray old = existing.readAll();
    existing.close();

    // The new log goes to a temporary file that replaces the old one only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A Linux text file ends its lines with LF; runs kept from a file written with CRLF are
    // changed to match, so the file never mixes the two.
    file.write(u">>>>> %1 [%2] Start\n"_s.arg(startTime, title).toUtf8());
    file.write(QString(logText).replace(LINE_BREAK, u"\n"_s).toUtf8());
    file.write(u"<<<<< %1 [%2] End\n\n"_s.arg(endTime, title).toUtf8());
    file.write(KeptEntries(old, saveLogHist).replace("\r\n", "\n"));
    return file.commit();
}
