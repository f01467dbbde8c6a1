// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwStrings.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_FwStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholdersAreFilledInOrder_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("summary") << int(IDS_SUMMARY_FILES) << QStringList{u"3"_s, u"1,024"_s} << u"3 file(s), 1,024KB"_s;
        QTest::newRow("12:03") << int(IDS_REMAINING) << QStringList{u"12"_s, u"3"_s} << u"12:03 remaining"_s;
        // The output pads minutes with a space and seconds with a zero to two places, although the
        // arguments are passed unpadded.
        QTest::newRow(" 0:45") << int(IDS_REMAINING) << QStringList{u"0"_s, u"45"_s} << u" 0:45 remaining"_s;
        QTest::newRow("error note") << int(IDS_ERROR_NOTE) << QStringList{u"5"_s} << u"  *** Error(5)"_s;
        QTest::newRow("japanese") << int(IDS_ENV_NOT_FOUND) << QStringList{u"HOME"_s} << u"環境変数\"HOME\"が見つかりません。"_s;
        // A placeholder with no matching argument becomes empty instead of staying in the text.
        QTest::newRow("missing argument") << int(IDS_SUMMARY_TREES) << QStringList{u"1"_s} << u"1 file(s),  tree(s) moved"_s;
    }
    void placeholdersAreFilledInOrder()
    {
        QFETCH(int, id);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        // FormatFwString fills the placeholders of the string with this id from args, in order.
        QCOMPARE(FormatFwString(id, args), expected);
    }
};

REGISTER_TEST(tst_FwStrings)
#include "tst_FwStrings.moc"
