// SPDX-License-Identifier: GPL-3.0-or-later
// The shared thumbnail cache: keys, stored pictures and failure records.
#include "common/platform/NameCodec.h"
#include "scanlet/thumbs/SlThumbCache.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QCryptographicHash>
#include <QImageReader>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Solid-colour test picture; Format_RGB32 has no alpha, so pixelColor later reads back exactly the
// fill colour.
QImage Picture(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

unsigned ModeOf(const QString &path)
{
    struct stat st;
    // Keeps the permission bits plus the set-id and sticky bits (07777). A failed stat gives
    // 0xFFFF, which no masked mode can equal, so a missing file fails every mode comparison
    // instead of matching one.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

} // namespace

class tst_ThumbCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void key_data()
    {
        // Each row pairs a local path with the file URI whose MD5 names its cache entry. The
        // escaping must match byte for byte, or the hash, and so the file name, differs.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("uri");
        QTest::newRow("plain") << u"/home/u/a.jpg"_s << QByteArray("file:///home/u/a.jpg");
        QTest::newRow("blank") << u"/home/u/My Photos/a b.png"_s
                               << QByteArray("file:///home/u/My%20Photos/a%20b.png");
        QTest::newRow("non-ascii") << u"/tmp/\u00e4\u65e5.jpg"_s
                                   << QByteArray("file:///tmp/%C3%A4%E6%97%A5.jpg");
        QTest::newRow("hash and percent") << u"/tmp/#1 100%.jpg"_s
                                          << QByteArray("file:///tmp/%231%20100%25.jpg");
        // Escaped as GLib escapes them, or other programs' tiles are not found.
        QTest::newRow("brackets and semicolon") << u"/tmp/a [1];b.jpg"_s
                                                << QByteArray("file:///tmp/a%20%5B1%5D%3Bb.jpg");
        QTest::newRow("question mark") << u"/tmp/?q.jpg"_s << QByteArray("file:///tmp/%3Fq.jpg");
        // Sub-delimiters and these marks stay literal; escaping any of them would change the hash.
        QTest::newRow("kept as they are") << u"/tmp/a+b=c@d,e$f&g'h(i)*!:~.jpg"_s
                                          << QByteArray("file:///tmp/a+b=c@d,e$f&g'h(i)*!:~.jpg");
        // A name whose bytes are not valid UTF-8 must come out of FileUri as the original raw
        // byte, here %FF, so the key equals the one computed from the file system's own bytes.
        QTest::newRow("not UTF-8") << Platform::DecodeName(QByteArray("/tmp/bad\xff.jpg"))
                                   << QByteArray("file:///tmp/bad%FF.jpg");
        QTest::newRow("not UTF-8, another byte") << Platform::DecodeName(QByteArray("/tmp/bad\xfe name.jpg"))
                                                 << QByteArray("file:///tmp/bad%FE%20name.jpg");
    }
    void key()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, uri);
        QCOMPARE(CSlThumbCache::FileUri(path), uri);
        // The expected name is built independently of the cache: the lowercase hex MD5 of the URI
        // bytes, 32 characters, plus .png.
        const QString md5 = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
        QCOMPARE(CSlThumbCache::FileName(path), md5 + u".png"_s);
        CSlThumbCache cache(u"/c/thumbnails"_s);
        // Both paths share the one file name; failure records sit in a program-specific
        // subdirectory of fail.
        QCOMPARE(cache.NormalPath(path), u"/c/thumbnails/normal/"_s + md5 + u".png"_s);
        QCOMPARE(cache.FailPath(path), u"/c/thumbnails/fail/scanlet/"_s + md5 + u".png"_s);
    }

    void defaultRootFollowsXdgCacheHome()
    {
        // The previous value is saved and put back afterwards when it was set, so later tests see
        // the same environment.
        const QByteArray old = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", "/somewhere/cache");
        QCOMPARE(CSlThumbCache::DefaultRoot(), u"/somewhere/cache/thumbnails"_s);
        qunsetenv("XDG_CACHE_HOME");
        QCOMPARE(CSlThumbCache::DefaultRoot(), QDir::homePath() + u"/.cache/thumbnails"_s);
        if (!old.isEmpty())
            qputenv("XDG_CACHE_HOME", old);
    }

    void writeAndReadBack()
    {
        TestTree tree;
        QVERIFY(tree.IsValid());
        CSlThumbCache cache(tree.Path(u"cache/thumbnails"_s));
        // The mtime and size travel into the PNG as the Thumb::MTime and Thumb::Size texts checked
        // below.
        const SlThumbSource source{u"/data/photo one.jpg"_s, 1700000000, 123456};
        QVERIFY(cache.Write(source, Picture(128, 85, Qt::red)));

        // Stored where other programs look, private to the user, with the keys they check.
        const QString file = cache.NormalPath(source.strPath);
        // 0600 on the file and 0700 on each directory keep the cache readable by its owner only.
        QCOMPARE(ModeOf(file), 0600u);
        QCOMPARE(ModeOf(cache.Root()), 0700u);
        QCOMPARE(ModeOf(cache.Root() + u"/normal"_s), 0700u);
        // Exactly one entry, named by the key, shows Write leaves nothing else in normal.
        QCOMPARE(tree.List(u"cache/thumbnails/normal"_s), QStringList{CSlThumbCache::FileName(source.strPath)});
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage stored = reader.read();
        QCOMPARE(stored.text(u"Thumb::URI"_s), u"file:///data/photo%20one.jpg"_s);
        QCOMPARE(stored.text(u"Thumb::MTime"_s), u"1700000000"_s);
        QCOMPARE(stored.text(u"Thumb::Size"_s), u"123456"_s);
        QVERIFY(!stored.text(u"Software"_s).isEmpty());

        // Read returns the stored picture only when its URI and MTime texts match the source, as
        // the two rejections below show.
        const QImage back = cache.Read(source);
        QCOMPARE(back.size(), QSize(128, 85));
        QCOMPARE(back.pixelColor(10, 10), QColor(Qt::red));

        // A changed file, or another file whose picture was put under this key, is not trusted.
        SlThumbSource changed = source;
        changed.nMTime += 1;
        QVERIFY(cache.Read(changed).isNull());
        const SlThumbSource other{u"/data/other.jpg"_s, 1700000000, 123456};
        // The copy still carries the URI of photo one.jpg, so although it sits under other's key,
        // the text check rejects it.
        QVERIFY(QFile::copy(file, cache.NormalPath(other.strPath)));
        QVERIFY(cache.Read(other).isNull());

        // Rewriting replaces the picture in place.
        QVERIFY(cache.Write(changed, Picture(100, 100, Qt::blue)));
        QCOMPARE(cache.Read(changed).pixelColor(1, 1), QColor(Qt::blue));
        // The original source now fails because the stored MTime is 1700000001.
        QVERIFY(cache.Read(source).isNull());
    }

    void largePictureIsUsedWhenNoNormalOne()
    {
        TestTree tree;
        CSlThumbCache cache(tree.Path(u"thumbnails"_s));
        // The large picture below records a URI and MTime but no Thumb::Size, and Read still
        // accepts it.
        const SlThumbSource source{u"/data/a.png"_s, 42, 7};
        QImage large = Picture(256, 200, Qt::green);
        large.setText(u"Thumb::URI"_s, u"file:///data/a.png"_s);
        large.setText(u"Thumb::MTime"_s, u"42"_s);
        tree.MakeDir(u"thumbnails/large"_s);
        QVERIFY(large.save(cache.LargePath(source.strPath), "png"));
        // With no normal entry, Read falls back to the large one and returns it at its full 256 x
        // 200, not scaled to the normal size.
        QCOMPARE(cache.Read(source).size(), QSize(256, 200));
    }

    void failureRecords()
    {
        TestTree tree;
        CSlThumbCache cache(tree.Path(u"thumbnails"_s));
        const SlThumbSource source{u"/data/broken.jpg"_s, 1000, 10};
        QVERIFY(!cache.IsFailed(source));
        QVERIFY(cache.MarkFailed(source));
        QVERIFY(cache.IsFailed(source));
        // A failure record gets the same 0600 file and 0700 directory modes as a picture.
        QCOMPARE(ModeOf(cache.FailPath(source.strPath)), 0600u);
        QCOMPARE(ModeOf(cache.Root() + u"/fail/scanlet"_s), 0700u);
        // Once the file changes it is tried again.
        SlThumbSource changed = source;
        changed.nMTime = 1001;
        QVERIFY(!cache.IsFailed(changed));
        QVERIFY(cache.Read(source).isNull()); // a failure record is no picture
    }

    void containsOnlyWholeComponents()
    {
        CSlThumbCache cache(u"/home/u/.cache/thumbnails"_s);
        QVERIFY(cache.Contains(u"/home/u/.cache/thumbnails/normal/x.png"_s));
        // The root matches only as a whole path component: thumbnails-old shares the text prefix
        // but is a sibling directory.
        QVERIFY(!cache.Contains(u"/home/u/.cache/thumbnails-old/x.png"_s));
        QVERIFY(!cache.Contains(u"/home/u/pictures/x.png"_s));
    }
};

REGISTER_TEST(tst_ThumbCache)
#include "tst_ThumbCache.moc"
