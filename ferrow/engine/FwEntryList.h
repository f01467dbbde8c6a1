// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FindData.h"

#include <QString>
#include <array>
#include <deque>
#include <memory>
#include <vector>

// Room for one name widened from the narrow form a list keeps it in.
using CFwNameBuffer = std::array<char16_t, Platform::MAX_NAME_UNITS>;

// One entry of a run's folder listing, packed: what the run reads of an entry, with the name
// kept by the list that holds the entry.
struct CFwEntry
{
    bool IsDirectory() const { return m_dwAttributes & FILE_ATTRIBUTE_DIRECTORY; }
    bool IsLink() const { return m_dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT; }
    // A folder a recursive walk may enter: a directory that is not a link.
    bool IsWalkableDir() const { return IsDirectory() && !IsLink(); }

    quint64 m_nFileSize = 0;
    quint64 m_ftLastAccess = 0;
    quint64 m_ftLastWrite = 0;
    quint32 m_dwAttributes = 0; // ATTR_MARK is the run's mark
    quint32 m_nNamePos = 0;     // the name's first unit in the list's name blocks
    quint16 m_nMode = 0;        // st_mode & (S_IFMT | 07777) fits in 16 bits
    quint16 m_nNameLength = 0;  // units; NAME_WIDE set when the list keeps it in UTF-16

    static constexpr quint16 NAME_WIDE = 0x8000;
    qsizetype NameLength() const { return m_nNameLength & ~NAME_WIDE; }
    bool IsNameWide() const { return m_nNameLength & NAME_WIDE; }
};

// The entries of one folder as a run lists them: packed records in blocks, their names in
// blocks of bytes (one a unit where every unit is below 0x100, as in most names, else UTF-16),
// so a folder of a few hundred thousand entries costs little more than its names, and nothing
// is moved or doubled while the folder is read. The creation time and
// the second size of a listing are not kept: a run reads neither.
class CFwEntryList
{
public:
    CFwEntryList() = default;
    CFwEntryList(const CFwEntryList &) = delete;
    CFwEntryList &operator=(const CFwEntryList &) = delete;

    void Append(const CFindData &entry);
    // Appends entry and returns it, kept until the next call: a listing's KeepEntry.
    CFindData *Keep(CFindData &&entry);
    // Empties the list, keeping one block of each kind for the next folder.
    void Clear();
    // Orders the entries by CompareNames, so a run reports in the same order whatever order the
    // file system lists in.
    void SortByName();

    qsizetype GetCount() const { return qsizetype(m_aEntries.size()); }
    bool IsEmpty() const { return m_aEntries.empty(); }
    CFwEntry &GetAt(qsizetype index) { return m_aEntries[size_t(index)]; }
    const CFwEntry &GetAt(qsizetype index) const { return m_aEntries[size_t(index)]; }
    auto begin() { return m_aEntries.begin(); }
    auto end() { return m_aEntries.end(); }
    auto begin() const { return m_aEntries.begin(); }
    auto end() const { return m_aEntries.end(); }

    // The name of an entry of this list: a view into the list (valid until it is cleared) or,
    // for a name kept narrow, into buffer (valid until buffer is used again).
    QStringView GetNameView(const CFwEntry &entry, CFwNameBuffer &buffer) const;
    QString GetName(const CFwEntry &entry) const;
    // CompareNames of the names of two entries of this list.
    int CompareNames(const CFwEntry &a, const CFwEntry &b) const;
    // The entry as the file operations take it.
    CFindData ToFindData(const CFwEntry &entry) const;

private:
    static constexpr quint32 NAME_BLOCK_BYTES = 65536;
    static_assert(NAME_BLOCK_BYTES > 2 * Platform::MAX_NAME_UNITS);

    const char *NameBytes(const CFwEntry &entry) const
    {
        return m_aNameBlocks[entry.m_nNamePos / NAME_BLOCK_BYTES].get() + entry.m_nNamePos % NAME_BLOCK_BYTES;
    }
    void StoreName(QStringView name, CFwEntry &entry);

    std::deque<CFwEntry> m_aEntries;
    std::vector<std::unique_ptr<char[]>> m_aNameBlocks;
    quint32 m_nBlockUsed = 0; // bytes used in the last name block
    CFindData m_lastKept;
};
