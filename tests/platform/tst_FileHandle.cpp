// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileHandle.h"
#include "common/platform/FileSystem.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace Platform;

class tst_FileHandle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newFileIsWrittenInPlaceAndDiscardRemovesIt()
    {
        TestTree tree;
        {
            FileHandle file;
            // Opened with false, a discarded new file is removed again and leaves the folder
            // empty.
            QVERIFY(file.OpenWrite(tree.Path(u"new"_s), false));
            QCOMPARE(file.Write("abc", 3), qint64(3));
            file.Discard();
        }
        QCOMPARE(tree.List(), QStringList());
        {
            FileHandle file;
            // Opened with true the new file is made, but a later open with true fails on the now
            // existing file with ERROR_FILE_EXISTS.
            QVERIFY(file.OpenWrite(tree.Path(u"new"_s), true));
            QCOMPARE(file.Write("abc", 3), qint64(3));
            QVERIFY(file.Close());
        }
        QCOMPARE(tree.Read(u"new"_s), QByteArray("abc"));
        FileHandle again;
        QVERIFY(!again.OpenWrite(tree.Path(u"new"_s), true));
        QCOMPARE(GetLastError(), ERROR_FILE_EXISTS);
    }

    // Content written at once has no name at all until it is complete, and never takes a name
    // that appeared meanwhile.
    void unnamedNewFile_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("committed") << u"commit"_s;
        QTest::newRow("discarded") << u"discard"_s;
        QTest::newRow("name taken meanwhile") << u"taken"_s;
    }
    void unnamedNewFile()
    {
        QFETCH(QString, end);
        TestTree tree({u"dir/"_s});
        const QByteArray folder = QFile::encodeName(tree.Path(u"dir"_s));
        // The probe asks the kernel for an unnamed file in this folder; file systems without that
        // support make the test skip.
        const int probe = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (probe < 0)
            QSKIP("no unnamed files on this file system");
        ::close(probe);
        PathAnchor anchor;
        QVERIFY(anchor.SetRoot(tree.Root()));
        {
            FileHandle file;
            // With these further arguments the file gets no entry in dir while written, as the
            // empty listing two lines on shows.
            QVERIFY(file.OpenWrite(tree.Path(u"dir/new"_s), false, &anchor, false, true));
            QCOMPARE(file.Write("abc", 3), qint64(3));
            QVERIFY(file.SetMode(0640));
            QCOMPARE(tree.List(u"dir"_s), QStringList());
            if (end == u"taken")
                tree.MakeFile(u"dir/new"_s, "theirs");
            if (end == u"discard") {
                file.Discard();
            } else {
                // Close gives the content its name only when the name is still free; otherwise it
                // fails with ERROR_ALREADY_EXISTS.
                QCOMPARE(file.Close(), end == u"commit");
                if (end == u"taken")
                    QCOMPARE(GetLastError(), ERROR_ALREADY_EXISTS);
            }
        }
        QCOMPARE(tree.List(u"dir"_s), end == u"discard" ? QStringList() : QStringList{u"new"_s});
        if (end == u"commit") {
            QCOMPARE(tree.Read(u"dir/new"_s), QByteArray("abc"));
            // The mode set while the file was unnamed is kept on the committed file.
            QCOMPARE(tree.Mode(u"dir/new"_s), 0640u);
        } else if (end == u"taken") {
            QCOMPARE(tree.Read(u"dir/new"_s), QByteArray("theirs"));
        }
    }

    // An existing target keeps its content until the new one is complete.
    void replaceIsFailSafe_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("discarded") << false;
        QTest::newRow("committed") << true;
    }
    void replaceIsFailSafe()
    {
        QFETCH(bool, commit);
        TestTree tree({u"target=old content"_s});
        tree.SetMode(u"target"_s, 0640);
        {
            FileHandle file;
            QVERIFY(file.OpenWrite(tree.Path(u"target"_s), false));
            QCOMPARE(file.Write("new", 3), qint64(3));
            // While the new content is written, the target still reads as its old content.
            QCOMPARE(tree.Read(u"target"_s), QByteArray("old content"));
            if (commit)
                QVERIFY(file.Close());
            // Without Close the destructor discards, as after a crash of the caller's logic.
        }
        QCOMPARE(tree.Read(u"target"_s), commit ? QByteArray("new") : QByteArray("old content"));
        // The target's mode 0640 is kept whether or not the new content was committed.
        QCOMPARE(tree.Mode(u"target"_s), 0640u);
        // Only the target is left in the folder, so nothing written on the way remains.
        QCOMPARE(tree.List(), QStringList{u"target"_s});
    }

    void writeRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("error");
        QTest::newRow("read-only target") << u"ro"_s << ERROR_ACCESS_DENIED;
        QTest::newRow("folder") << u"dir"_s << ERROR_ACCESS_DENIED;
        QTest::newRow("missing folder") << u"none/file"_s << ERROR_PATH_NOT_FOUND;
        // 256 characters exceed the 255-byte limit Linux file systems set on one name.
        QTest::newRow("name too long") << QString(256, u'x') << ERROR_FILENAME_EXCED_RANGE;
    }
    void writeRefusals()
    {
        QFETCH(QString, name);
        QFETCH(quint32, error);
        TestTree tree({u"ro=keep"_s, u"dir/"_s});
        tree.SetMode(u"ro"_s, 0444);
        FileHandle file;
        QVERIFY(!file.OpenWrite(tree.Path(name), false));
        QCOMPARE(GetLastError(), error);
        QCOMPARE(tree.Read(u"ro"_s), QByteArray("keep"));
        // A refused open leaves the existing files as they were and adds no others.
        QCOMPARE(tree.List(), QStringList({u"dir"_s, u"ro"_s}));
    }

    void writingOverALinkReplacesTheLinkOnly()
    {
        TestTree tree({u"real=real"_s, u"link->real"_s});
        FileHandle file;
        QVERIFY(file.OpenWrite(tree.Path(u"link"_s), false));
        QCOMPARE(file.Write("data", 4), qint64(4));
        QVERIFY(file.Close());
        // Writing through the link replaces the link itself with a regular file and leaves its
        // target's content as it was.
        QVERIFY(!tree.IsLink(u"link"_s));
        QCOMPARE(tree.Read(u"link"_s), QByteArray("data"));
        QCOMPARE(tree.Read(u"real"_s), QByteArray("real"));
    }

    void readRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("error");
        QTest::newRow("fifo") << u"pipe"_s << ERROR_NOT_SUPPORTED;
        QTest::newRow("folder") << u"dir"_s << ERROR_ACCESS_DENIED;
        QTest::newRow("link") << u"link"_s << ERROR_CANT_RESOLVE_FILENAME;
        QTest::newRow("missing") << u"none"_s << ERROR_FILE_NOT_FOUND;
        QTest::newRow("device") << u"/dev/null"_s << ERROR_NOT_SUPPORTED;
    }
    void readRefusals()
    {
        QFETCH(QString, name);
        QFETCH(quint32, error);
        // The tree holds a fifo, a folder, a regular file and a link to that file, one for each
        // refusal row.
        TestTree tree({u"pipe|"_s, u"dir/"_s, u"f=x"_s, u"link->f"_s});
        QElapsedTimer timer;
        timer.start();
        FileHandle file;
        // Names starting with a slash are used as given; all others are taken inside the tree.
        QVERIFY(!file.OpenRead(name.startsWith(u'/') ? name : tree.Path(name)));
        QCOMPARE(GetLastError(), error);
        QVERIFY(!file.IsOpen());
        QVERIFY(timer.elapsed() < 5000); // a fifo must not block
    }

    // A file opened as listed is trusted up to its listed size; past it, only a regular file
    // may go on giving bytes (a device swapped in would never end).
    void listedReadChecksTypePastListedSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("listedSize");
        QTest::addColumn<qint64>("expected");
        // The file holds 10 bytes; listed as 10 it reads whole.
        QTest::newRow("as listed") << u"f"_s << qint64(10) << qint64(10);
        // Listed as 3 but still a regular file, so the read goes past the listed size and returns
        // all 10 bytes.
        QTest::newRow("grown since, still a file") << u"f"_s << qint64(3) << qint64(10);
        // The device is listed as 4 bytes but is no regular file, so reading past that size fails
        // with ERROR_NOT_SUPPORTED.
        QTest::newRow("a device in its place") << u"/dev/zero"_s << qint64(4) << qint64(-1);
    }
    void listedReadChecksTypePastListedSize()
    {
        QFETCH(QString, name);
        QFETCH(qint64, listedSize);
        QFETCH(qint64, expected);
        TestTree tree({u"f=0123456789"_s});
        FileHandle file;
        QVERIFY(file.OpenListed(name.startsWith(u'/') ? name : tree.Path(name), quint64(listedSize)));
        QVERIFY(!file.IsSparse());
        char buffer[4096];
        QCOMPARE(file.Read(buffer, sizeof buffer), expected);
        if (expected < 0)
            QCOMPARE(GetLastError(), ERROR_NOT_SUPPORTED);
    }

    void copyFromMovesBlocks_data()
    {
        QTest::addColumn<bool>("acrossFileSystems");
        QTest::newRow("same file system") << false;
        QTest::newRow("across file systems") << true;
    }
    void copyFromMovesBlocks()
    {
        QFETCH(bool, acrossFileSystems);
        TestTree tree;
        // /dev/shm is usually a memory file system, so a folder there is normally on a different
        // file system from the tree.
        QTemporaryDir other(u"/dev/shm/fhXXXXXX"_s);
        if (acrossFileSystems && (!other.isValid() || IsSameFileSystem(other.path(), tree.Root())))
            QSKIP("no second file system here");
        // 3 * 65536 + 17 = 196625 bytes: three full blocks and a tail of 17.
        const qint64 size = 3 * 65536 + 17;
        tree.MakeFileOfSize(u"src"_s, size);
        const QString target = acrossFileSystems ? other.path() + u"/dst"_s : tree.Path(u"dst"_s);
        FileHandle in, out;
        QVERIFY(in.OpenRead(tree.Path(u"src"_s)));
        QVERIFY(out.OpenWrite(target, false));
        QList<qint64> blocks;
        // Each call moves at most 65536 bytes; the loop ends when CopyFrom returns 0 at the end of
        // the source or a negative value.
        for (qint64 n; (n = out.CopyFrom(in, 65536)) > 0;)
            blocks << n;
        QCOMPARE(blocks, QList<qint64>({65536, 65536, 65536, 17}));
        QVERIFY(out.SetTimes(1, 2));
        QVERIFY(out.SetMode(0600));
        QVERIFY(out.Close());
        QFile copy(target);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), TestTree::Pattern(size));
        // Mode 0600 leaves others without read permission on the copy.
        QCOMPARE(copy.permissions() & QFile::ReadOther, QFile::Permissions());
    }

    // A read stops early only where the file's size says the end has come: a file of /proc
    // claims 0 bytes and hands out its text a page at a time, and is still read whole.
    void readGoesOnPastShortReadsOfFilesWithoutSize()
    {
        FileHandle in;
        QVERIFY(in.OpenRead(u"/proc/self/smaps"_s));
        // The buffer is 4 << 20 = 4194304 bytes, far more than the file holds.
        QByteArray buffer(4 << 20, '\0');
        const qint64 got = in.Read(buffer.data(), buffer.size());
        // More than three pages proves the read went on after the first short read.
        QVERIFY2(got > 3 * 4096, QByteArray::number(got).constData());
        // Fewer bytes than the buffer holds, so the read stopped at the true end.
        QVERIFY(got < buffer.size());
        QCOMPARE(buffer.at(got - 1), '\n');
        // At the end a further read returns 0.
        QCOMPARE(in.Read(buffer.data(), buffer.size()), 0);
    }
};

REGISTER_TEST(tst_FileHandle)
#include "tst_FileHandle.moc"
