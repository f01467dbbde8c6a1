// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnail maker and cache against special files, decode bombs, drawings that name other
// files, and a cache reached through a link.
#include "scanlet/thumbs/SlThumbCache.h"
#include "scanlet/thumbs/SlThumbMaker.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTest>
#include <QtEndian>
#include <fcntl.h>
#include <future>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using SlThumb::Made;

namespace {

// A progressive JPEG of a photo-like picture.
QByteArray ProgressiveJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

// Where the last scan (its SOS header and data) begins.
qsizetype LastScanStart(const QByteArray &jpeg)
{
    return jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
}

// jpeg with its last scan repeated until it holds scans scans more: each one is another pass
// of the decoder over the whole picture.
QByteArray WithRepeatedScan(const QByteArray &jpeg, int scans)
{
    const qsizetype start = LastScanStart(jpeg);
    const qsizetype end = jpeg.size() - 2; // before EOI
    const QByteArray scan = jpeg.mid(start, end - start);
    return jpeg.left(end) + scan.repeated(scans) + jpeg.right(2);
}

// jpeg with its frame declaring width x height.
QByteArray WithFrameSize(QByteArray jpeg, quint16 width, quint16 height)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    qToBigEndian<quint16>(height, jpeg.data() + sof + 5);
    qToBigEndian<quint16>(width, jpeg.data() + sof + 7);
    return jpeg;
}

// Names of the files in folder that were opened since the watch began.
QStringList OpenedSince(int inotifyFd)
{
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(inotifyFd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len)
                names.append(QString::fromUtf8(event->name));
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return names;
}

} // namespace

class tst_ThumbHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void specialFilesAreNeverOpened();
    void decodeBombsAreRefusedAtOnce_data();
    void decodeBombsAreRefusedAtOnce();
    void progressivePictureWithinLimitsDecodes();
    void drawingNamingOtherFilesIsRefused();
    void fifoInTheCacheDoesNotBlock();
    void cacheReachedThroughLinkIsTheCache();
};

// A fifo, a socket and a device named like pictures: looked at, never opened (opening a device
// can have effects of its own).
void tst_ThumbHostile::specialFilesAreNeverOpened()
{
    TestTree tree;
    tree.Add(u"fifo.jpg|"_s);
    const QByteArray socketPath = QFile::encodeName(tree.Path(u"socket.png"_s));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    QCOMPARE(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QStringList names{u"fifo.jpg"_s, u"socket.png"_s};
    if (::mknod(QFile::encodeName(tree.Path(u"zero.jpg"_s)).constData(), S_IFCHR | 0644, makedev(1, 5)) == 0)
        names.append(u"zero.jpg"_s);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(tree.Root()).constData(), IN_OPEN) >= 0);
    for (const QString &name : std::as_const(names)) {
        QImage out;
        const Made made = SlThumb::MakePicture(tree.Path(name), 128, nullptr, out);
        QVERIFY2(made == Made::NoPicture || made == Made::Failed, qPrintable(name));
    }
    QCOMPARE(OpenedSince(watch), QStringList());
    ::close(watch);
    ::close(sock);
}

void tst_ThumbHostile::decodeBombsAreRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray small = ProgressiveJpeg(1600, 1600);
    // 10920 x 10920 progressive: 715 MB of coefficients for a file of a few KB.
    QTest::newRow("huge progressive frame") << WithFrameSize(ProgressiveJpeg(64, 64), 10920, 10920);
    // Each repeated refinement scan is one more pass over every coefficient.
    QTest::newRow("hundreds of scans") << WithRepeatedScan(small, 400);
}

void tst_ThumbHostile::decodeBombsAreRefusedAtOnce()
{
    QFETCH(QByteArray, content);
    TestTree tree;
    tree.MakeFile(u"bomb.jpg"_s, content);
    QElapsedTimer timer;
    timer.start();
    QImage out;
    QCOMPARE(SlThumb::MakePicture(tree.Path(u"bomb.jpg"_s), 128, nullptr, out), Made::Failed);
    QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
}

// The limits leave an ordinary progressive photo alone.
void tst_ThumbHostile::progressivePictureWithinLimitsDecodes()
{
    TestTree tree;
    tree.MakeFile(u"photo.jpg"_s, ProgressiveJpeg(1600, 1200));
    QImage out;
    QCOMPARE(SlThumb::MakePicture(tree.Path(u"photo.jpg"_s), 128, nullptr, out), Made::Picture);
    QCOMPARE(out.size(), QSize(128, 96));
}

// A drawing (even one named like a picture) that names another file is not drawn; one that
// names nothing outside itself is, where the drawing reader is installed.
void tst_ThumbHostile::drawingNamingOtherFilesIsRefused()
{
    const QByteArray head = "<svg xmlns='http://www.w3.org/2000/svg' "
                            "xmlns:xlink='http://www.w3.org/1999/xlink' width='64' height='64'>";
    TestTree tree;
    tree.MakeFile(u"secret.png"_s, QByteArray("not for drawing"));
    tree.MakeFile(u"named.png"_s, head + "<image xlink:href='secret.png' width='64' height='64'/></svg>");
    tree.MakeFile(u"styled.svg"_s, head + "<rect width='64' height='64' style='fill:url(file:///etc/x)'/></svg>");
    tree.MakeFile(u"plain.svg"_s, head + "<rect width='64' height='64' fill='red'/></svg>");
    for (const QString &name : {u"named.png"_s, u"styled.svg"_s}) {
        QImage out;
        QCOMPARE(SlThumb::MakePicture(tree.Path(name), 128, nullptr, out), Made::Failed);
    }
    if (!QImageReader::supportedImageFormats().contains("svg"))
        QSKIP("no drawing reader installed");
    QImage out;
    QCOMPARE(SlThumb::MakePicture(tree.Path(u"plain.svg"_s), 128, nullptr, out), Made::Picture);
}

// A fifo where the cache's picture is expected is passed over at once: a blocked open would
// hold a loader thread for good.
void tst_ThumbHostile::fifoInTheCacheDoesNotBlock()
{
    TestTree tree({u"cache/normal/"_s, u"pics/"_s});
    tree.MakeFile(u"pics/a.png"_s, QByteArray());
    const CSlThumbCache cache(tree.Path(u"cache"_s));
    const SlThumbSource source{tree.Path(u"pics/a.png"_s), 1600000000, 0};
    const QByteArray fifo = QFile::encodeName(cache.NormalPath(source.strPath));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    auto read = std::async(std::launch::async, [&] { return cache.Read(source); });
    const bool answered = read.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    if (!answered) // let the blocked open go, so the test can end
        ::close(::open(fifo.constData(), O_WRONLY | O_NONBLOCK));
    QVERIFY(answered);
    QVERIFY(read.get().isNull());
}

// Through a link to the cache its own pictures are still its own: never pictured into it again.
void tst_ThumbHostile::cacheReachedThroughLinkIsTheCache()
{
    TestTree tree({u"cache/normal/"_s});
    tree.MakeLink(u"alias"_s, u"cache"_s);
    const CSlThumbCache cache(tree.Path(u"cache"_s));
    QVERIFY(cache.Contains(tree.Path(u"alias/normal/x.png"_s)));
    QVERIFY(!cache.Contains(tree.Path(u"cache-other/x.png"_s)));
    QVERIFY(!cache.Contains(tree.Path(u"alias-not/x.png"_s)));
}

REGISTER_TEST(tst_ThumbHostile)
#include "tst_ThumbHostile.moc"
