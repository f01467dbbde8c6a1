// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/l10n/Translations.h"

#include <QProcessEnvironment>

// The tests assert the programs' own Japanese texts, so every test process starts with the
// Japanese translation installed (as under LANG=ja_JP.UTF-8); a test of the English texts
// switches with UseEnglishTexts and back with UseJapaneseTexts.
inline bool UseJapaneseTexts()
{
    return InstallTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
}

inline void UseEnglishTexts()
{
    RemoveTranslations();
}

// An environment for a child program whose texts follow lang ("ja_JP.UTF-8", "en_US.UTF-8").
inline QProcessEnvironment EnvironmentWithLanguage(const QString &lang)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    return env;
}
