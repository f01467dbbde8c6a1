// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the window program's module, which the program loads only to open a window.
#include "common/l10n/Translations.h"
#include "ferrow/gui/FerrowGuiApp.h"

#include <QApplication>

extern "C" Q_DECL_EXPORT int FerrowGuiMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallTranslations();
    return CFerrowGuiApp().Run(QCoreApplication::arguments().mid(1));
}
