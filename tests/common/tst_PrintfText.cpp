// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PrintfText.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_PrintfText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholdersAreFilledInOrder_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("summary") << u"%d file(s), %sKB"_s << QStringList{u"3"_s, u"1,024"_s} << u"3 file(s), 1,024KB"_s;
        // "%2d" right-aligns the number in two columns and "%02d" pads it with zeros, so 12 and 3
        // give "12:03".
        QTest::newRow("12:03") << u"%2d:%02d remaining"_s << QStringList{u"12"_s, u"3"_s} << u"12:03 remaining"_s;
        // With 0 the width of two puts a space before the digit: " 0:45".
        QTest::newRow(" 0:45") << u"%2d:%02d remaining"_s << QStringList{u"0"_s, u"45"_s} << u" 0:45 remaining"_s;
        QTest::newRow("error note") << u"  *** Error(%d)"_s << QStringList{u"5"_s} << u"  *** Error(5)"_s;
        // Text around a placeholder is kept unit for unit, whatever its script.
        QTest::newRow("japanese") << u"環境変数\"%s\"が見つかりません。"_s << QStringList{u"HOME"_s} << u"環境変数\"HOME\"が見つかりません。"_s;
        // A placeholder with no argument left becomes empty, so both spaces around it remain.
        QTest::newRow("missing argument") << u"%d file(s), %d tree(s) moved"_s << QStringList{u"1"_s} << u"1 file(s),  tree(s) moved"_s;
        // "%%" gives one percent sign and takes no argument. "%u" takes the next argument just as
        // "%d" does.
        QTest::newRow("percent sign") << u"%d%% of %u"_s << QStringList{u"50"_s, u"8"_s} << u"50% of 8"_s;
    }
    void placeholdersAreFilledInOrder()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        // Arguments arrive as ready-made text and are used left to right, one per placeholder, so
        // "1,024" passes through "%s" unchanged.
        QCOMPARE(FormatPrintf(format, args), expected);
    }
};

REGISTER_TEST(tst_PrintfText)
#include "tst_PrintfText.moc"
