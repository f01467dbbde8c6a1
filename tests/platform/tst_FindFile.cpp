// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileSystem.h"
#include "common/platform/FileTime.h"
#include "common/platform/NameCodec.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QTest>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace Platform;

class tst_FindFile : public QObject
{
    Q_OBJECT

private:
    // Every record of a search, by name.
    static std::map<QString, FindRecord> Enumerate(const QString &spec)
    {
        std::map<QString, FindRecord> records;
        FindRecord record;
        // The first record comes back with the handle, so the loop stores it before asking for the
        // next one.
        FindHandle handle = FindFirstFile(spec, record);
        if (handle == INVALID_FIND_HANDLE)
            return records;
        do {
            // Keyed by name, so a name that appears twice keeps only its last record.
            records[record.FileName()] = record;
        } while (FindNextFile(handle, record));
        // QCOMPARE returns from the function it sits in on failure; inside a void lambda it can be
        // used here, and FindClose still runs after a failure.
        [&] { QCOMPARE(GetLastError(), ERROR_NO_MORE_FILES); }();
        FindClose(handle);
        return records;
    }

private Q_SLOTS:
    void attributesOfEachKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<quint64>("size");
        QTest::newRow("file") << u"plain.txt"_s << 0u << quint64(5);
        // A leading dot makes a name hidden; no mode change is needed.
        QTest::newRow("hidden") << u".hidden"_s << FILE_ATTRIBUTE_HIDDEN << quint64(2);
        QTest::newRow("read-only") << u"ro.txt"_s << FILE_ATTRIBUTE_READONLY << quint64(1);
        // A folder is reported with size 0.
        QTest::newRow("folder") << u"dir"_s << FILE_ATTRIBUTE_DIRECTORY << quint64(0);
        // A link is marked as a reparse point and also carries the directory bit when its target
        // is a folder; its size is the length of its target text, "dir" = 3.
        QTest::newRow("link to folder") << u"dirlink"_s << (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY) << quint64(3);
        // Size 9 is the length of "plain.txt", the link's target text, not the 5 bytes of the
        // target file.
        QTest::newRow("link to file") << u"filelink"_s << FILE_ATTRIBUTE_REPARSE_POINT << quint64(9);
        // A dangling link is still listed; size 7 is the length of "missing".
        QTest::newRow("dangling link") << u"dangling"_s << FILE_ATTRIBUTE_REPARSE_POINT << quint64(7);
        // A fifo is reported as a device with size 0.
        QTest::newRow("fifo") << u"pipe"_s << FILE_ATTRIBUTE_DEVICE << quint64(0);
        // The "." and ".." entries are part of every listing and count towards the total.
        QTest::newRow("dot") << u"."_s << FILE_ATTRIBUTE_DIRECTORY << quint64(0);
        QTest::newRow("dotdot") << u".."_s << FILE_ATTRIBUTE_DIRECTORY << quint64(0);
    }
    void attributesOfEachKind()
    {
        QFETCH(QString, name);
        QFETCH(quint32, attributes);
        QFETCH(quint64, size);
        TestTree tree({u"plain.txt=hello"_s, u".hidden=hi"_s, u"ro.txt=r"_s, u"dir/"_s, u"dirlink->dir"_s,
                       u"filelink->plain.txt"_s, u"dangling->missing"_s, u"pipe|"_s});
        tree.SetMode(u"ro.txt"_s, 0444);
        const auto records = Enumerate(tree.Path(u"*"_s));
        // Eight entries made by the tree plus "." and "..".
        QCOMPARE(records.size(), size_t(10));
        const FindRecord &record = records.at(name);
        QCOMPARE(record.dwFileAttributes, attributes);
        QCOMPARE(record.nFileSize, size);
    }

    void timesAndMode()
    {
        TestTree tree({u"f=x"_s});
        tree.SetMode(u"f"_s, 0640);
        // The nanosecond part 123456789 is chosen to show rounding below.
        tree.SetTimes(u"f"_s, 1700000000, 123456789);
        FindRecord record;
        QVERIFY(GetFileInfo(tree.Path(u"f"_s), record));
        QCOMPARE(record.FileName(), u"f"_s);
        QCOMPARE(record.nMode, quint32(S_IFREG | 0640)); // the type too, so mode 000 is still known
        // The stored time keeps 100-ns steps only: 123456789 ns becomes 123456700 ns.
        QCOMPARE(record.ftLastWriteTime, FileTimeFromUnix(1700000000, 123456700));
        // The test expects access time to equal write time.
        QCOMPARE(record.ftLastAccessTime, record.ftLastWriteTime);
        // There is no real creation time to compare, so only a non-zero value is required.
        QVERIFY(record.ftCreationTime != 0);
        // Converting back gives the truncated 123456700 ns, not the original value.
        const timespec back = TimespecFromFileTime(record.ftLastWriteTime);
        QCOMPARE(qint64(back.tv_sec), qint64(1700000000));
        QCOMPARE(back.tv_nsec, 123456700L);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<quint32>("error");
        QTest::newRow("missing folder") << u"missing/*"_s << ERROR_PATH_NOT_FOUND;
        QTest::newRow("missing chain") << u"missing/deeper/*"_s << ERROR_PATH_NOT_FOUND;
        // A file used as a folder counts as a missing path, not a missing file.
        QTest::newRow("file as folder") << u"file/*"_s << ERROR_PATH_NOT_FOUND;
        // The folder exists but no name matches, so the missing-file code is reported.
        QTest::newRow("no match") << u"*.none"_s << ERROR_FILE_NOT_FOUND;
        QTest::newRow("missing single") << u"nothing"_s << ERROR_FILE_NOT_FOUND;
        QTest::newRow("single in missing folder") << u"missing/nothing"_s << ERROR_PATH_NOT_FOUND;
        // A single 300-character name is beyond the limit and gets its own code.
        QTest::newRow("name too long") << QString(300, u'n') << ERROR_FILENAME_EXCED_RANGE;
    }
    void failures()
    {
        QFETCH(QString, spec);
        QFETCH(quint32, error);
        TestTree tree({u"file=x"_s});
        FindRecord record;
        QCOMPARE(FindFirstFile(tree.Path(spec), record), INVALID_FIND_HANDLE);
        QCOMPARE(GetLastError(), error);
        // An empty spec and an invalid handle both fail; their error codes are not checked.
        QCOMPARE(FindFirstFile(QString(), record), INVALID_FIND_HANDLE);
        QCOMPARE(FindNextFile(INVALID_FIND_HANDLE, record), false);
    }

    void patternMatchesCaseInsensitively()
    {
        // Entries given without "=" are still created as files, so the pattern has names to match.
        TestTree tree({u"a.TXT"_s, u"b.txt"_s, u"c.doc"_s, u"noext"_s});
        const auto records = Enumerate(tree.Path(u"*.txt"_s));
        // "*.txt" matches "a.TXT" despite the case difference, and nothing else besides "b.txt".
        QCOMPARE(records.size(), size_t(2));
        QVERIFY(records.count(u"a.TXT"_s));
        // "?" stands for exactly one character.
        QCOMPARE(Enumerate(tree.Path(u"?.doc"_s)).size(), size_t(1));
        QCOMPARE(Enumerate(tree.Path(u"*.*"_s)).size(), size_t(6)); // every name, dots included
    }

    void namesThatAreNotUtf8RoundTrip()
    {
        TestTree tree;
        // The raw bytes are deliberately not valid UTF-8, so the file is made with open() on the
        // bytes directly.
        const QByteArray raw = QFile::encodeName(tree.Root()) + "/bad\xff\xfe name\xc3";
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        const auto records = Enumerate(tree.Path(u"*"_s));
        // The single created file plus "." and "..".
        QCOMPARE(records.size(), size_t(3));
        QString name;
        // The decoded name is found by its ASCII prefix, which survives decoding unchanged.
        for (const auto &[n, record] : records)
            if (n.startsWith(u"bad"))
                name = n;
        // Encoding the decoded path must give back exactly the bytes the file was created with.
        QCOMPARE(EncodeName(tree.Root() + u'/' + name), raw);
        // The decoded name must reach the real file: a writable plain file reports attribute 0.
        QCOMPARE(GetFileAttributes(tree.Root() + u'/' + name), 0u);
    }

    void codecRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The rows mix valid names with byte sequences a strict UTF-8 decoder rejects; every one
        // must come back byte for byte.
        QTest::newRow("ascii") << QByteArray("plain.txt");
        QTest::newRow("japanese") << QByteArray("\xe6\x97\xa5\xe6\x9c\xac.txt");
        QTest::newRow("emoji") << QByteArray("\xf0\x9f\x98\x80");
        QTest::newRow("lone continuation") << QByteArray("\x80x");
        QTest::newRow("truncated sequence") << QByteArray("a\xe6\x97");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80");
        QTest::newRow("escaped-looking") << QByteArray("\xed\xb2\x80"); // UTF-8 of U+DC80 is invalid
    }
    void codecRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        // DecodeName must keep any byte it cannot decode in a form EncodeName turns back into the
        // same byte.
        QCOMPARE(EncodeName(DecodeName(bytes)), bytes);
    }
};

REGISTER_TEST(tst_FindFile)
#include "tst_FindFile.moc"
