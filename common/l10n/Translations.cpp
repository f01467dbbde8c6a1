// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/l10n/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// The object name marks the translators made here, so RemoveTranslations finds only these among
// the application's children and leaves any other translator installed.
const QString TRANSLATOR_NAME = u"ferrowTranslator"_s;

bool Install(const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(TRANSLATOR_NAME);
    // load tries the name, "_" and the locale's language parts in folder, for example
    // "ferrow_de.qm" for German; a translator that loads but cannot be installed is deleted rather
    // than left as a child.
    if (translator->load(locale, name, u"_"_s, folder) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

bool InstallTranslations(const QLocale &locale)
{
    // Removing first means a second call replaces the earlier languages instead of stacking them.
    RemoveTranslations();
    if (!QCoreApplication::instance())
        return false;
    Q_INIT_RESOURCE(l10n_translations);
    if (!Install(locale, u"ferrow"_s, u":/i18n"_s))
        return false;
    // Qt's own translation is optional, so its result does not change what is returned.
    Install(locale, u"qtbase"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return true;
}

void RemoveTranslations()
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        for (QTranslator *translator : app->findChildren<QTranslator *>(TRANSLATOR_NAME, Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
}
