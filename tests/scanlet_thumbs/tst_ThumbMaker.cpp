// SPDX-License-Identifier: GPL-3.0-or-later
// Making pictures of files: scaling, tiles, and the refusal of broken and hostile images.
#include "scanlet/thumbs/SlThumbCache.h"
#include "scanlet/thumbs/SlThumbMaker.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using SlThumb::Made;

// Registers Made with the meta-type system so it can be carried in a QVariant.
Q_DECLARE_METATYPE(SlThumb::Made)

namespace {

// A photo-like picture (gradients, so JPEG has real work to do).
QByteArray Encoded(int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    // A red block over the middle half gives a known colour at the centre, which
    // pictureIsScaledDown checks after scaling.
    painter.fillRect(QRect(width / 4, height / 4, width / 2, height / 2), Qt::red);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

quint32 Crc32(const QByteArray &bytes)
{
    // Bitwise CRC-32 as PNG chunks carry it: the register starts all ones, each byte is folded in
    // low bit first, and the result is inverted.
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only after shifting out a 1, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray PngChunk(const char *type, const QByteArray &data)
{
    // A PNG chunk is a big-endian 4-byte data length, the 4-byte type, the data, and a CRC over
    // type and data only, not the length.
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<quint32>(Crc32(body), crc.data());
    return chunk + body + crc;
}

// A well-formed PNG header that declares width x height, followed by almost no pixel data.
QByteArray HugePng(quint32 width, quint32 height)
{
    // IHDR holds 13 bytes: width, height, then bit depth, colour type and three method bytes left
    // zero.
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // truecolour
    // Signature, header, a small data chunk and an end chunk form a file that parses as PNG while
    // its header alone describes a picture far larger than its data.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr)
        + PngChunk("IDAT", QByteArray::fromHex("789c636000000002000155")) + PngChunk("IEND", {});
}

// A JPEG whose frame header declares width x height (the scan data is that of a tiny picture).
QByteArray HugeJpeg(quint16 width, quint16 height)
{
    QByteArray bytes = Encoded(16, 16, "jpg");
    // The bound i + 8 < size keeps the four written bytes, i + 5 to i + 8, inside the array.
    for (qsizetype i = 0; i + 8 < bytes.size(); ++i) {
        const uchar marker = uchar(bytes[i + 1]);
        // 0xFFC0 and 0xFFC2 start baseline and progressive frame headers. After the marker come a
        // 2-byte length and a 1-byte precision, so height sits at offset 5 and width at 7, both
        // big-endian; only the first header found is changed.
        if (uchar(bytes[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            qToBigEndian<quint16>(height, bytes.data() + i + 5);
            qToBigEndian<quint16>(width, bytes.data() + i + 7);
            break;
        }
    }
    return bytes;
}

} // namespace

class tst_ThumbMaker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureIsScaledDown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("expected");
        // 3000 x 2000 fitted into 128 gives 128 x 85.3, which rounds to 85; the check below allows
        // one pixel either way.
        QTest::newRow("landscape jpeg") << u"a.jpg"_s << QSize(3000, 2000) << QSize(128, 85);
        QTest::newRow("portrait jpeg") << u"b.jpeg"_s << QSize(1200, 1600) << QSize(96, 128);
        QTest::newRow("png") << u"c.png"_s << QSize(640, 480) << QSize(128, 96);
        // Pictures already within 128 on both sides keep their size.
        QTest::newRow("small png kept") << u"d.png"_s << QSize(40, 30) << QSize(40, 30);
    }
    void pictureIsScaledDown()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QSize, expected);
        TestTree tree;
        tree.MakeFile(name, Encoded(size.width(), size.height(), name.endsWith(u".png"_s) ? "png" : "jpg"));
        QVERIFY(SlThumb::IsPictureName(name));
        QImage out;
        QCOMPARE(SlThumb::MakePicture(tree.Path(name), 128, nullptr, out), Made::Picture);
        QVERIFY(std::abs(out.width() - expected.width()) <= 1);
        QVERIFY(std::abs(out.height() - expected.height()) <= 1);
        // The red middle survives the scaling.
        const QColor middle = out.pixelColor(out.width() / 2, out.height() / 2);
        // Red above 200 and green below 60 leaves room for JPEG and scaling blur while still
        // telling the red block from the gradient.
        QVERIFY2(middle.red() > 200 && middle.green() < 60, qPrintable(middle.name()));
    }

    void tileCentresThePicture()
    {
        // 160 x 120 scales to 96 x 72 and sits centred on the 96 x 80 tile.
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QImage tile = SlThumb::MakeTile(picture, Qt::white);
        QCOMPARE(tile.size(), QSize(96, 80));
        // 160 x 120 scaled by 0.6 fills the 96-pixel width, so column 0 is red. The 8 spare rows
        // split 4 above and 4 below, so rows 4 to 75 are red and rows 3 and 76 white.
        QCOMPARE(tile.pixelColor(48, 3), QColor(Qt::white));
        QCOMPARE(tile.pixelColor(48, 4), QColor(Qt::red));
        QCOMPARE(tile.pixelColor(48, 75), QColor(Qt::red));
        QCOMPARE(tile.pixelColor(48, 76), QColor(Qt::white));
        QCOMPARE(tile.pixelColor(0, 40), QColor(Qt::red));
        // A small picture is not enlarged.
        QImage small(20, 10, QImage::Format_RGB32);
        small.fill(Qt::blue);
        const QImage smallTile = SlThumb::MakeTile(small, Qt::white);
        // 20 x 10 sits at ((96 - 20) / 2, (80 - 10) / 2) = (38, 35), so columns 38 to 57 and rows
        // 35 to 44 are blue.
        QCOMPARE(smallTile.pixelColor(38, 35), QColor(Qt::blue));
        QCOMPARE(smallTile.pixelColor(37, 35), QColor(Qt::white));
        QCOMPARE(smallTile.pixelColor(57, 44), QColor(Qt::blue));
        QCOMPARE(smallTile.pixelColor(58, 44), QColor(Qt::white));
    }

    void badPicturesFailOnceAndAreRemembered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        const QByteArray jpeg = Encoded(800, 600, "jpg");
        const QByteArray png = Encoded(300, 200, "png");
        QTest::newRow("truncated jpeg") << u"cut.jpg"_s << jpeg.left(jpeg.size() / 2);
        QTest::newRow("truncated png") << u"cut.png"_s << png.left(png.size() / 2);
        // Both huge rows declare pictures far beyond what their data holds.
        QTest::newRow("huge png") << u"huge.png"_s << HugePng(60000, 60000);
        QTest::newRow("huge jpeg") << u"huge.jpg"_s << HugeJpeg(65000, 65000);
        QTest::newRow("not a picture") << u"text.jpg"_s << QByteArray("just some text\n");
        QTest::newRow("empty") << u"empty.png"_s << QByteArray();
    }
    void badPicturesFailOnceAndAreRemembered()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        TestTree tree;
        tree.MakeFile(name, content);
        // The file's time is set to the mtime the source claims, so the record and the file agree.
        tree.SetTimes(name, 1600000000);
        CSlThumbCache cache(tree.Path(u"thumbnails"_s));
        const SlThumbSource source{tree.Path(name), 1600000000, quint64(content.size())};
        QImage out;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(SlThumb::CachedPicture(cache, source, nullptr, out), Made::Failed);
        // Two seconds catches a maker that works through the huge declared sizes instead of
        // refusing them.
        QVERIFY2(timer.elapsed() < 2000, "a bad picture must be refused quickly");
        QVERIFY(cache.IsFailed(source));
        // The failure leaves a record and no picture, so the next request is answered from the
        // record.
        QVERIFY(!QFile::exists(cache.NormalPath(source.strPath)));

        // The record is trusted while the file keeps its time: a good picture put in its place
        // with the same time is still not tried; a new time tries again.
        tree.MakeFile(name, Encoded(64, 48, name.endsWith(u".png"_s) ? "png" : "jpg"));
        tree.SetTimes(name, 1600000000);
        QCOMPARE(SlThumb::CachedPicture(cache, source, nullptr, out), Made::Failed);
        SlThumbSource changed = source;
        changed.nMTime = 1600000001;
        // Only the source's mtime changed, so the record no longer matches and the good file is
        // decoded and cached.
        QCOMPARE(SlThumb::CachedPicture(cache, changed, nullptr, out), Made::Picture);
        QVERIFY(!cache.Read(changed).isNull());
    }

    void goodPictureIsCachedAndReadBack()
    {
        TestTree tree;
        tree.MakeFile(u"p.jpg"_s, Encoded(1000, 500, "jpg"));
        CSlThumbCache cache(tree.Path(u"thumbnails"_s));
        // Mtime 1234 and size 1 need not match the file; they are only the values stored with the
        // picture.
        const SlThumbSource source{tree.Path(u"p.jpg"_s), 1234, 1};
        QImage out;
        QCOMPARE(SlThumb::CachedPicture(cache, source, nullptr, out), Made::Picture);
        QCOMPARE(cache.Read(source).size(), out.size());
        // From now on the cache answers, even when the file cannot be read any more.
        tree.MakeFile(u"p.jpg"_s, QByteArray("gone"));
        QImage again;
        // The file now holds four text bytes, so a Picture result here can only come from the
        // cache.
        QCOMPARE(SlThumb::CachedPicture(cache, source, nullptr, again), Made::Picture);
        QCOMPARE(again.size(), out.size());
    }

    void filesInTheCacheAreNotWrittenBack()
    {
        TestTree tree;
        tree.MakeFile(u"thumbnails/normal/x.png"_s, Encoded(128, 100, "png"));
        CSlThumbCache cache(tree.Path(u"thumbnails"_s));
        const SlThumbSource source{tree.Path(u"thumbnails/normal/x.png"_s), 5, 1};
        QImage out;
        QCOMPARE(SlThumb::CachedPicture(cache, source, nullptr, out), Made::Picture);
        // The listing still holds only x.png: a file inside the cache root is read but not cached
        // again under its MD5 name.
        QCOMPARE(tree.List(u"thumbnails/normal"_s), QStringList{u"x.png"_s});
    }

    void specialFilesAreNeverOpened()
    {
        TestTree tree;
        tree.MakeFifo(u"pipe.jpg"_s);
        tree.MakeFile(u"real.png"_s, Encoded(50, 50, "png"));
        tree.MakeLink(u"link.png"_s, u"real.png"_s);
        QImage out;
        // Opening a FIFO for reading waits for a writer, so a maker that opened it would hang the
        // test instead of failing it.
        QCOMPARE(SlThumb::MakePicture(tree.Path(u"pipe.jpg"_s), 128, nullptr, out), Made::NoPicture);
        // A symbolic link is refused even though its target is a readable PNG; a missing file
        // likewise gives NoPicture, not Failed.
        QCOMPARE(SlThumb::MakePicture(tree.Path(u"link.png"_s), 128, nullptr, out), Made::NoPicture);
        QCOMPARE(SlThumb::MakePicture(tree.Path(u"missing.png"_s), 128, nullptr, out), Made::NoPicture);
    }

    void cancelRecordsNothing()
    {
        TestTree tree;
        tree.MakeFile(u"big.jpg"_s, Encoded(2000, 1500, "jpg"));
        CSlThumbCache cache(tree.Path(u"thumbnails"_s));
        const SlThumbSource source{tree.Path(u"big.jpg"_s), 9, 1};
        // The flag is set before the call, so the work is cancelled from the start.
        std::atomic_bool cancel{true};
        QImage out;
        QCOMPARE(SlThumb::CachedPicture(cache, source, &cancel, out), Made::Cancelled);
        // Cancelled is not a failure: no record and no picture, so a later request tries the file
        // again.
        QVERIFY(!cache.IsFailed(source));
        QVERIFY(cache.Read(source).isNull());
    }

    void namesThatArePictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        // Extensions compare case-insensitively, so .JPG counts.
        QTest::newRow("jpg") << u"a.JPG"_s << true;
        QTest::newRow("png") << u"a.png"_s << true;
        QTest::newRow("gif") << u"a.gif"_s << true;
        QTest::newRow("text") << u"a.txt"_s << false;
        QTest::newRow("no extension") << u"README"_s << false;
        QTest::newRow("zip") << u"a.zip"_s << false;
        // SVG is excluded even though it is an image format.
        QTest::newRow("drawing") << u"a.svg"_s << false;
    }
    void namesThatArePictures()
    {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        QCOMPARE(SlThumb::IsPictureName(name), picture);
    }
};

REGISTER_TEST(tst_ThumbMaker)
#include "tst_ThumbMaker.moc"
