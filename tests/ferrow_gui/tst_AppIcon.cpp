// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/FerrowGuiApp.h"
#include "tests/support/TestRegistry.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

// The icon comes from the .svg built into the program, drawn by Qt's SVG plugin: without either
// the window, tray and About box would silently have no picture.
class tst_AppIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void iconIsDrawnFromTheSvg()
    {
        const QIcon icon = AppIcon();
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(48, 48));
        // Outside the rounded square: transparent; left of the arrows: the background colour.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(QColor(image.pixel(6, 24)), QColor(0x2f, 0x7d, 0x5b));
    }
};

REGISTER_TEST(tst_AppIcon)
#include "tst_AppIcon.moc"
