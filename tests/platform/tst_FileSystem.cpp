// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileSystem.h"
#include "common/platform/FileTime.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QTest>
#include <cerrno>
#include <thread>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace Platform;

// Each test drives the Platform file calls against a scratch TestTree and checks both the boolean
// result and the error code that GetLastError reports afterwards.
class tst_FileSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errnoMapping_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<quint32>("code");
        // Each pair maps an errno to the code MapErrno must return; EACCES and EPERM share a code,
        // as do EBUSY and ETXTBSY, and ENOSPC and EDQUOT.
        const std::pair<int, quint32> table[] = {
            {ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EPERM, 5}, {EROFS, 19}, {EEXIST, 183},
            {ENOTEMPTY, 145}, {EBUSY, 32}, {ETXTBSY, 32}, {ENOSPC, 112}, {EDQUOT, 112},
            {ENAMETOOLONG, 206}, {EXDEV, 17}, {EINVAL, 87}, {EIO, 1117}, {ELOOP, 1921},
            {EMFILE, 4}, {ENOMEM, 8}, {EPIPE, 0x20000000u | EPIPE}};
        for (const auto &[err, code] : table)
            QTest::newRow(qPrintable(QString::number(err))) << err << code;
    }
    void errnoMapping()
    {
        QFETCH(int, err);
        QFETCH(quint32, code);
        QCOMPARE(MapErrno(err), code);
        // Every mapped code, including the flagged EPIPE one, must have non-empty text.
        QVERIFY(!ErrorText(code).isEmpty());
    }

    void lastErrorIsPerThreadAndNamesMissingFolders()
    {
        TestTree tree({u"dir/"_s});
        // ENOENT turns into two different codes depending on the path: here the parent "dir"
        // exists, so the code says the file is missing.
        SetLastErrno(ENOENT, QFile::encodeName(tree.Path(u"dir/none"_s)));
        QCOMPARE(GetLastError(), ERROR_FILE_NOT_FOUND);
        // Here the parent "gone" does not exist either, so the same errno becomes the missing-path
        // code.
        SetLastErrno(ENOENT, QFile::encodeName(tree.Path(u"gone/none"_s)));
        QCOMPARE(GetLastError(), ERROR_PATH_NOT_FOUND);
        // Starts at 1 rather than 0 so that a thread which never writes the value cannot pass by
        // accident.
        quint32 seenByOtherThread = 1;
        // A new thread must see success, not the ENOENT left by this thread, which shows the last
        // error is kept per thread.
        std::thread([&] { seenByOtherThread = GetLastError(); }).join();
        QCOMPARE(seenByOtherThread, ERROR_SUCCESS);
        // A flagged code whose errno part has no meaning must still produce some text.
        QVERIFY(ErrorText(0x20000000u | 9999).size() > 0);
    }

    void deleteFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint32>("error");
        QTest::newRow("plain") << u"plain"_s << true << 0u;
        // Unlike a bare unlink, deleting a file without write permission is refused, even though
        // its folder is writable.
        QTest::newRow("read-only refused") << u"ro"_s << false << ERROR_ACCESS_DENIED;
        // Deleting "link" removes only the link; the read-only target it points at stays, which
        // the check at 77 confirms.
        QTest::newRow("link to read-only deletes the link") << u"link"_s << true << 0u;
        QTest::newRow("folder refused") << u"dir"_s << false << ERROR_ACCESS_DENIED;
        QTest::newRow("missing") << u"none"_s << false << ERROR_FILE_NOT_FOUND;
        QTest::newRow("missing folder") << u"nodir/none"_s << false << ERROR_PATH_NOT_FOUND;
    }
    void deleteFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(quint32, error);
        TestTree tree({u"plain=x"_s, u"ro=keep"_s, u"link->ro"_s, u"dir/"_s});
        tree.SetMode(u"ro"_s, 0444);
        QCOMPARE(DeleteFile(tree.Path(name)), ok);
        if (!ok)
            QCOMPARE(GetLastError(), error);
        // The entry must still exist exactly when deletion failed for a reason other than the
        // entry being absent; for the two "missing" rows there was never anything to keep.
        QCOMPARE(tree.Exists(name), !ok && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND);
        // The read-only file's contents survive every row, including the row that deletes the link
        // pointing to it.
        QCOMPARE(tree.Read(u"ro"_s), QByteArray("keep"));
    }

    // A deletion that trusts the listing it follows: the listed read-only bit still asks, and
    // an entry that turned into a folder since is not lost.
    void deleteListedFile()
    {
        TestTree tree({u"plain=x"_s, u"ro=keep"_s, u"now-a-dir/"_s});
        // The second argument is the attribute set taken from the listing; 0 means the listing saw
        // a plain writable file.
        QVERIFY(DeleteListedFile(tree.Path(u"plain"_s), 0));
        QVERIFY(!tree.Exists(u"plain"_s));
        // The read-only bit passed in is enough to refuse, even without checking the file again.
        QVERIFY(!DeleteListedFile(tree.Path(u"ro"_s), FILE_ATTRIBUTE_READONLY));
        QCOMPARE(GetLastError(), ERROR_ACCESS_DENIED);
        // The listing said a plain file, but the entry is now a folder: it is refused and not
        // removed as a folder.
        QVERIFY(!DeleteListedFile(tree.Path(u"now-a-dir"_s), 0));
        QCOMPARE(GetLastError(), ERROR_ACCESS_DENIED);
        QVERIFY(tree.Exists(u"ro"_s) && tree.Exists(u"now-a-dir"_s));
        QVERIFY(!DeleteListedFile(tree.Path(u"gone"_s), 0));
        QCOMPARE(GetLastError(), ERROR_FILE_NOT_FOUND);
    }

    void readOnlyAttributeTogglesWriteBits()
    {
        TestTree tree({u"f=x"_s});
        // Starting at 0664 shows which write bits are restored later: group write is not.
        tree.SetMode(u"f"_s, 0664);
        QVERIFY(SetFileAttributes(tree.Path(u"f"_s), FILE_ATTRIBUTE_READONLY));
        // Setting the read-only attribute clears every write bit: 0664 becomes 0444.
        QCOMPARE(tree.Mode(u"f"_s), 0444u);
        // A plain file with no write bit reports only the read-only attribute and no other bits.
        QCOMPARE(GetFileAttributes(tree.Path(u"f"_s)), FILE_ATTRIBUTE_READONLY);
        QVERIFY(SetFileAttributes(tree.Path(u"f"_s), 0));
        // Clearing read-only restores only the owner's write bit, so 0444 becomes 0644 and not the
        // earlier 0664.
        QCOMPARE(tree.Mode(u"f"_s), 0644u);
        QVERIFY(SetFileMode(tree.Path(u"f"_s), 0600));
        QCOMPARE(tree.Mode(u"f"_s), 0600u);
        // A missing path yields INVALID_FILE_ATTRIBUTES instead of a failure flag.
        QCOMPARE(GetFileAttributes(tree.Path(u"none"_s)), INVALID_FILE_ATTRIBUTES);
    }

    void setTimesActsOnLinksNotTargets()
    {
        TestTree tree({u"f=x"_s, u"link->f"_s});
        tree.SetTimes(u"f"_s, 1000000000);
        // The third time argument becomes the modification time: 1600000000 s, compared below in
        // nanoseconds.
        QVERIFY(SetFileTimes(tree.Path(u"link"_s), FileTimeFromUnix(1500000000, 0), FileTimeFromUnix(1600000000, 0)));
        QCOMPARE(tree.MTimeNs(u"link"_s), qint64(1600000000) * 1000000000);
        // The target keeps the 1000000000 s it was given at 113, so the change went to the link
        // alone.
        QCOMPARE(tree.MTimeNs(u"f"_s), qint64(1000000000) * 1000000000);
    }

    void folders()
    {
        TestTree tree({u"full/file"_s});
        QVERIFY(CreateDirectory(tree.Path(u"new"_s)));
        QVERIFY(!CreateDirectory(tree.Path(u"new"_s)));
        QCOMPARE(GetLastError(), ERROR_ALREADY_EXISTS);
        // A missing parent is not created along the way; the call fails with the missing-path
        // code.
        QVERIFY(!CreateDirectory(tree.Path(u"a/b"_s)));
        QCOMPARE(GetLastError(), ERROR_PATH_NOT_FOUND);
        // Removal never recurses: a folder that still holds "full/file" is refused.
        QVERIFY(!RemoveDirectory(tree.Path(u"full"_s)));
        QCOMPARE(GetLastError(), ERROR_DIR_NOT_EMPTY);
        QVERIFY(RemoveDirectory(tree.Path(u"new"_s)));
        QVERIFY(!tree.Exists(u"new"_s));
    }

    void moveNeverReplaces_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<quint32>("error");
        QTest::newRow("plain") << u"a"_s << u"c"_s << 0u;
        QTest::newRow("into folder") << u"a"_s << u"dir/a"_s << 0u;
        QTest::newRow("folder") << u"dir"_s << u"dir2"_s << 0u;
        // Moving onto an existing file fails instead of replacing it.
        QTest::newRow("existing target") << u"a"_s << u"b"_s << ERROR_ALREADY_EXISTS;
        // An existing folder as the target is refused too, not treated as "move into".
        QTest::newRow("existing folder target") << u"dir"_s << u"other"_s << ERROR_ALREADY_EXISTS;
        QTest::newRow("missing target folder") << u"a"_s << u"x/y/a"_s << ERROR_PATH_NOT_FOUND;
        QTest::newRow("missing source") << u"none"_s << u"c"_s << ERROR_FILE_NOT_FOUND;
    }
    void moveNeverReplaces()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(quint32, error);
        TestTree tree({u"a=A"_s, u"b=B"_s, u"dir/"_s, u"other/"_s});
        // Rows with error 0 must succeed and all other rows must fail.
        QCOMPARE(MoveFile(tree.Path(from), tree.Path(to)), error == 0);
        if (error) {
            QCOMPARE(GetLastError(), error);
            // Whatever the row, "b" keeps its contents, so no failed move overwrote it.
            QCOMPARE(tree.Read(u"b"_s), QByteArray("B"));
        } else {
            QVERIFY(tree.Exists(to));
            QVERIFY(!tree.Exists(from));
        }
    }

    void moveAcrossFileSystems()
    {
        TestTree tree({u"a=A"_s});
        // /dev/shm usually holds a separate file system, which gives a second device without
        // mounting anything.
        QTemporaryDir shm(u"/dev/shm/fsXXXXXX"_s);
        // Without a usable second file system the cross-device case cannot be reached, so the test
        // is skipped instead of failing.
        if (!shm.isValid() || IsSameFileSystem(shm.path(), tree.Root()))
            QSKIP("no second file system here");
        QVERIFY(!MoveFile(tree.Path(u"a"_s), shm.path() + u"/a"_s));
        // No copy-and-delete fallback: the move fails with the cross-device code and the source
        // stays.
        QCOMPARE(GetLastError(), ERROR_NOT_SAME_DEVICE);
        QVERIFY(tree.Exists(u"a"_s));
    }

    void copySymlinkCopiesTheLink()
    {
        TestTree tree({u"dir/inner=x"_s, u"link->dir"_s, u"old=old"_s, u"ro=ro"_s});
        tree.SetMode(u"ro"_s, 0444);
        const quint64 t = FileTimeFromUnix(1600000000, 0);
        // The source is a link to a folder; the copy must be a link too, not a copy of the folder,
        // and it takes the given time t.
        QVERIFY(CopySymlink(tree.Path(u"link"_s), tree.Path(u"copy"_s), t, t));
        QVERIFY(tree.IsLink(u"copy"_s));
        QCOMPARE(tree.MTimeNs(u"copy"_s), qint64(1600000000) * 1000000000);
        // An existing plain file at the destination is replaced by the link.
        QVERIFY(CopySymlink(tree.Path(u"link"_s), tree.Path(u"old"_s), t, t));
        QVERIFY(tree.IsLink(u"old"_s));
        // A read-only destination is refused with the access-denied code.
        QVERIFY(!CopySymlink(tree.Path(u"link"_s), tree.Path(u"ro"_s), t, t));
        QCOMPARE(GetLastError(), ERROR_ACCESS_DENIED);
        // A folder at the destination is refused; only the result is checked, not the error code.
        QVERIFY(!CopySymlink(tree.Path(u"link"_s), tree.Path(u"dir"_s), t, t));
        // The top level holds exactly these five names afterwards, so the refused copies left no
        // stray entries and "dir" was not replaced.
        QCOMPARE(tree.List(), QStringList({u"copy"_s, u"dir"_s, u"link"_s, u"old"_s, u"ro"_s}));
    }

    void diskAndMounts()
    {
        TestTree tree({u"f"_s});
        quint64 cluster = 0, total = 0, free = 0;
        // The three sizes are out parameters, filled only on success.
        QVERIFY(GetDiskFreeSpace(tree.Root(), cluster, total, free));
        QVERIFY(cluster > 0 && total > 0 && free <= total);
        QVERIFY(!GetDiskFreeSpace(tree.Path(u"none/none"_s), cluster, total, free));
        QVERIFY(IsMountRoot(u"/"_s));
        // A trailing slash on a mount point is still recognised.
        QVERIFY(IsMountRoot(u"/proc/"_s));
        QVERIFY(!IsMountRoot(tree.Root()));
        // An empty path is not a mount root.
        QVERIFY(!IsMountRoot(QString()));
        // A path that does not exist yet still compares as lying on the tree's file system.
        QVERIFY(IsSameFileSystem(tree.Path(u"not/yet/there"_s), tree.Root()));
        QVERIFY(!IsSameFileSystem(u"/proc"_s, tree.Root()));
        // The same file spelt with "/./" is recognised as the same file; a missing "g" is not.
        QVERIFY(IsSameFile(tree.Path(u"f"_s), tree.Root() + u"/./f"_s));
        QVERIFY(!IsSameFile(tree.Path(u"f"_s), tree.Path(u"g"_s)));
    }
};

REGISTER_TEST(tst_FileSystem)
#include "tst_FileSystem.moc"
