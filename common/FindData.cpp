// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FindData.h"

#include <algorithm>
#include <type_traits>

thread_local int g_nSortKey = SORT_NAME;
thread_local bool g_bSortDescending = false;
thread_local bool g_bSortNaturalNames = false;

namespace {


char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// Names compare with ASCII letters folded and every other unit by its value.
int CompareNoCase(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t ca = FoldAscii(pa[i]);
        const char16_t cb = FoldAscii(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

template<typename T>
int CompareValues(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// The part from the last dot of the last component, dot included; a view so that sorting
// allocates nothing.
QStringView ExtensionView(QStringView name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (c == u'.')
            return name.sliced(i);
        if (c == u'/' || c == u'\\')
            break;
    }
    return {};
}

int ComparePrimary(const CFindData &a, const CFindData &b)
{
    switch (g_nSortKey) {
    case SORT_EXT:
        return CompareNoCase(ExtensionView(a.GetNameView()), ExtensionView(b.GetNameView()));
    case SORT_SIZE:
        return CompareValues(a.m_nFileSize, b.m_nFileSize);
    case SORT_DATE:
        return CompareValues(a.m_ftLastWrite, b.m_ftLastWrite);
    case SORT_ATTR:
        return CompareValues(a.m_dwAttributes, b.m_dwAttributes);
    case SORT_SUBPATH:
        return CompareNoCase(a.m_strSubPath, b.m_strSubPath);
    default:
        return 0;
    }
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The digit run of text from i (i at a digit): i moves past it; the run's significant digits
// (leading zeros skipped) come back as begin and length.
void DigitRun(const char16_t *text, qsizetype size, qsizetype &i, qsizetype &begin, qsizetype &length)
{
    while (i < size && text[i] == u'0')
        ++i;
    begin = i;
    while (i < size && IsDigit(text[i]))
        ++i;
    length = i - begin;
}

// Compares two numbers of any length without converting them: more significant digits is
// larger, else the first differing digit decides.
int CompareDigitRuns(const char16_t *a, qsizetype lengthA, const char16_t *b, qsizetype lengthB)
{
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    for (qsizetype k = 0; k < lengthA; ++k)
        if (a[k] != b[k])
            return a[k] < b[k] ? -1 : 1;
    return 0;
}

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

} // namespace

int CompareNames(QStringView a, QStringView b)
{
    if (const int folded = CompareNoCase(a, b))
        return folded;
    return a.compare(b, Qt::CaseSensitive);
}

int CompareNaturalNoCase(QStringView a, QStringView b)
{
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(pa[i]) && IsDigit(pb[j])) {
            qsizetype beginA = 0, lengthA = 0, beginB = 0, lengthB = 0;
            DigitRun(pa, a.size(), i, beginA, lengthA);
            DigitRun(pb, b.size(), j, beginB, lengthB);
            if (const int byValue = CompareDigitRuns(pa + beginA, lengthA, pb + beginB, lengthB))
                return byValue;
            continue;
        }
        const char16_t ca = FoldAscii(pa[i++]);
        const char16_t cb = FoldAscii(pb[j++]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return CompareNoCase(a, b);
}

int CompareNamesNatural(QStringView a, QStringView b)
{
    if (const int natural = CompareNaturalNoCase(a, b))
        return natural;
    return a.compare(b, Qt::CaseSensitive);
}

void AppendNaturalKey(QStringView name, std::u16string &key)
{
    // A digit run becomes '0' (any digit compares with any other unit as '0' does, since no
    // other unit lies between the digits), then its count of significant digits plus one, then
    // those digits: equal runs compare equal, a longer one is the greater number.
    const char16_t *text = name.utf16();
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size;) {
        if (!IsDigit(text[i])) {
            key += FoldAscii(text[i++]);
            continue;
        }
        qsizetype begin = 0, length = 0;
        DigitRun(text, size, i, begin, length);
        key += u'0';
        key += char16_t(std::min<qsizetype>(length + 1, 0xffff));
        key.append(reinterpret_cast<const char16_t *>(text + begin), size_t(length));
    }
}

int CFindData::SortCompare(const CFindData &a, const CFindData &b) const
{
    if (const int primary = ComparePrimary(a, b))
        return g_bSortDescending ? -primary : primary;
    const int byName = g_bSortNaturalNames ? CompareNaturalNoCase(a.GetNameView(), b.GetNameView())
                                           : CompareNoCase(a.GetNameView(), b.GetNameView());
    // Only a name sort reverses the names; every other key breaks ties in ascending order.
    return (g_nSortKey == SORT_NAME && g_bSortDescending) ? -byName : byName;
}

void CFindData::SetName(const QString &name)
{
    if (name.size() > INLINE_NAME_MAX) {
        m_szName[0] = 0;
        m_strName = name;
        return;
    }
    SetName(reinterpret_cast<const char16_t *>(name.utf16()), name.size());
}

void CFindData::SetName(const char16_t *name, qsizetype length)
{
    if (length > INLINE_NAME_MAX) {
        m_szName[0] = 0;
        m_strName = QString(reinterpret_cast<const QChar *>(name), length);
        return;
    }
    std::copy_n(name, length, m_szName);
    m_szName[length] = 0;
    m_strName.clear();
}

QString CFindData::GetName() const
{
    return m_strName.isEmpty() ? GetNameView().toString() : m_strName;
}

QString CFindData::GetRelName(bool remote) const
{
    Q_UNUSED(remote); // both sides write '/' here
    if (m_strSubPath.isEmpty())
        return GetName();
    const QStringView name = GetNameView();
    const bool needsSeparator = !IsSeparator(m_strSubPath.back());
    QString rel;
    rel.reserve(m_strSubPath.size() + 1 + name.size());
    rel += m_strSubPath;
    if (needsSeparator)
        rel += u'/';
    rel += name;
    return rel;
}

void CFindData::SetFromRecord(const Platform::FindRecord &record)
{
    m_dwAttributes = record.dwFileAttributes;
    m_nMode = record.nMode;
    m_nFileSize = record.nFileSize;
    m_ftCreation = record.ftCreationTime;
    m_ftLastAccess = record.ftLastAccessTime;
    m_ftLastWrite = record.ftLastWriteTime;
}
