// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The browser's command line: -caption:TEXT, -id:N and -root:FOLDER, each also with '/', in any
// letter case; -h/--help and -V/--version; and a folder to open, as a path or a file:// URI (the
// first one given; -root: wins over it). An argument that starts with '/' but is none of the
// three switches with their ':' is a path, so "/root" or "/idle" opens that folder.
struct CSlCommandLineInfo
{
    QString m_strCaption;
    int m_nId = 0;          // 0 stand-alone; 1 or 2 pick mode for the copy tool's source or target
    QString m_strRoot;      // empty: none given
    bool m_bRootGiven = false;
    QString m_strFolder;    // the first argument that is no switch, as given; empty: none
    bool m_bHelp = false;
    bool m_bVersion = false;

    // args without the program name.
    void Parse(const QStringList &args);
    // One argument, its leading '-' or '/' already removed.
    void ParseParam(const QString &param);
    // The folder the window opens at: -root:'s, else the folder argument's; empty: neither.
    QString StartFolder() const;
};
