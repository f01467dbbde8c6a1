// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlIconDelegate.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QListView>

using namespace Qt::StringLiterals;

// Large icons: each name has the room it needs, over up to three lines.
class tst_SlListIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void largeIconsGiveEachNameItsRoom();
    void nameLines_data();
    void nameLines();
};

// Every item gets the whole cell, not the width of the first item's name, and a long name
// wraps over the lines below its icon.
void tst_SlListIcons::largeIconsGiveEachNameItsRoom()
{
    const QString longName = u"a-very-long-file-name-without-any-blanks-0001.txt"_s;
    TestTree tree({u"a=1"_s, longName + u"=2"_s});
    ListWindow window(0);
    QVERIFY(window.Show(tree.Root()));
    auto *icons = qobject_cast<QListView *>(window.view->ItemView());
    QVERIFY(icons);
    const QRect shortRect = icons->visualRect(window.Model().index(window.RowOf(u"a"_s), 0));
    const QRect longRect = icons->visualRect(window.Model().index(window.RowOf(longName), 0));
    QVERIFY2(longRect.width() >= icons->gridSize().width() - 8,
             qPrintable(u"%1 of %2"_s.arg(longRect.width()).arg(icons->gridSize().width())));
    QCOMPARE(longRect.size(), shortRect.size());
    // Room for three lines of names below the icon.
    QVERIFY(longRect.height() >= icons->iconSize().height() + 3 * icons->fontMetrics().height());
}

void tst_SlListIcons::nameLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("whole"); // shown without elision
    QTest::newRow("short") << u"a.txt"_s << 1 << true;
    QTest::newRow("two lines, no blanks") << u"abcdefghijklmnopqrstuvwx.txt"_s << 2 << true;
    QTest::newRow("too long for three") << QString(u'x').repeated(200) << 3 << false;
}

void tst_SlListIcons::nameLines()
{
    QFETCH(QString, name);
    QFETCH(int, lines);
    QFETCH(bool, whole);
    QFont font;
    const QFontMetrics metrics(font);
    // A width of about 16 average characters.
    const int width = metrics.horizontalAdvance(QString(u'x').repeated(16));
    const QStringList shown = CSlIconDelegate::NameLines(name, font, width, CSlIconDelegate::MAX_LINES);
    QCOMPARE(shown.size(), lines);
    for (const QString &line : shown)
        QVERIFY(metrics.horizontalAdvance(line) <= width);
    QCOMPARE(shown.join(QString()) == name, whole);
    if (!whole)
        QVERIFY(shown.last().endsWith(QChar(0x2026)));
}

REGISTER_TEST(tst_SlListIcons)
#include "tst_SlListIcons.moc"
