// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

class CProfileStore;

// Bits of the Compare setting: which differences a Compare listing reports.
constexpr quint32 CMP_SRC_ALONE = 0x01; // source entries without a target namesake
constexpr quint32 CMP_DST_ALONE = 0x02; // target entries without a source namesake
constexpr quint32 CMP_SIZE = 0x04;      // paired files of different size
constexpr quint32 CMP_CONTENT = 0x08;   // paired files of equal size and different bytes
constexpr quint32 CMP_TIME = 0x10;      // paired files with different write times

// The copy tool's program-wide settings (section "Settings"), in the order they are stored.
class CFwSettings
{
public:
    void Load(const CProfileStore &store);
    // Writes only when dirty.
    void Save(CProfileStore &store);

    quint32 m_nOnTray = 0;
    quint32 m_nBufferSize = 1024;   // KB
    quint32 m_nBufferSizeFTP = 32;  // KB
    quint32 m_nHideDlg = 0;
    quint32 m_nShellBrowser = 0;
    quint32 m_nHistoryCount = 10;
    quint32 m_nCompare = 12;
    quint32 m_nSchedule = 0;
    quint32 m_nHour = 0;
    quint32 m_nSaveLog = 0;
    quint32 m_nSaveLogHist = 10;
    quint32 m_nTabMulti = 0;
    quint32 m_nRoundFileTime = 0;
    quint32 m_nNoCalcTotal = 0;
    // A Sync does not remove without consent more than this percentage of the target's files
    // (from 100 files on), nor anything when its source root is empty; 0 switches this off.
    quint32 m_nSyncGuard = 50;
    bool m_bDirty = false; // not stored
};

// The one settings record of the process, loaded at start-up. Written only on the
// user-interface thread; a run's worker reads it.
CFwSettings &FwSettings();

// Failure result of ExpandEnvVars.
inline const QString ENV_EXPAND_FAILED = QStringLiteral("%%");
// Replaces %NAME% references by the environment's values ("%%" gives one '%'). A missing or
// empty variable gives ENV_EXPAND_FAILED, after message 40121 through the installed prompt
// handler when showErrors. A leading "~" or "~/" becomes the home folder.
QString ExpandEnvVars(const QString &text, bool showErrors);
