// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/SortObject.h"
#include "common/platform/FileSystem.h"

#include <QString>
#include <string>

// Bit 31 of the attribute word is never a file attribute; callers use it as their own mark.
constexpr quint32 ATTR_MARK = 0x80000000;

// Sort keys.
enum SortKey : int {
    SORT_NAME = 1,
    SORT_EXT = 2,
    SORT_SIZE = 3,
    SORT_DATE = 4,
    SORT_ATTR = 5,
    SORT_SUBPATH = 6,
};

// Process-wide in the design, one per thread here so listings on different threads cannot
// disturb each other's sorting.
extern thread_local int g_nSortKey;
extern thread_local bool g_bSortDescending;
// Names (the name key and every key's tie-break) compare as CompareNaturalNoCase; off by
// default, so a walk keeps its order.
extern thread_local bool g_bSortNaturalNames;

// The name order of a folder walk: ASCII letters folded, other units by value; names that
// differ only in case by their exact code units ("LOG" before "Log"), so the order is total.
int CompareNames(QStringView a, QStringView b);
// Names as people read them: runs of ASCII digits compare by their value ("note2" before
// "note10"), the rest with ASCII letters folded. Equal values written differently ("a01",
// "a1") and names that differ only in case fall back to the order above without its case
// step, so 0 means equal but for case.
int CompareNaturalNoCase(QStringView a, QStringView b);
// CompareNaturalNoCase, then by exact code units: a total order.
int CompareNamesNatural(QStringView a, QStringView b);
// Appends to key a form of name whose plain unit-by-unit order (a shorter key first when one
// is the start of the other) is the order of CompareNaturalNoCase, but for names that it only
// tells apart in its last step (equal keys: compare the names with CompareNaturalNoCase).
// Sorting many names by their keys spares parsing digit runs in every comparison.
void AppendNaturalKey(QStringView name, std::u16string &key);

// One entry of a folder listing.
class CFindData : public CSortObject<CFindData>
{
public:
    static constexpr qsizetype INLINE_NAME_MAX = 14;

    int SortCompare(const CFindData &a, const CFindData &b) const override;

    // A name of at most 14 units goes into the inline buffer, a longer one to m_strName.
    void SetName(const QString &name);
    void SetName(const char16_t *name, qsizetype length);
    QString GetName() const;
    // The name without a copy; valid while the entry is unchanged.
    QStringView GetNameView() const
    {
        if (!m_strName.isEmpty())
            return m_strName;
        qsizetype length = 0;
        while (length < INLINE_NAME_MAX && m_szName[length])
            ++length;
        return QStringView(m_szName, length);
    }
    // The name, prefixed by m_strSubPath and a separator ('/' for both sides; '\' is accepted in
    // a prefix that already ends with one).
    QString GetRelName(bool remote) const;
    // Fills attributes, mode, size and times from a find record (not the name).
    void SetFromRecord(const Platform::FindRecord &record);

    bool IsDirectory() const { return m_dwAttributes & FILE_ATTRIBUTE_DIRECTORY; }
    bool IsLink() const { return m_dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT; }
    // A folder a recursive walk may enter: a directory that is not a link.
    bool IsWalkableDir() const { return IsDirectory() && !IsLink(); }

    quint32 m_dwAttributes = 0;
    quint32 m_nMode = 0; // st_mode & (S_IFMT | 07777); 0 when not known (never listed locally)
    quint64 m_nFileSize = 0;
    quint64 m_nAuxSize = 0;
    quint64 m_ftCreation = 0;
    quint64 m_ftLastAccess = 0;
    quint64 m_ftLastWrite = 0;
    char16_t m_szName[16] = {};
    QString m_strName;
    QString m_strSubPath;
};
