// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FTPFindFiles.h"
#include "ferrow/engine/FwEntryList.h"

// A listing whose entries go to a packed entry list: the target side of a run, and the base of
// the run itself for the source side. The array of the base stays empty, so its entry
// accessors are hidden here.
class CFwListing : public CFTPFindFiles
{
public:
    CFwEntryList m_entries;

    qsizetype GetCount() const = delete;
    bool IsEmpty() const = delete;
    void SortByName() = delete;
    void GetAt(qsizetype) const = delete;
    void operator[](qsizetype) const = delete;
    void begin() const = delete;
    void end() const = delete;

protected:
    CFindData *KeepEntry(CFindData &&entry) override { return m_entries.Keep(std::move(entry)); }
    void ClearEntries() override { m_entries.Clear(); }
};
