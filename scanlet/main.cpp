// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/SlCommandLineInfo.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CSlCommandLineInfo info;
    info.Parse(app.arguments().mid(1));
    return 0;
}
