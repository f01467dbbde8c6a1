// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PathText.h"

#include "common/platform/Errors.h"
#include "common/platform/FileSystem.h"
#include "common/platform/NameCodec.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Path text helpers for a platform where both sides use '/', though '\' is still taken as a
// separator when reading. Paths split into views of folder, base name and extension. Match, a glob
// matcher that folds case for ASCII letters only, compares these views part by part or the whole
// text at once. The remaining helpers parse space-separated tokens, group digits with commas, turn
// error codes and disk space into text, and climb a path to its mount point.
bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Names compare with ASCII case folding only, so a mask means the same in every locale.
char16_t FoldAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
}

qsizetype LastSeparator(QStringView path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path[i]))
            return i;
    }
    return -1;
}

// Views into the caller's text, so the per-entry mask match allocates nothing.
struct PathParts {
    QStringView folder;
    QStringView base;
    QStringView ext;
};

PathParts SplitViews(QStringView path)
{
    // No separator gives nameStart 0 and an empty folder. "/a/b.tar.gz" splits into "/a/", "b.tar"
    // and ".gz", and ".bashrc" into "", "" and ".bashrc"; the extension keeps its dot.
    const qsizetype nameStart = LastSeparator(path) + 1;
    const QStringView name = path.mid(nameStart);
    const qsizetype dot = name.lastIndexOf(u'.');
    PathParts parts;
    parts.folder = path.left(nameStart);
    parts.base = dot < 0 ? name : name.left(dot);
    parts.ext = dot < 0 ? QStringView() : name.mid(dot);
    return parts;
}

// Whether text, lower-cased, contains fragment as it stands (no copy of text).
bool ContainsInLowered(QStringView text, QStringView fragment)
{
    // Only text is folded, so fragment must already be lower case. A fragment longer than text
    // makes last negative and the result false, while an empty fragment is always found.
    const qsizetype last = text.size() - fragment.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype j = 0;
        while (j < fragment.size() && FoldAscii(text[i + j]) == fragment[j].unicode())
            ++j;
        if (j == fragment.size())
            return true;
    }
    return false;
}

// Glob match with one backtrack point: '*' takes any run (separators included), '?' one
// character. The separator rule lets the pattern end where the text goes on with a separator.
int Match(QStringView text, QStringView pattern, bool separatorRule)
{
    const qsizetype textEnd = text.size();
    const qsizetype patternEnd = pattern.size();
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    for (;;) {
        if (p < patternEnd) {
            const QChar c = pattern[p];
            if (c == u'*') {
                // A trailing '*' takes the rest of the text at once, separators included.
                if (++p == patternEnd)
                    return 0;
                // This is the backtrack point: on a later mismatch, matching restarts after the
                // star, with the star taking one more character.
                starP = p;
                starT = t;
                continue;
            }
            if (t < textEnd && (c == u'?' || FoldAscii(c) == FoldAscii(text[t]))) {
                ++p;
                ++t;
                continue;
            }
        } else if (t == textEnd || (separatorRule && IsSeparator(text[t]))) {
            return 0;
        }
        // With no star to fall back on, or once the star has taken all the text, there is no
        // match. "a*c" on "abc" backtracks once, the star takes "b", and the text matches.
        if (starP < 0 || starT >= textEnd)
            return -1;
        p = starP;
        t = ++starT;
    }
}

} // namespace

void AddSlash(QString &text, bool /*remote*/)
{
    // Local and remote paths both use '/' on this platform.
    if (!EndsWithSlash(text))
        text += u'/';
}

bool EndsWithSlash(const QString &text)
{
    return !text.isEmpty() && IsSeparator(text.back());
}

QString JoinPath(bool remote, const QString &folder, const QString &name)
{
    // An empty folder or a null name returns folder as it is; an empty but non-null name still
    // gets the slash.
    if (folder.isEmpty() || name.isNull())
        return folder;
    QString path = folder;
    AddSlash(path, remote);
    const qsizetype nameStart = path.size();
    path += name;
    // A local name may hold a literal '\'; only a remote name uses it as a separator.
    if (remote)
        std::replace(path.begin() + nameStart, path.end(), u'\\', u'/');
    return path;
}

void ToForwardSlashes(QString &text)
{
    text.replace(u'\\', u'/');
}

void ToBackslashes(QString &text)
{
    text.replace(u'/', u'\\');
}

bool RemoveTrailingSlash(QString &text)
{
    if (!EndsWithSlash(text))
        return false;
    text.chop(1);
    return true;
}

bool IsDriveRoot(const QString &text)
{
    return Platform::IsMountRoot(text);
}

bool RemoveFileSpec(QString &path)
{
    const qsizetype separator = LastSeparator(path);
    if (separator < 0)
        return false;
    const qsizetype oldSize = path.size();
    // A name directly below the root keeps the root, as X:\name keeps X:\ on a drive.
    path.truncate(separator == 0 ? 1 : separator);
    return path.size() != oldSize;
}

QString SplitPathParts(const QString &path, unsigned parts, unsigned *presence)
{
    const PathParts split = SplitViews(path);
    if (presence) {
        unsigned present = 0;
        if (!split.folder.isEmpty())
            present |= SPLIT_FOLDER;
        if (!split.base.isEmpty())
            present |= SPLIT_BASE;
        if (!split.ext.isEmpty())
            present |= SPLIT_EXT;
        *presence = present;
    }
    QString result;
    if (parts & SPLIT_FOLDER)
        result += split.folder;
    if (parts & SPLIT_BASE)
        result += split.base;
    if (parts & SPLIT_EXT)
        result += split.ext;
    return result;
}

void MakeLower(QString &text)
{
    for (QChar &c : text)
        c = QChar(FoldAscii(c));
}

int WildMatch(const QString &text, const QString &pattern, bool separatorRule)
{
    return Match(text, pattern, separatorRule);
}

int PathMatch(const QString &name, const QString &mask, bool separatorRule, int mode)
{
    if (separatorRule)
        return Match(name, mask, true);
    // ClassifyMask always sets bit 1, adds bit 2 for wildcards and bit 4 for '.', ':' or a
    // separator. Only a plain word (mode 1) takes the fragment search below.
    if (mode == 0 || (mode & 0x6) != 0) {
        // Part by part, so wildcards never cross the last dot: "*" is a name without extension.
        const PathParts n = SplitViews(name);
        const PathParts m = SplitViews(mask);
        // An empty mask folder or base matches whatever the name has in that part.
        if (!m.folder.isEmpty() && Match(n.folder, m.folder, false) != 0)
            return -1;
        if (!m.base.isEmpty() && Match(n.base, m.base, false) != 0)
            return -1;
        // The extension is always compared, so mask "*" refuses "a.txt" (".txt" against nothing)
        // and "*.*" refuses "a", whose empty extension cannot match ".*".
        return Match(n.ext, m.ext, false);
    }
    // Name search: a plain fragment of the lower-cased base name; callers pass it lower-cased.
    return ContainsInLowered(SplitViews(name).base, mask) ? 0 : -1;
}

int ClassifyMask(const QString &mask)
{
    // "report" gives 1, "a?" gives 3, and "*.txt" gives 7.
    int mode = 1;
    if (mask.contains(u'*') || mask.contains(u'?'))
        mode |= 2;
    for (QChar c : mask) {
        if (c == u'.' || c == u'/' || c == u':' || c == u'\\') {
            mode |= 4;
            break;
        }
    }
    return mode;
}

QString NextToken(const QString &text, qsizetype &cursor)
{
    const qsizetype end = text.size();
    qsizetype i = qBound(qsizetype(0), cursor, end);
    for (;;) {
        // Only spaces separate tokens, and an empty result means the text is used up; the cursor
        // is clamped first, so any starting value is accepted.
        while (i < end && text[i] == u' ')
            ++i;
        if (i == end) {
            cursor = end;
            return {};
        }
        if (text[i] != u'"') {
            qsizetype stop = text.indexOf(u' ', i);
            if (stop < 0)
                stop = end;
            cursor = stop < end ? stop + 1 : end;
            return text.mid(i, stop - i);
        }
        const qsizetype close = text.indexOf(u'"', i + 1);
        if (close < 0) {
            // An unclosed quote ends the text.
            cursor = end;
            return {};
        }
        if (close > i + 1) {
            // The cursor goes just past the closing quote, so "ab"cd in quotes-then-letters form
            // gives "ab" and then "cd".
            cursor = close + 1;
            return text.mid(i + 1, close - i - 1);
        }
        i = close + 1; // "" holds nothing: go on with the next token
    }
}

QString FormatNumber(quint64 value)
{
    const QString digits = QString::number(value);
    QString result;
    result.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: 1234567
        // gets commas before its second and fifth digits, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += u',';
        result += digits[i];
    }
    return result;
}

QString GetErrorText(quint32 code)
{
    if (code == 0)
        code = Platform::GetLastError();
    // The remote range is tested on the low 16 bits only, while the full code goes to
    // Platform::ErrorText.
    const quint32 low = code & 0xFFFF;
    // Remote-layer numbers: no remote connection is ever opened, so no server text exists.
    QString text = (low >= 12000 && low <= 12175) ? u"Remote transfer error."_s : Platform::ErrorText(code);
    TrimTrailingSpace(text);
    if (text.isEmpty())
        text = u"Unknown error"_s;
    return text;
}

void TrimTrailingSpace(QString &text)
{
    qsizetype size = text.size();
    while (size > 0 && text[size - 1].isSpace())
        --size;
    text.truncate(size);
}

bool GetDiskSpace(const QString &root, quint64 *totalClusters, quint64 *freeClusters, quint32 *clusterSize)
{
    quint64 size = 0;
    quint64 total = 0;
    quint64 free = 0;
    if (!Platform::GetDiskFreeSpace(root, size, total, free))
        return false;
    // A zero cluster size, or one above 32 bits, is refused, since the size is handed out as
    // quint32 and FormatClusterSize divides by it.
    if (size == 0 || size > std::numeric_limits<quint32>::max())
        return false;
    if (totalClusters)
        *totalClusters = total;
    if (freeClusters)
        *freeClusters = free;
    if (clusterSize)
        *clusterSize = static_cast<quint32>(size);
    return true;
}

QString FormatClusterSize(quint64 clusters, quint32 clusterSize)
{
    if (clusterSize == 0)
        return {};
    // With 4096-byte clusters, 256 of them make a megabyte and 1000 clusters give 3MB, truncated;
    // a cluster larger than 1 MiB gives no text.
    const quint64 clustersPerMB = 1048576 / clusterSize;
    if (clustersPerMB == 0)
        return {};
    quint64 value = clusters / clustersPerMB;
    QLatin1String unit("MB");
    if (value == 0) {
        // Less than a megabyte: kilobytes rounded to the nearest.
        const unsigned __int128 bytes = static_cast<unsigned __int128>(clusters) * clusterSize;
        value = static_cast<quint64>((bytes + 512) / 1024);
        if (value != 0)
            unit = QLatin1String("KB");
    }
    return FormatNumber(value) + unit;
}

bool GetDiskSpaceText(const QString &root, QString *totalText, QString *freeText, quint32 *clusterSize)
{
    quint64 total = 0;
    quint64 free = 0;
    quint32 size = 0;
    if (!GetDiskSpace(root, &total, &free, &size))
        return false;
    if (totalText)
        *totalText = FormatClusterSize(total, size);
    if (freeText)
        *freeText = FormatClusterSize(free, size);
    if (clusterSize)
        *clusterSize = size;
    return true;
}

QString ParentFolder(const QString &path)
{
    QString parent = path;
    RemoveFileSpec(parent);
    return parent;
}

bool IsAtOrBelow(const QString &path, const QString &folder)
{
    if (folder.isEmpty() || !path.startsWith(folder))
        return false;
    // The match must end at a separator, so "/home/ab" is not below "/home/a"; a folder ending in
    // '/', such as "/", needs no further check.
    return path.size() == folder.size() || folder.endsWith(u'/') || path.at(folder.size()) == u'/';
}

QString MountPointOf(QString path)
{
    // Climbs one separator at a time; when RemoveFileSpec takes nothing, as for "/" or a bare
    // name, the path is returned even if no mount root was found.
    while (!Platform::IsMountRoot(path)) {
        if (!RemoveFileSpec(path))
            break;
    }
    return path;
}

QByteArray FileUri(const QString &path)
{
    // '/' is left unescaped so the path keeps its structure, and the other encoded bytes outside
    // the unreserved set are percent-escaped.
    return "file://" + Platform::EncodeName(path).toPercentEncoding("/");
}
