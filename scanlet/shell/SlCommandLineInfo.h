// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The browser's command line: -caption:TEXT, -id:N and -root:FOLDER, each also with '/', in any
// letter case. Nothing else has an effect; in particular no file is opened.
struct CSlCommandLineInfo
{
    QString m_strCaption;
    int m_nId = 0;          // 0 stand-alone; 1 or 2 pick mode for the copy tool's source or target
    QString m_strRoot;      // empty: none given
    bool m_bRootGiven = false;

    // args without the program name.
    void Parse(const QStringList &args);
    // One argument, its leading '-' or '/' already removed.
    void ParseParam(const QString &param);
};
