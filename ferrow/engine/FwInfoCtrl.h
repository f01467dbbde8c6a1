// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ferrow/engine/FwInfo.h"

#include <QList>
#include <QStringList>

class CProfileStore;

// The sheets in tab order, the active index and the history lists, with their layout in the
// profile store (the per-user store or an ini file, read and written the same way).
class CFwInfoCtrl
{
public:
    // False (and nothing changed) when the store holds no sheets. Reads at most SheetCount
    // sheets, and stops at the first missing section. Values out of range (an OpMode outside the
    // operations, an active index outside the sheets) are brought into range.
    bool LoadSheets(const CProfileStore &store);
    // Everything when m_bDirty, else only the run records.
    void SaveSheets(CProfileStore &store);
    // Report, DateLow and DateHigh of every sheet whose run record changed.
    void SaveRunResults(CProfileStore &store);

    void AddDefaultSheet();
    // False unless 0 < index < count.
    bool RemoveSheet(int index);
    void InsertSheet(int index, const CFwInfo &sheet);
    CFwInfo &GetSheet(int index);
    const CFwInfo &GetSheet(int index) const;
    int GetCount() const { return int(m_aSheets.size()); }
    int CountBackupSheets(int excluded) const;

    QList<CFwInfo> m_aSheets;
    int m_nActive = 0;
    QStringList m_aPathHistory;
    QStringList m_aMaskHistory;
    QStringList m_aFtpHistory;
    bool m_bDirty = false;
};
