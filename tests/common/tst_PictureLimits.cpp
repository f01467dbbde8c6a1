// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PictureLimits.h"
#include "tests/support/TestRegistry.h"

#include <QBuffer>
#include <QTest>

// Each slot feeds an in-memory picture to a PictureLimits helper and compares the outcome with a
// fixed expectation.
class tst_PictureLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void svgReferences_data();
    void svgReferences();
    void jpegLayout();
};

void tst_PictureLimits::svgReferences_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<bool>("external");
    // Rows up to the fragment fill only refer to content inside the document itself, so none
    // counts as external.
    QTest::newRow("shapes only") << QByteArray("<svg><rect fill='red'/></svg>") << false;
    QTest::newRow("fragment href") << QByteArray("<svg><use xlink:href=\"#a\"/></svg>") << false;
    QTest::newRow("inline data") << QByteArray("<svg><image href='data:image/png;base64,AAAA'/></svg>") << false;
    QTest::newRow("fill url of a fragment") << QByteArray("<svg><rect fill='url(#g)'/></svg>") << false;
    // From here on each row points outside the document: a file path, another file, a stylesheet
    // or an entity.
    QTest::newRow("image of a file") << QByteArray("<svg><image xlink:href='/etc/passwd'/></svg>") << true;
    // Upper-case attribute names and spaces around the equals sign must still be detected.
    QTest::newRow("spaced href") << QByteArray("<svg><image HREF = \"other.svg\"/></svg>") << true;
    // A CSS url with quotes and inner spaces, inside a style element, also counts.
    QTest::newRow("css url") << QByteArray("<svg><style>rect{fill:url( 'x.svg#p' )}</style></svg>") << true;
    QTest::newRow("css import") << QByteArray("<svg><style>@import 'x.css';</style></svg>") << true;
    QTest::newRow("external entity")
        << QByteArray("<!DOCTYPE svg [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><svg>&e;</svg>") << true;
}

void tst_PictureLimits::svgReferences()
{
    QFETCH(QByteArray, svg);
    QFETCH(bool, external);
    QCOMPARE(SvgHasExternalReferences(svg), external);
}

// Markers of a hand-made JPEG: a progressive frame, three scans with stuffed bytes and restart
// markers in their data, then the end.
void tst_PictureLimits::jpegLayout()
{
    const QByteArray start = QByteArray::fromHex("FFD8" "FFE00002");
    const QByteArray frame = QByteArray::fromHex("FFC2000B08012C00C801011100"); // 200 x 300, 1 component
    const QByteArray scan = QByteArray::fromHex("FFDA0008010100003F00" "12FF0034FFD056");
    QByteArray jpeg = start + frame + scan + scan + scan + QByteArray::fromHex("FFD9");
    QBuffer device(&jpeg);
    device.open(QIODevice::ReadOnly);
    // A limit of 10 is above the three scans present, so all of them are counted.
    JpegLayout layout = ReadJpegLayout(device, 10);
    QVERIFY(layout.bValid);
    QVERIFY(layout.bProgressive);
    QCOMPARE(layout.nWidth, 200);
    QCOMPARE(layout.nHeight, 300);
    QCOMPARE(layout.nComponents, 1);
    QCOMPARE(layout.nScans, 3);
    // The read leaves the device at position 0, so the same buffer can be read again below.
    QCOMPARE(device.pos(), 0);
    // Counting stops past the limit.
    QCOMPARE(ReadJpegLayout(device, 1).nScans, 2);
    QByteArray text("not a jpeg");
    QBuffer other(&text);
    other.open(QIODevice::ReadOnly);
    // Plain text yields a layout marked not valid.
    QVERIFY(!ReadJpegLayout(other, 10).bValid);
}

REGISTER_TEST(tst_PictureLimits)
#include "tst_PictureLimits.moc"
