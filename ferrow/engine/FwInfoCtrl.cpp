// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwInfoCtrl.h"

#include "common/HistoryList.h"
#include "common/ProfileKeys.h"
#include "common/platform/ProfileStore.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Names of the three history lists, used both for loading and saving, so a list reads back under
// the name it was written with.
const QString HISTORY_PATH = u"Path"_s;
const QString HISTORY_MASK = u"Mask"_s;
const QString HISTORY_FTP = u"FTP"_s;

QString SheetSection(int index)
{
    // Sections count from one: index 0 is "Sheet1".
    return u"Sheet"_s + QString::number(index + 1);
}

// Unsigned values are stored as the bit pattern of a 32-bit int, so they read back whole.
quint32 ReadBits(const CProfileStore &store, const QString &section, const QString &name, quint32 defaultValue)
{
    // The casts round-trip through int: 0xFFFFFFFF is stored as -1 and reads back as 0xFFFFFFFF.
    return static_cast<quint32>(store.GetInt(section, name, static_cast<int>(defaultValue)));
}

void WriteBits(CProfileStore &store, const QString &section, const QString &name, quint32 value)
{
    store.WriteInt(section, name, static_cast<int>(value));
}

CFwInfo ReadSheet(const CProfileStore &store, int index)
{
    const QString section = SheetSection(index);
    CFwInfo sheet;
    // A missing label stays empty: the store only lacks one when it was written by hand.
    sheet.m_strLabel = store.GetString(section, u"Label"_s);
    sheet.m_strSrcPath = store.GetString(section, u"SrcPath"_s);
    sheet.m_strDstPath = store.GetString(section, u"DstPath"_s);
    sheet.m_strInclude = store.GetString(section, u"Include"_s);
    sheet.m_strExclude = store.GetString(section, u"Exclude"_s);
    sheet.m_nOpMode = store.GetInt(section, u"OpMode"_s, OP_UPDATE);
    // An unknown operation from an edited store becomes Update, the one that never deletes.
    if (sheet.m_nOpMode < 0 || sheet.m_nOpMode >= OP_COUNT)
        sheet.m_nOpMode = OP_UPDATE;
    sheet.m_nOptions = ReadBits(store, section, u"Options"_s, OPT_HIDDEN);
    sheet.m_strReport = store.GetString(section, u"Report"_s);
    // The 64-bit file time is kept as two 32-bit values; ReadBits returns unsigned, so the low
    // half is zero-extended: high 1 and low 0x80000000 give 0x180000000.
    const quint64 low = ReadBits(store, section, u"DateLow"_s, 0);
    const quint64 high = ReadBits(store, section, u"DateHigh"_s, 0);
    sheet.m_ftModifiedAfter = (high << 32) | low;
    sheet.m_nBySize = ReadBits(store, section, u"BySize"_s, 0);
    sheet.m_nBySizeMode = ReadBits(store, section, u"BySizeMode"_s, 0);
    return sheet;
}

// The run record is Report plus the split Modified-After time, the part a run changes, which
// SaveRunResults writes on its own.
void WriteRunRecord(CProfileStore &store, const QString &section, const CFwInfo &sheet)
{
    store.WriteString(section, u"Report"_s, sheet.m_strReport);
    // The cast keeps only the low 32 bits; the next line stores the high 32.
    WriteBits(store, section, u"DateLow"_s, static_cast<quint32>(sheet.m_ftModifiedAfter));
    WriteBits(store, section, u"DateHigh"_s, static_cast<quint32>(sheet.m_ftModifiedAfter >> 32));
}

void WriteSheet(CProfileStore &store, int index, const CFwInfo &sheet)
{
    const QString section = SheetSection(index);
    store.WriteString(section, u"Label"_s, sheet.m_strLabel);
    store.WriteString(section, u"SrcPath"_s, sheet.m_strSrcPath);
    store.WriteString(section, u"DstPath"_s, sheet.m_strDstPath);
    store.WriteString(section, u"Include"_s, sheet.m_strInclude);
    store.WriteString(section, u"Exclude"_s, sheet.m_strExclude);
    store.WriteInt(section, u"OpMode"_s, sheet.m_nOpMode);
    WriteBits(store, section, u"Options"_s, sheet.m_nOptions);
    WriteRunRecord(store, section, sheet);
    WriteBits(store, section, u"BySize"_s, sheet.m_nBySize);
    WriteBits(store, section, u"BySizeMode"_s, sheet.m_nBySizeMode);
}

} // namespace

bool CFwInfoCtrl::LoadSheets(const CProfileStore &store)
{
    m_bDirty = false;
    const int count = store.GetInt(PROFILE_SECTION_SETTINGS, u"SheetCount"_s, 0);
    // The count may have been edited by hand: read only the sheets the store holds, up to the
    // first missing section (every sheet the program writes has one).
    const QStringList sections = store.Sections();
    QList<CFwInfo> sheets;
    // Example: SheetCount 3 with sections Sheet1 and Sheet3 reads only the first sheet, because
    // Sheet2 is missing.
    for (int i = 0; i < count && sections.contains(SheetSection(i)); ++i)
        sheets.append(ReadSheet(store, i));
    // Without any sheet read, the current sheets, active index and histories are left as they are.
    if (sheets.isEmpty())
        return false;
    m_aSheets = std::move(sheets);
    m_nActive = store.GetInt(PROFILE_SECTION_SETTINGS, u"SheetActive"_s, 0);
    // A stored active index outside the sheets falls back to the first sheet.
    if (m_nActive < 0 || m_nActive >= GetCount())
        m_nActive = 0;

    LoadHistoryList(store, HISTORY_PATH, m_aPathHistory);
    LoadHistoryList(store, HISTORY_MASK, m_aMaskHistory);
    LoadHistoryList(store, HISTORY_FTP, m_aFtpHistory);
    return true;
}

void CFwInfoCtrl::SaveSheets(CProfileStore &store)
{
    // A collection that is not dirty still writes the run records a run may have changed.
    if (!m_bDirty) {
        SaveRunResults(store);
        return;
    }
    m_bDirty = false;
    // Sections of sheets beyond the new count stay in the store; SheetCount limits the reading.
    store.WriteInt(PROFILE_SECTION_SETTINGS, u"SheetCount"_s, GetCount());
    store.WriteInt(PROFILE_SECTION_SETTINGS, u"SheetActive"_s, m_nActive);
    for (int i = 0; i < GetCount(); ++i) {
        WriteSheet(store, i, m_aSheets[i]);
        // The full write included the run record, so its pending flag is cleared.
        m_aSheets[i].m_bRunRecordChanged = false;
    }
    SaveHistoryList(store, HISTORY_PATH, m_aPathHistory);
    SaveHistoryList(store, HISTORY_MASK, m_aMaskHistory);
    SaveHistoryList(store, HISTORY_FTP, m_aFtpHistory);
}

void CFwInfoCtrl::SaveRunResults(CProfileStore &store)
{
    for (int i = 0; i < GetCount(); ++i) {
        CFwInfo &sheet = m_aSheets[i];
        // Only sheets whose report or Modified-After time changed since the last write are
        // written.
        if (!sheet.m_bRunRecordChanged)
            continue;
        WriteRunRecord(store, SheetSection(i), sheet);
        sheet.m_bRunRecordChanged = false;
    }
}

void CFwInfoCtrl::AddDefaultSheet()
{
    // InsertSheet marks the collection dirty, so the next SaveSheets writes everything.
    InsertSheet(0, CFwInfo());
    m_nActive = 0;
}

bool CFwInfoCtrl::RemoveSheet(int index)
{
    // Sheet 0 can never be removed, so this call never leaves the collection empty.
    if (index <= 0 || index >= GetCount())
        return false;
    m_aSheets.removeAt(index);
    // Only an active index past the end moves: with three sheets and active 2, removing sheet 2
    // makes it 1.
    if (m_nActive >= GetCount())
        m_nActive = GetCount() - 1;
    m_bDirty = true;
    return true;
}

void CFwInfoCtrl::InsertSheet(int index, const CFwInfo &sheet)
{
    // The index is clamped: a negative one inserts at the front, and one past the count appends.
    m_aSheets.insert(qBound(0, index, GetCount()), sheet);
    m_bDirty = true;
}

CFwInfo &CFwInfoCtrl::GetSheet(int index)
{
    Q_ASSERT(index >= 0 && index < GetCount());
    // Release builds keep going on the nearest sheet; the collection is never left empty.
    if (m_aSheets.isEmpty())
        AddDefaultSheet();
    return m_aSheets[qBound(0, index, GetCount() - 1)];
}

const CFwInfo &CFwInfoCtrl::GetSheet(int index) const
{
    Q_ASSERT(index >= 0 && index < GetCount());
    // The const accessor cannot add a sheet, so on an empty collection it returns a shared default
    // sheet.
    static const CFwInfo none;
    if (m_aSheets.isEmpty())
        return none;
    return m_aSheets[qBound(0, index, GetCount() - 1)];
}

int CFwInfoCtrl::CountBackupSheets(int excluded) const
{
    int count = 0;
    for (int i = 0; i < GetCount(); ++i) {
        // An excluded value outside 0..count-1 matches no sheet, so every sheet with the Backup
        // option is counted.
        if (i != excluded && (m_aSheets[i].m_nOptions & OPT_BACKUP) != 0)
            ++count;
    }
    return count;
}
