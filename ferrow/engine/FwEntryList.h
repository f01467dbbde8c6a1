// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FindData.h"

#include <QString>
#include <deque>
#include <memory>
#include <vector>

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
    quint16 m_nNameLength = 0;
};

// The entries of one folder as a run lists them: packed records in blocks, their names in
// blocks of UTF-16 units, so a folder of a few hundred thousand entries costs little more than
// its names, and nothing is moved or doubled while the folder is read. The creation time and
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

    // The name of an entry of this list; the view stays valid until the list is cleared.
    QStringView GetNameView(const CFwEntry &entry) const
    {
        const char16_t *block = m_aNameBlocks[entry.m_nNamePos / NAME_BLOCK_UNITS].get();
        return QStringView(block + entry.m_nNamePos % NAME_BLOCK_UNITS, entry.m_nNameLength);
    }
    QString GetName(const CFwEntry &entry) const { return GetNameView(entry).toString(); }
    // The entry as the file operations take it.
    CFindData ToFindData(const CFwEntry &entry) const;

private:
    static constexpr quint32 NAME_BLOCK_UNITS = 32768;
    static_assert(NAME_BLOCK_UNITS >= Platform::MAX_NAME_UNITS);

    quint32 StoreName(QStringView name);

    std::deque<CFwEntry> m_aEntries;
    std::vector<std::unique_ptr<char16_t[]>> m_aNameBlocks;
    quint32 m_nBlockUsed = 0; // units used in the last name block
    CFindData m_lastKept;
};
