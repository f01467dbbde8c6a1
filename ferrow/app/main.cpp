// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/FerrowApp.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name from the arguments before handing them on.
    return CFerrowApp().Run(QCoreApplication::arguments().mid(1));
}
