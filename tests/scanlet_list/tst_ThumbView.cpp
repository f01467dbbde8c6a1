// SPDX-License-Identifier: GPL-3.0-or-later
// The list in thumbnail mode: relisting, the list of thumbnail folders, and the loader's runs.
#include "common/platform/NameCodec.h"
#include "scanlet/list/SlListThumbs.h"
#include "scanlet/thumbs/SlThumbCache.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QTableView>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a dark green picture with its middle half painted in middle and encodes it in memory at
// quality 90. For 400×300 the painted rectangle runs from (100,75) and is 200×150 in size. The
// tests sample a tile's centre at (48,40), which falls inside that rectangle, so a tile made from
// the picture has the middle colour there.
QByteArray Encoded(int width, int height, const char *format, QColor middle = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QPainter(&image).fillRect(QRect(width / 4, height / 4, width / 2, height / 2), middle);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// A list window whose thumbnails go to a cache inside tree.
struct ThumbWindow : ListWindow {
    // viewStyle goes to ListWindow, and the cache root is set inside tree so thumbnails written by
    // the view stay in the test's folder. A test can still point the root elsewhere afterwards.
    explicit ThumbWindow(const TestTree &tree, int viewStyle = 1)
        : ListWindow(viewStyle)
    {
        view->Thumbs()->SetCacheRoot(tree.Path(u"cache/thumbnails"_s));
    }
    // Waits up to 20 seconds for the view's loader to stop. It is false on timeout, so a QVERIFY
    // around it fails instead of hanging.
    bool LoaderDone() const
    {
        return QTest::qWaitFor([this] { return !view->Thumbs()->Loader()->IsRunning(); }, 20000);
    }
    // Gives -2 when the name has no entry (a negative entry index), otherwise the entry's
    // imageIndex from the shell info. The tests read -1 as "no picture of its own" and any value
    // of 0 or more as a loaded picture.
    int ImageOf(const QString &name) const
    {
        const qint64 entry = Model().EntryIndex(RowOf(name));
        return entry < 0 ? -2 : Model().g_shellInfo[size_t(entry)].imageIndex;
    }
    // The icon of column 0 is drawn at 96×80, the thumbnail tile size, so tests can check both the
    // tile's size and the colour at its centre.
    QPixmap Decoration(const QString &name) const
    {
        const QIcon icon = Model().index(RowOf(name), 0).data(Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(QSize(96, 80));
    }
};

// Counts only files, not subfolders, so counting "normal" does not include anything kept in its
// subfolders.
int CountFiles(const QString &folder)
{
    return int(QDir(folder).entryList(QDir::Files).size());
}

// name -> inode of the files in folder: a file written again (a new file renamed into place)
// gets another inode.
QMap<QString, quint64> Inodes(const QString &folder)
{
    // Files whose stat fails are left out of the map rather than failing the test.
    QMap<QString, quint64> inodes;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        struct stat st;
        if (::stat(QFile::encodeName(folder + u'/' + name).constData(), &st) == 0)
            inodes.insert(name, quint64(st.st_ino));
    }
    return inodes;
}

} // namespace

class tst_ThumbView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Mode 2 switches to an icon list with 96×80 tiles, relists once, records the folder in
    // m_aThumb and leaves the mode bits of m_nViewStyle at 0. Mode 1 switches to a table, relists
    // again and clears m_aThumb. Mode 0 changes the icon size without relisting.
    void enteringAndLeavingThumbnailsRelists()
    {
        TestTree tree({u"a.txt=x"_s, u"sub/"_s});
        ThumbWindow window(tree);
        QVERIFY(window.Show(tree.Root()));
        QSignalSpy done(window.view.get(), &CSlListView::ListingDone);

        window.view->SetViewMode(2);
        QVERIFY(window.view->IsThumbnailMode());
        // The min lets any ViewMode of 2 or more pass this check.
        QCOMPARE(std::min(window.view->ViewMode(), 2), 2);
        auto *icons = qobject_cast<QListView *>(window.view->ItemView());
        QVERIFY(icons);
        QCOMPARE(icons->iconSize(), QSize(96, 80));
        QCOMPARE(window.settings.m_nViewStyle & VIEWSTYLE_MODE_MASK, 0);
        QVERIFY(window.Settle());
        QCOMPARE(done.count(), 1);
        QCOMPARE(window.settings.m_aThumb, QStringList{tree.Root()});
        QCOMPARE(window.Names().size(), 2);
        // Every item shows a tile, its type's icon until a picture is found.
        QCOMPARE(window.Decoration(u"sub"_s).size(), QSize(96, 80));
        // Events are processed so a relisting queued by the repeated call would already have shown
        // up in done.
        window.view->SetViewMode(2); // already there
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 1);

        window.view->SetViewMode(1);
        QVERIFY(qobject_cast<QTableView *>(window.view->ItemView()));
        QCOMPARE(window.view->ViewMode(), 1);
        QVERIFY(window.Settle());
        QCOMPARE(done.count(), 2);
        QVERIFY(window.settings.m_aThumb.isEmpty());
        QCOMPARE(window.settings.m_nViewStyle & VIEWSTYLE_MODE_MASK, 1);

        window.view->SetViewMode(0); // large icons and details: no relist
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 2);
        QCOMPARE(qobject_cast<QListView *>(window.view->ItemView())->iconSize(), QSize(32, 32));
    }

    // Each row gives m_aThumb before the switch, the folder shown, whether thumbnail mode is
    // entered or left, the history count, and the expected m_aThumb. In the "cut" row, three old
    // entries and a count of 2 give the new folder plus the first two old ones, three in all. @/a
    // is not above @/ab, because the check goes by folder, not by the start of the text.
    void thumbFolderList_data()
    {
        QTest::addColumn<QStringList>("before"); // "@" stands for the tree's root
        QTest::addColumn<QString>("folder");     // below the root
        QTest::addColumn<bool>("entering");
        QTest::addColumn<int>("historyCount");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("recorded at the front") << QStringList{u"/x"_s} << u"a"_s << true << 10
                                               << QStringList{u"@/a"_s, u"/x"_s};
        QTest::newRow("again: moved to the front") << QStringList{u"/x"_s, u"@/a"_s} << u"a"_s << true << 10
                                                   << QStringList{u"@/a"_s, u"/x"_s};
        QTest::newRow("a folder above is recorded") << QStringList{u"/x"_s, u"@"_s} << u"a/b"_s << true << 10
                                                    << QStringList{u"/x"_s, u"@"_s};
        QTest::newRow("same start is no folder above") << QStringList{u"@/a"_s} << u"ab"_s << true << 10
                                                       << QStringList{u"@/ab"_s, u"@/a"_s};
        QTest::newRow("letter case counts") << QStringList{u"@/A"_s} << u"a"_s << true << 10
                                            << QStringList{u"@/a"_s, u"@/A"_s};
        QTest::newRow("cut to the history count") << QStringList{u"/1"_s, u"/2"_s, u"/3"_s} << u"a"_s << true << 2
                                                  << QStringList{u"@/a"_s, u"/1"_s, u"/2"_s};
        QTest::newRow("leaving removes the folder") << QStringList{u"/1"_s, u"@/a"_s, u"/2"_s} << u"a"_s << false << 10
                                                    << QStringList{u"/1"_s, u"/2"_s};
        QTest::newRow("leaving keeps folders above") << QStringList{u"@"_s} << u"a/b"_s << false << 10
                                                     << QStringList{u"@"_s};
    }
    // The tree holds a/b, ab and A, so every folder named in the data exists and can be shown.
    void thumbFolderList()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, folder);
        QFETCH(bool, entering);
        QFETCH(int, historyCount);
        QFETCH(QStringList, after);
        TestTree tree({u"a/b/"_s, u"ab/"_s, u"A/"_s});
        // Works on a copy of the list and replaces each "@" with the tree's root. This lets the
        // data rows stay independent of where the temporary tree lives.
        auto rooted = [&tree](QStringList list) {
            for (QString &path : list)
                path.replace(u"@"_s, tree.Root());
            return list;
        };
        ThumbWindow window(tree);
        window.settings.m_nHistoryCount = historyCount;
        QVERIFY(window.Show(tree.Path(folder)));
        // A leaving row must first be in thumbnail mode, so that the later switch to mode 0 is a
        // departure from it.
        if (!entering) {
            window.view->SetViewMode(2);
            QVERIFY(window.Settle());
        }
        // Set only after the view has settled, so entering thumbnail mode for a leaving row cannot
        // change the list under test.
        window.settings.m_aThumb = rooted(before);
        window.view->SetViewMode(entering ? 2 : 0);
        QVERIFY(window.Settle());
        QCOMPARE(window.settings.m_aThumb, rooted(after));
    }

    // Twelve JPEGs and one PNG should each get a tile whose centre is the red middle. A JPEG cut
    // to half its bytes, a text file and a folder keep -1 but still show a 96×80 tile. The cache
    // then holds one normal file per picture and one file under fail/scanlet; the truncated JPEG
    // is the only picture that cannot be read.
    void loaderFillsPicturesAndCachesThem()
    {
        TestTree tree;
        QStringList pictures;
        for (int i = 0; i < 12; ++i) {
            pictures.append(u"photo%1.jpg"_s.arg(i));
            tree.MakeFile(pictures.last(), Encoded(400, 300, "jpg"));
        }
        pictures.append(u"drawing.png"_s);
        tree.MakeFile(pictures.last(), Encoded(200, 200, "png"));
        const QByteArray jpeg = Encoded(400, 300, "jpg");
        tree.MakeFile(u"broken.jpg"_s, jpeg.left(jpeg.size() / 2));
        tree.Add(u"notes.txt=hello"_s);
        tree.MakeDir(u"folder"_s);
        const QString root = tree.Root();
        ThumbWindow window(tree);
        // The temporary folder replaces the cache root set by the ThumbWindow constructor, so this
        // test's cache starts empty.
        QTemporaryDir cacheDir;
        window.view->Thumbs()->SetCacheRoot(cacheDir.path() + u"/thumbnails"_s);
        QVERIFY(window.Show(root));
        window.view->SetViewMode(2);
        QVERIFY(window.Settle());
        QVERIFY(window.LoaderDone());

        for (const QString &name : pictures) {
            QVERIFY2(window.ImageOf(name) >= 0, qPrintable(name));
            const QImage tile = window.Decoration(name).toImage();
            QCOMPARE(tile.size(), QSize(96, 80));
            const QColor middle = tile.pixelColor(48, 40);
            // The colour bounds (red above 200, green below 80) leave room for JPEG compression
            // changing the exact red.
            QVERIFY2(middle.red() > 200 && middle.green() < 80, qPrintable(name + middle.name()));
        }
        for (const QString &name : {u"broken.jpg"_s, u"notes.txt"_s, u"folder"_s}) {
            QCOMPARE(window.ImageOf(name), -1);
            QCOMPARE(window.Decoration(name).size(), QSize(96, 80));
        }
        const QString cache = window.view->Thumbs()->CacheRoot();
        QCOMPARE(CountFiles(cache + u"/normal"_s), pictures.size());
        QCOMPARE(CountFiles(cache + u"/fail/scanlet"_s), 1);
        QVERIFY(QFile::exists(CSlThumbCache(cache).NormalPath(tree.Path(u"photo3.jpg"_s))));

        // Listed again (a file changed): the unchanged pictures show at once, the changed
        // one is made again, and nothing else is written.
        tree.SetTimes(u"photo5.jpg"_s, 1500000000);
        // photo5.jpg got a new time, so right after relisting every other picture already has its
        // image while photo5 waits for the loader. Its cache file is replaced under the same name,
        // so the count stays at thirteen.
        QVERIFY(window.Show(root));
        for (const QString &name : pictures)
            QVERIFY2(window.ImageOf(name) >= 0 || name == u"photo5.jpg"_s, qPrintable(name));
        QCOMPARE(window.ImageOf(u"photo5.jpg"_s), -1);
        QVERIFY(window.LoaderDone());
        QVERIFY(window.ImageOf(u"photo5.jpg"_s) >= 0);
        QCOMPARE(CountFiles(cache + u"/normal"_s), pictures.size()); // the same key, rewritten

        // Another view (a new start of the program) finds them all in the cache.
        const QMap<QString, quint64> written = Inodes(cache + u"/normal"_s);
        // The second window uses the first one's cache root. Identical inodes afterwards show that
        // no thumbnail was written again, since a rewrite renames a new file into place.
        ThumbWindow second(tree);
        second.view->Thumbs()->SetCacheRoot(cache);
        QVERIFY(second.Show(root));
        second.view->SetViewMode(2);
        QVERIFY(second.Settle());
        QVERIFY(second.LoaderDone());
        for (const QString &name : pictures)
            QVERIFY2(second.ImageOf(name) >= 0, qPrintable(name));
        QCOMPARE(Inodes(cache + u"/normal"_s), written);
        QCOMPARE(CountFiles(cache + u"/fail/scanlet"_s), 1);
    }

    void namesThatAreNotUtf8()
    {
        // Two names that differ only in a byte that is not UTF-8, written in the same second:
        // each gets its own picture.
        TestTree tree;
        const QByteArray root = QFile::encodeName(tree.Root()) + '/';
        const QList<std::pair<QByteArray, QColor>> files{{"bad\xff.png", Qt::red}, {"bad\xfe.png", Qt::blue}};
        for (const auto &[name, color] : files) {
            QFile file;
            // The name is passed as raw bytes to open(2) because it cannot be held as a QString.
            // QFile adopts the descriptor and closes it on close().
            const int fd = ::open((root + name).constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(fd >= 0);
            QVERIFY(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            QImage picture(60, 40, QImage::Format_RGB32);
            picture.fill(color);
            QVERIFY(picture.save(&file, "png"));
            file.close();
            // Both access and modification time get the same second, so the two files cannot be
            // told apart by time.
            const timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
            QVERIFY(::utimensat(AT_FDCWD, (root + name).constData(), times, 0) == 0);
        }
        ThumbWindow window(tree);
        QVERIFY(window.Show(tree.Root()));
        window.view->SetViewMode(2);
        QVERIFY(window.Settle());
        QVERIFY(window.LoaderDone());
        for (const auto &[name, color] : files) {
            // The list shows the decoded name, so the row is looked up by the same decoding.
            const QString decoded = Platform::DecodeName(name);
            QVERIFY(window.ImageOf(decoded) >= 0);
            QCOMPARE(window.Decoration(decoded).toImage().pixelColor(48, 40), color);
        }
        QCOMPARE(CountFiles(window.view->Thumbs()->CacheRoot() + u"/normal"_s), 2);
    }

    // Sixty small PNGs in a view sized for a few tiles, with at most 12 tiles kept. After loading,
    // the top row has a picture and the bottom one does not. Scrolling to the bottom loads p59 and
    // drops p00 while staying within 12. Scrolling back brings p00 back.
    void farPicturesAreDroppedAndComeBack()
    {
        TestTree tree;
        for (int i = 0; i < 60; ++i)
            tree.MakeFile(u"p%1.png"_s.arg(i, 2, 10, QLatin1Char('0')), Encoded(40, 30, "png"));
        ThumbWindow window(tree);
        window.view->resize(260, 280); // a few tiles on screen
        window.view->Thumbs()->SetMaxTiles(12);
        QVERIFY(window.Show(tree.Root()));
        window.view->SetViewMode(2);
        QVERIFY(window.Settle());
        QVERIFY(window.LoaderDone());
        // Counts the rows whose entry currently holds an image index of 0 or more.
        auto live = [&window] {
            int count = 0;
            for (int row = 0; row < window.Model().rowCount(); ++row)
                count += window.Model().g_shellInfo[size_t(window.Model().EntryIndex(row))].imageIndex >= 0;
            return count;
        };
        QVERIFY(live() <= 12);
        QVERIFY(window.ImageOf(u"p00.png"_s) >= 0);
        QCOMPARE(window.ImageOf(u"p59.png"_s), -1);

        window.view->ItemView()->scrollToBottom();
        QTRY_VERIFY(window.ImageOf(u"p59.png"_s) >= 0);
        QVERIFY(window.LoaderDone());
        QVERIFY(live() <= 12);
        QCOMPARE(window.ImageOf(u"p00.png"_s), -1);
        // PNG is lossless, so the centre must be exactly red.
        QCOMPARE(window.Decoration(u"p59.png"_s).toImage().pixelColor(48, 40), QColor(Qt::red));
        // Everything came from the cache: one picture per photo was written.
        QCOMPARE(CountFiles(window.view->Thumbs()->CacheRoot() + u"/normal"_s), 60);

        window.view->ItemView()->scrollToTop();
        QTRY_VERIFY(window.ImageOf(u"p00.png"_s) >= 0);
    }

    // In the default list mode, only app.desktop gets a picture from its Icon line. other.desktop
    // has no [Desktop Entry] group, device.desktop names /dev/zero, and icon.png itself gets no
    // thumbnail outside thumbnail mode.
    void ownIconOfDesktopEntries()
    {
        TestTree tree;
        tree.MakeFile(u"icon.png"_s, Encoded(64, 64, "png", Qt::blue));
        tree.Add(u"app.desktop=[Desktop Entry]\nName=App\nIcon="_s + tree.Path(u"icon.png"_s) + u"\n"_s);
        tree.Add(u"other.desktop=[Desktop Action x]\nIcon="_s + tree.Path(u"icon.png"_s) + u"\n"_s);
        tree.Add(u"device.desktop=[Desktop Entry]\nIcon=/dev/zero\n"_s);
        ThumbWindow window(tree);
        QVERIFY(window.Show(tree.Root()));
        QVERIFY(window.LoaderDone());
        QVERIFY(window.ImageOf(u"app.desktop"_s) >= 0);
        const QImage icon = window.Decoration(u"app.desktop"_s).toImage();
        QVERIFY(icon.pixelColor(icon.width() / 2, icon.height() / 2).blue() > 200);
        QCOMPARE(window.ImageOf(u"other.desktop"_s), -1);
        QCOMPARE(window.ImageOf(u"device.desktop"_s), -1);
        QCOMPARE(window.ImageOf(u"icon.png"_s), -1); // pictures are thumbnails, shown in that mode only
    }

    void noLoaderRunWithoutThumbnailsOrDesktopEntries()
    {
        // Outside thumbnail mode only desktop entries name an image of their own: a listing
        // without any starts no run (a million rows would be queued on the UI thread).
        TestTree tree({u"a.txt=x"_s, u"b.png=y"_s, u"sub/"_s});
        for (int viewStyle : {0, 1}) {
            ThumbWindow window(tree, viewStyle);
            // Starts as true, so the test also fails if ListingDone never fires.
            bool runningWhenShown = true;
            // Records whether the loader is running at the moment the listing finishes, for both
            // view styles 0 and 1.
            QObject::connect(window.view.get(), &CSlListView::ListingDone, window.view.get(),
                             [&] { runningWhenShown = window.view->Thumbs()->Loader()->IsRunning(); });
            QVERIFY(window.Show(tree.Root()));
            QCOMPARE(window.Names().size(), 3);
            QVERIFY(!runningWhenShown);
        }
    }

    // Forty 1600×1200 JPEGs keep the loader busy after the view settles. Showing another folder
    // must return within 500 ms with the loader already stopped. That folder must then show no
    // image from the photos.
    void newListingStopsTheLoader()
    {
        TestTree tree({u"empty/plain.txt=x"_s, u"empty/more/"_s});
        for (int i = 0; i < 40; ++i)
            tree.MakeFile(u"photos/p%1.jpg"_s.arg(i), Encoded(1600, 1200, "jpg"));
        ThumbWindow window(tree);
        QVERIFY(window.Show(tree.Path(u"photos"_s)));
        window.view->SetViewMode(2);
        QVERIFY(window.Settle());
        QVERIFY(window.view->Thumbs()->Loader()->IsRunning());

        QElapsedTimer timer;
        timer.start();
        window.view->ShowFolder(tree.Path(u"empty"_s));
        QVERIFY2(timer.elapsed() < 500, "the loader must stop within a picture's first read");
        QVERIFY(!window.view->Thumbs()->Loader()->IsRunning());
        QVERIFY(window.Settle());
        QVERIFY(window.LoaderDone());
        QCOMPARE(window.Names().size(), 2);
        // Lets any queued results of the stopped run be delivered before the image count is
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(window.ImageOf(u"plain.txt"_s), -1);
        QCOMPARE(window.ImageOf(u"more"_s), -1);
        QCOMPARE(window.Model().ImageCount(), 2); // the two type tiles, nothing of the photos
    }
};

REGISTER_TEST(tst_ThumbView)
#include "tst_ThumbView.moc"
