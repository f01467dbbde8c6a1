// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ProgressEstimate.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_ProgressEstimate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressPosition_data();
    void progressPosition();
    void remainingTime_data();
    void remainingTime();
};

// The position runs from 0 to 256 as done over total. The rows cover a zero total, truncation,
// overshoot and totals near 2^64.
void tst_ProgressEstimate::progressPosition_data()
{
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("done");
    QTest::addColumn<int>("position");

    // 500 * 256 / 1000 = 128.
    QTest::newRow("half") << quint64(1000) << quint64(500) << 128;
    // A zero total counts as finished.
    QTest::newRow("nothing to do") << quint64(0) << quint64(0) << 256;
    // 3 * 256 / 1000 = 0.768, which truncates to 0.
    QTest::newRow("just begun") << quint64(1000) << quint64(3) << 0;
    // Done beyond the total is held at 256.
    QTest::newRow("more done than expected") << quint64(1000) << quint64(4000) << 256;
    // done * 256 would wrap in 64 bits without the scaling.
    QTest::newRow("beyond 2^56 bytes") << (quint64(1) << 63) << (quint64(3) << 61) << 192;
    // 2^63 - 1 done of 2^64 - 1 is just under half, so 256 times it truncates to 127 rather than
    // 128.
    QTest::newRow("largest total") << ~quint64(0) << (~quint64(0) >> 1) << 127;
}

void tst_ProgressEstimate::progressPosition()
{
    QFETCH(quint64, total);
    QFETCH(quint64, done);
    QFETCH(int, position);
    QCOMPARE(ProgressPosition(total, done), position);
}

// The rows fit remaining = elapsed * (total - done) / done, shown as minutes and seconds through
// the "%2d:%02d" format.
void tst_ProgressEstimate::remainingTime_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("done");
    QTest::addColumn<QString>("text");

    const quint64 MB = 1024 * 1024;
    // 723 s for half of the bytes leaves another 723 s, which is 12 minutes and 3 seconds.
    QTest::newRow("723 s") << qint64(723000) << 2 * MB << MB << u"12:03 remaining"_s;
    // 15 s for 1 MB of 4 leaves 3 * 15 = 45 s.
    QTest::newRow("45 s") << qint64(15000) << 4 * MB << MB << u" 0:45 remaining"_s;
    // With less than 1 KB done, no total, nothing left or more done than the total, the text is
    // empty.
    QTest::newRow("less than 1 KB done") << qint64(5000) << MB << quint64(1023) << QString();
    QTest::newRow("total unknown") << qint64(5000) << quint64(0) << MB << QString();
    QTest::newRow("all done") << qint64(5000) << MB << MB << QString();
    QTest::newRow("more done than expected") << qint64(5000) << MB << 2 * MB << QString();
    // Kilobyte counts past 32 bits still give the right estimate.
    QTest::newRow("5 TB total") << qint64(1000) << 5 * MB * MB << MB * MB << u" 0:04 remaining"_s;
}

void tst_ProgressEstimate::remainingTime()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(quint64, total);
    QFETCH(quint64, done);
    QFETCH(QString, text);

    QCOMPARE(RemainingTimeText(u"%2d:%02d remaining"_s, elapsedMs, total, done), text);
}

REGISTER_TEST(tst_ProgressEstimate)
#include "tst_ProgressEstimate.moc"
