// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/IniPatch.h"

#include <QHash>

#include <optional>

using namespace Qt::StringLiterals;

namespace IniPatch {
namespace {

// Names written as they are: QSettings escapes every other character in keys and sections.
bool IsPlainName(const QString &name)
{
    // Empty names are rejected, and so are any outside ASCII letters, digits, '_', '-' and '.'. A
    // key such as "a b" therefore makes Apply return empty.
    if (name.isEmpty())
        return false;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}

// Characters that stand unquoted in a value and read back as themselves.
bool IsBareChar(char16_t c)
{
    // A value made only of these characters is written without quotes, e.g. "/usr/bin".
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || QStringView(u"/._-+:~()").contains(QChar(c));
}

// Quote, backslash, newline, CR and tab are escaped. Any other control character yields none, so
// ValueText fails. For example a"b becomes "a\"b".
std::optional<QByteArray> QuotedText(const QString &text)
{
    QString out = u"\""_s;
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '"': out += "\\\""_L1; break;
        case '\\': out += "\\\\"_L1; break;
        case '\n': out += "\\n"_L1; break;
        case '\r': out += "\\r"_L1; break;
        case '\t': out += "\\t"_L1; break;
        default:
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
                return std::nullopt;
            out += ch;
        }
    }
    out += u'"';
    return out.toUtf8();
}

std::optional<QByteArray> StringText(const QString &value)
{
    // A leading '@' marks typed values (@ByteArray(...)); QSettings doubles it for plain text.
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    bool bare = true;
    for (const QChar ch : text)
        bare = bare && IsBareChar(ch.unicode());
    if (bare)
        return text.toUtf8();
    // Any character that is not bare forces quoting, e.g. "a b" becomes "a b" inside double
    // quotes.
    return QuotedText(text);
}

bool IsSection(const QByteArray &trimmed)
{
    return trimmed.startsWith('[') && trimmed.endsWith(']');
}

QString SectionName(const QByteArray &trimmed)
{
    const QString name = QString::fromUtf8(trimmed.mid(1, trimmed.size() - 2));
    // "[general]" maps to the empty section, the same one as keys before any header, so it matches
    // assignments to "" or "General".
    return name.compare("General"_L1, Qt::CaseInsensitive) == 0 ? QString() : name;
}

QString CanonicalSection(const QString &section)
{
    return section.compare("General"_L1, Qt::CaseInsensitive) == 0 ? QString() : section;
}

// The key of a "key=value" line, or empty for comments, blank lines and sections.
QString LineKey(const QByteArray &trimmed)
{
    if (trimmed.isEmpty() || trimmed.startsWith(';') || IsSection(trimmed))
        return {};
    const qsizetype eq = trimmed.indexOf('=');
    // A line with no '=' or starting with '=' has no key. The key is trimmed, so "a = 1" matches
    // key "a".
    return eq <= 0 ? QString() : QString::fromUtf8(trimmed.left(eq).trimmed());
}

bool EndsContinued(const QByteArray &line)
{
    qsizetype backslashes = 0;
    for (qsizetype i = line.size() - 1; i >= 0 && line.at(i) == '\\'; --i)
        ++backslashes;
    // An odd count means the last backslash is not escaped, so the line continues. "a\\" ends in
    // an escaped backslash, while "a\" continues.
    return backslashes % 2 == 1;
}

struct Pending {
    QByteArray line; // "key=value\n"
    bool placed = false;
};
using SectionMap = QHash<QString, QList<std::pair<QString, Pending>>>;

Pending *FindPending(SectionMap &wanted, const QString &section, const QString &key)
{
    auto it = wanted.find(section);
    if (it == wanted.end())
        return nullptr;
    for (auto &[name, pending] : *it) {
        if (name == key)
            return &pending;
    }
    return nullptr;
}

// Appends the section's keys not yet written, before the blank lines that end it.
void FlushSection(SectionMap &wanted, const QString &section, QList<QByteArray> &out)
{
    auto it = wanted.find(section);
    if (it == wanted.end())
        return;
    // Stepping back over trailing blank lines puts new keys right after the section's body, and
    // keeps the blank separator after them.
    qsizetype at = out.size();
    while (at > 0 && out.at(at - 1).trimmed().isEmpty())
        --at;
    for (auto &[name, pending] : *it) {
        if (!pending.placed) {
            out.insert(at++, pending.line);
            pending.placed = true;
        }
    }
}

} // namespace

std::optional<QByteArray> ValueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString().toUtf8();
    case QMetaType::QString:
        return StringText(value.toString());
    default:
        return std::nullopt;
    }
}

QByteArray Apply(const QByteArray &text, const QList<Assignment> &assignments)
{
    SectionMap wanted;
    for (const Assignment &assignment : assignments) {
        const std::optional<QByteArray> valueText = ValueText(assignment.value);
        const QString section = CanonicalSection(assignment.section);
        // One unwritable assignment rejects the whole batch, so the text is never partly changed.
        if (!valueText || !IsPlainName(assignment.key) || (!section.isEmpty() && !IsPlainName(section)))
            return {};
        wanted[section].append({assignment.key, Pending{assignment.key.toUtf8() + '=' + *valueText + '\n'}});
    }

    QList<QByteArray> lines = text.split('\n');
    // Splitting "a\nb\n" gives a trailing empty element, and dropping it keeps an extra newline
    // out. Each kept line gets '\n' back, so text without a final newline gains one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QByteArray> out;
    QString section;
    for (const QByteArray &line : std::as_const(lines)) {
        if (EndsContinued(line))
            return {};
        const QByteArray trimmed = line.trimmed();
        if (IsSection(trimmed)) {
            // The previous section is flushed before the switch, so its missing keys land at its
            // own end.
            FlushSection(wanted, section, out);
            section = SectionName(trimmed);
            out.append(line + '\n');
            continue;
        }
        // Every occurrence of the key within the section is replaced by the same line.
        if (Pending *pending = FindPending(wanted, section, LineKey(trimmed))) {
            out.append(pending->line);
            pending->placed = true;
            continue;
        }
        out.append(line + '\n');
    }
    FlushSection(wanted, section, out);

    // Sections with a key still unplaced had no header in the text. Each gets a new header at the
    // end of the file, preceded by a blank line, with "General" standing for the empty section.
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        bool missing = false;
        for (const auto &entry : std::as_const(*it))
            missing = missing || !entry.second.placed;
        if (!missing)
            continue;
        if (!out.isEmpty())
            out.append("\n");
        out.append('[' + (it.key().isEmpty() ? QByteArray("General") : it.key().toUtf8()) + "]\n");
        FlushSection(wanted, it.key(), out);
    }
    return out.join();
}

} // namespace IniPatch
