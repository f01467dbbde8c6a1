// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

// Operation codes, in the order of the Operation box.
enum OpMode : int {
    OP_UPDATE = 0,
    OP_COPY = 1,
    OP_SYNC = 2,
    OP_MOVE = 3,
    OP_DELETE = 4,
    OP_GATHER = 5,
    OP_COMPARE = 6,
    OP_FIND = 7,
    OP_COUNT = 8,
};

// Option bits of a sheet.
constexpr quint32 OPT_INCLUDE = 0x0001;
constexpr quint32 OPT_EXCLUDE = 0x0002;
constexpr quint32 OPT_SUBDIRS = 0x0004;
constexpr quint32 OPT_HIDDEN = 0x0008;
constexpr quint32 OPT_NO_OVERWRITE = 0x0010;
constexpr quint32 OPT_OVERWRITE_ONLY = 0x0020;
constexpr quint32 OPT_BY_TARGET_SUBDIR = 0x0040;
constexpr quint32 OPT_IGNORE_ERROR = 0x0080;
constexpr quint32 OPT_BACKUP = 0x0100;
constexpr quint32 OPT_MODIFIED_AFTER = 0x0200;
constexpr quint32 OPT_BY_SIZE = 0x0400;
constexpr quint32 OPT_FTP_SRC = 0x1000;
constexpr quint32 OPT_FTP_DST = 0x2000;
constexpr quint32 OPT_FTP_ANY = OPT_FTP_SRC | OPT_FTP_DST;

// By Size mode: low 4 bits the comparison, next 4 bits the unit.
constexpr quint32 BYSIZE_EQUAL = 0x01;
constexpr quint32 BYSIZE_SMALLER = 0x02;
constexpr quint32 BYSIZE_KB = 0x10;
constexpr quint32 BYSIZE_MB = 0x20;

// Time format flag of FormatDateTime: leave the seconds out.
constexpr int TIME_NOSECONDS = 2;

// One job: a sheet of the main dialog.
class CFwInfo
{
public:
    // "Update" ... "Find"; an out-of-range code gives the name of Update.
    static QString OpName(int opMode);
    QString GetOpName() const { return OpName(m_nOpMode); }
    // Operation name, a blank, the label: the run window's title.
    QString FormatTitle() const;
    // Report = date and time without seconds, two blanks, operation name, a blank, text.
    void SetLastReport(const QString &text);
    // The Modified-After time becomes now (UTC file time).
    void StampRunTime();

    QString m_strLabel = QStringLiteral("Untitled");
    QString m_strSrcPath;
    QString m_strDstPath;
    QString m_strInclude;
    QString m_strExclude;
    int m_nOpMode = OP_UPDATE;
    quint32 m_nOptions = OPT_HIDDEN;
    QString m_strReport;
    bool m_bRunRecordChanged = false; // not stored
    quint64 m_ftModifiedAfter = 0;
    quint32 m_nBySize = 0;
    quint32 m_nBySizeMode = 0;
};

// The user's short date, a blank, the user's time (timeFlags TIME_NOSECONDS leaves seconds
// out). An invalid time means now.
QString FormatDateTime(const QDateTime &time = QDateTime(), int timeFlags = 0);
// The current time as a file time (100-ns units since 1601, UTC).
quint64 CurrentFileTime();
