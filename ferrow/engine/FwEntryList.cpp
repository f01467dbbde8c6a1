// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwEntryList.h"

#include <algorithm>

void CFwEntryList::Append(const CFindData &entry)
{
    const QStringView name = entry.GetNameView();
    CFwEntry &packed = m_aEntries.emplace_back();
    packed.m_nFileSize = entry.m_nFileSize;
    packed.m_ftLastAccess = entry.m_ftLastAccess;
    packed.m_ftLastWrite = entry.m_ftLastWrite;
    packed.m_dwAttributes = entry.m_dwAttributes;
    packed.m_nMode = quint16(entry.m_nMode);
    packed.m_nNameLength = quint16(name.size());
    packed.m_nNamePos = StoreName(name);
}

CFindData *CFwEntryList::Keep(CFindData &&entry)
{
    Append(entry);
    m_lastKept = std::move(entry);
    return &m_lastKept;
}

void CFwEntryList::Clear()
{
    m_aEntries.clear();
    if (m_aNameBlocks.size() > 1)
        m_aNameBlocks.resize(1);
    m_nBlockUsed = 0;
}

void CFwEntryList::SortByName()
{
    std::sort(m_aEntries.begin(), m_aEntries.end(), [this](const CFwEntry &a, const CFwEntry &b) {
        return CompareNames(GetNameView(a), GetNameView(b)) < 0;
    });
}

CFindData CFwEntryList::ToFindData(const CFwEntry &entry) const
{
    CFindData data;
    data.m_dwAttributes = entry.m_dwAttributes;
    data.m_nMode = entry.m_nMode;
    data.m_nFileSize = entry.m_nFileSize;
    data.m_ftLastAccess = entry.m_ftLastAccess;
    data.m_ftLastWrite = entry.m_ftLastWrite;
    const QStringView name = GetNameView(entry);
    data.SetName(name.utf16(), name.size());
    return data;
}

// A name never spans two blocks, so a block is only started when the last one is too full.
quint32 CFwEntryList::StoreName(QStringView name)
{
    const quint32 length = quint32(name.size());
    if (m_aNameBlocks.empty() || m_nBlockUsed + length > NAME_BLOCK_UNITS) {
        m_aNameBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(NAME_BLOCK_UNITS));
        m_nBlockUsed = 0;
    }
    const quint32 block = quint32(m_aNameBlocks.size() - 1);
    std::copy_n(name.utf16(), length, m_aNameBlocks.back().get() + m_nBlockUsed);
    const quint32 position = block * NAME_BLOCK_UNITS + m_nBlockUsed;
    m_nBlockUsed += length;
    return position;
}
