// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

// The programs' texts are English in the code; other languages come from the .ts files beside
// this header, built into the programs. Formats other programs read (report and log lines,
// settings, clipboard formats, switches) are never translated.

// Installs the translation of the programs' texts for locale's language and, only when there is
// one, Qt's own translation for the same language, so a language without ours stays English
// throughout. Removes any installed before. Needs a Q(Core)Application; the translators are its
// children. Returns whether a translation of the programs' texts was installed.
bool InstallTranslations(const QLocale &locale = QLocale::system());

// Removes what InstallTranslations installed: every text is English again.
void RemoveTranslations();
