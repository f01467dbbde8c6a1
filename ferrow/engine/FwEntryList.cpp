// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwEntryList.h"

#include <algorithm>
#include <cstring>

namespace {

// True when every unit fits in one byte, so the name can be stored one byte per unit; an empty
// name counts as narrow.
bool IsNarrow(QStringView name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x100; });
}

unsigned char FoldAscii(unsigned char c)
{
    // Folds only ASCII letters; Latin-1 letters above 0x7F compare by their raw byte.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// CompareNames for two names kept narrow: their units are their bytes.
int CompareNarrowNames(const char *a, qsizetype lengthA, const char *b, qsizetype lengthB)
{
    const auto *pa = reinterpret_cast<const unsigned char *>(a);
    const auto *pb = reinterpret_cast<const unsigned char *>(b);
    const qsizetype common = std::min(lengthA, lengthB);
    for (qsizetype i = 0; i < common; ++i) {
        const unsigned char ca = FoldAscii(pa[i]);
        const unsigned char cb = FoldAscii(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // On equal folded units the shorter name sorts first; only names of equal length and equal
    // folded text fall back to the exact bytes, so "ABC" sorts before "abc" because 'A' is below
    // 'a'.
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    const int exact = std::memcmp(pa, pb, size_t(common));
    return exact < 0 ? -1 : exact > 0 ? 1 : 0;
}

} // namespace

void CFwEntryList::Append(const CFindData &entry)
{
    // The entry is added first and filled in place; its name goes to the shared name blocks, not
    // into the entry.
    CFwEntry &packed = m_aEntries.emplace_back();
    packed.m_nFileSize = entry.m_nFileSize;
    packed.m_ftLastAccess = entry.m_ftLastAccess;
    packed.m_ftLastWrite = entry.m_ftLastWrite;
    packed.m_dwAttributes = entry.m_dwAttributes;
    packed.m_nMode = quint16(entry.m_nMode);
    StoreName(entry.GetNameView(), packed);
}

CFindData *CFwEntryList::Keep(CFindData &&entry)
{
    // The returned pointer points at m_lastKept, so it stays valid only until the next Keep
    // overwrites that record.
    Append(entry);
    m_lastKept = std::move(entry);
    return &m_lastKept;
}

void CFwEntryList::Clear()
{
    m_aEntries.clear();
    // The first block is kept so a refilled list reuses its memory; its old names are overwritten
    // from offset 0.
    if (m_aNameBlocks.size() > 1)
        m_aNameBlocks.resize(1);
    m_nBlockUsed = 0;
}

void CFwEntryList::SortByName()
{
    std::sort(m_aEntries.begin(), m_aEntries.end(),
              [this](const CFwEntry &a, const CFwEntry &b) { return CompareNames(a, b) < 0; });
}

QStringView CFwEntryList::GetNameView(const CFwEntry &entry, CFwNameBuffer &buffer) const
{
    const char *bytes = NameBytes(entry);
    const qsizetype length = entry.NameLength();
    // Wide names are viewed in place in their block; narrow ones are widened into buffer, so the
    // view must not outlive buffer.
    if (entry.IsNameWide())
        return QStringView(reinterpret_cast<const char16_t *>(bytes), length);
    std::transform(bytes, bytes + length, buffer.begin(),
                   [](char c) { return char16_t(static_cast<unsigned char>(c)); });
    return QStringView(buffer.data(), length);
}

QString CFwEntryList::GetName(const CFwEntry &entry) const
{
    const char *bytes = NameBytes(entry);
    if (entry.IsNameWide())
        return QString(reinterpret_cast<const QChar *>(bytes), entry.NameLength());
    return QString::fromLatin1(bytes, entry.NameLength());
}

int CFwEntryList::CompareNames(const CFwEntry &a, const CFwEntry &b) const
{
    // Two narrow names compare on their bytes without widening; a wide name on either side sends
    // both through the general comparison.
    if (!a.IsNameWide() && !b.IsNameWide())
        return CompareNarrowNames(NameBytes(a), a.NameLength(), NameBytes(b), b.NameLength());
    CFwNameBuffer bufferA;
    CFwNameBuffer bufferB;
    return ::CompareNames(GetNameView(a, bufferA), GetNameView(b, bufferB));
}

CFindData CFwEntryList::ToFindData(const CFwEntry &entry) const
{
    CFindData data;
    data.m_dwAttributes = entry.m_dwAttributes;
    data.m_nMode = entry.m_nMode;
    data.m_nFileSize = entry.m_nFileSize;
    data.m_ftLastAccess = entry.m_ftLastAccess;
    data.m_ftLastWrite = entry.m_ftLastWrite;
    CFwNameBuffer buffer;
    const QStringView name = GetNameView(entry, buffer);
    // The name is handed to SetName while buffer, which may hold its units, is still in scope.
    data.SetName(name.utf16(), name.size());
    return data;
}

// A name never spans two blocks, so a block is only started when the last one is too full.
// UTF-16 names start at an even byte.
void CFwEntryList::StoreName(QStringView name, CFwEntry &entry)
{
    const bool wide = !IsNarrow(name);
    const quint32 length = quint32(name.size());
    const quint32 bytes = wide ? 2 * length : length;
    // A wide name rounds the offset up to even: 7 bytes used gives offset 8, while 8 used stays 8.
    quint32 offset = wide ? (m_nBlockUsed + 1) & ~1U : m_nBlockUsed;
    // A name that would pass the block's end starts a new block at offset 0, and the rest of the
    // old block stays unused.
    if (m_aNameBlocks.empty() || offset + bytes > NAME_BLOCK_BYTES) {
        m_aNameBlocks.push_back(std::make_unique_for_overwrite<char[]>(NAME_BLOCK_BYTES));
        offset = 0;
    }
    char *target = m_aNameBlocks.back().get() + offset;
    if (wide)
        std::memcpy(target, name.utf16(), bytes);
    else
        std::transform(name.begin(), name.end(), target, [](QChar c) { return char(c.unicode()); });
    // One number holds both the block index and the offset: index times NAME_BLOCK_BYTES plus
    // offset.
    entry.m_nNamePos = quint32(m_aNameBlocks.size() - 1) * NAME_BLOCK_BYTES + offset;
    // NAME_WIDE is or-ed into the length field to mark a wide name; the length counts units, not
    // bytes.
    entry.m_nNameLength = quint16(length | (wide ? CFwEntry::NAME_WIDE : 0));
    // The next name starts right after this one's bytes; a wide one then rounds up again.
    m_nBlockUsed = offset + bytes;
}
