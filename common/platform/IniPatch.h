// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// Sets values in the text of an ini file as QSettings reads it, leaving every other byte as it
// was: a writer that changes a few values without handing the whole file to QSettings.
namespace IniPatch {

struct Assignment {
    QString section; // "" or "General": keys outside any section
    QString key;
    QVariant value;  // QString or an integer
};

// The value as it stands after '=' (quoted and escaped where needed); none when this writer
// cannot write it (another type, control characters QSettings would write otherwise).
std::optional<QByteArray> ValueText(const QVariant &value);
// The text with the assignments made: existing keys rewritten in place (every occurrence),
// new keys at the end of their section, new sections at the end of the file. Empty when some
// section or key name needs escaping, a value has no ValueText, or the text continues lines
// with a trailing backslash: the caller then writes the file another way.
QByteArray Apply(const QByteArray &text, const QList<Assignment> &assignments);

} // namespace IniPatch
