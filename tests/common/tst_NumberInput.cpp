// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NumberInput.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_NumberInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only plain ASCII decimal digits are accepted, leading zeros included. Any sign, blank,
    // suffix, non-ASCII digit, empty text or value above 4294967295 is rejected, even a digit
    // string far longer than the type can hold.
    void parseUnsigned32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("value");
        QTest::newRow("zero") << u"0"_s << true << 0u;
        QTest::newRow("leading zeros") << u"0010"_s << true << 10u;
        QTest::newRow("largest") << u"4294967295"_s << true << 4294967295u;
        QTest::newRow("one past the largest") << u"4294967296"_s << false << 0u;
        QTest::newRow("far too long") << u"99999999999999999999999"_s << false << 0u;
        QTest::newRow("empty") << QString() << false << 0u;
        QTest::newRow("minus") << u"-1"_s << false << 0u;
        QTest::newRow("plus") << u"+1"_s << false << 0u;
        QTest::newRow("blank before") << u" 1"_s << false << 0u;
        QTest::newRow("letter after") << u"12k"_s << false << 0u;
        QTest::newRow("full-width digit") << u"１"_s << false << 0u;
    }
    void parseUnsigned32()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, value);
        // An empty optional means the text was rejected, and the value is checked only for
        // accepted rows.
        const std::optional<quint32> parsed = ParseUnsigned32(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
    }
};

REGISTER_TEST(tst_NumberInput)
#include "tst_NumberInput.moc"
