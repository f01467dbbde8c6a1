// SPDX-License-Identifier: GPL-3.0-or-later
// Gzipped tars are decompressed by the archiver's own reader: every entry and every byte as
// libarchive would give them, member boundaries and trailing bytes as gzip treats them, and a
// damaged or cut stream failing instead of ending early in silence.
#include "scanlet/archive/Archiver.h"
#include "tests/scanlet_list/ArchiveFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QList<FixtureEntry> Entries()
{
    // The large file spans several of the reader's blocks; its bytes are not all alike. The
    // zeros at the end come out of the last few input bytes, many blocks of output at a time.
    return {FixtureEntry::D("a/"), FixtureEntry::F("a/large.bin", TestTree::Pattern(300001)),
            FixtureEntry::F("a/small.txt", "hello"), FixtureEntry::F("z.txt", QByteArray(5000, 'z')),
            FixtureEntry::F("zeros.bin", QByteArray(3 * 1024 * 1024, '\0'))};
}

// gzip's own output for data (a real process, as a user's tool writes it); with a name the
// header carries it, as `gzip FILE` writes.
QByteArray Gzip(const QByteArray &data, const QString &nameInHeader = {})
{
    TestTree scratch;
    QStringList arguments{u"-c"_s};
    QProcess gzip;
    if (nameInHeader.isEmpty()) {
        arguments.append(u"-n"_s);
    } else {
        scratch.MakeFile(nameInHeader, data);
        arguments.append(scratch.Path(nameInHeader));
    }
    gzip.start(u"gzip"_s, arguments);
    if (!gzip.waitForStarted())
        return {};
    if (nameInHeader.isEmpty())
        gzip.write(data);
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    return gzip.exitCode() == 0 ? gzip.readAllStandardOutput() : QByteArray();
}

QByteArray PlainTar()
{
    TestTree scratch;
    if (!WriteArchive(scratch.Path(u"t.tar"_s), FixtureFormat::Tar, Entries()))
        return {};
    return scratch.Read(u"t.tar"_s);
}

struct ReadBack {
    QStringList names;
    QList<QByteArray> data;
    bool failed = false;
    QString error;
};

// Every entry with its data, until the end or the first failure.
ReadBack ReadAll(const QString &path)
{
    ReadBack back;
    CArchiver archiver;
    if (!archiver.Open(path)) {
        back.failed = true;
        back.error = archiver.ErrorText();
        return back;
    }
    int more = archiver.First();
    QByteArray block(70000, '\0');
    while (more == 1) {
        back.names.append(archiver.EntryName());
        QByteArray data;
        qint64 n;
        while ((n = archiver.ReadData(block.data(), block.size())) > 0)
            data.append(block.constData(), n);
        back.data.append(data);
        if (n < 0) {
            back.failed = true;
            back.error = archiver.ErrorText();
            return back;
        }
        more = archiver.Next();
    }
    back.failed = more == 0;
    back.error = archiver.ErrorText();
    return back;
}

} // namespace

class tst_ArchiveGzip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEveryEntryAndByte_data();
    void readsEveryEntryAndByte();
    void damagedStreamFails_data();
    void damagedStreamFails();
};

void tst_ArchiveGzip::readsEveryEntryAndByte_data()
{
    QTest::addColumn<QByteArray>("gzipped");
    const QByteArray tar = PlainTar();
    QVERIFY(!tar.isEmpty());
    // Cut in the middle of the large file's data: the second member goes on where it stopped.
    const qsizetype cut = 512 * 300;
    QTest::newRow("one member") << Gzip(tar);
    QTest::newRow("name in the header") << Gzip(tar, u"t.tar"_s);
    QTest::newRow("two members") << Gzip(tar.left(cut)) + Gzip(tar.mid(cut));
    QTest::newRow("bytes after the last member") << Gzip(tar) + QByteArray("not gzip\n");
}

void tst_ArchiveGzip::readsEveryEntryAndByte()
{
    QFETCH(QByteArray, gzipped);
    QVERIFY(gzipped.startsWith("\x1f\x8b"));
    TestTree tree;
    tree.MakeFile(u"t.tar.gz"_s, gzipped);
    const ReadBack back = ReadAll(tree.Path(u"t.tar.gz"_s));
    QVERIFY2(!back.failed, qPrintable(back.error));
    const QList<FixtureEntry> entries = Entries();
    QCOMPARE(back.names.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(back.names[i], QString::fromUtf8(entries[i].name));
        QVERIFY2(back.data[i] == entries[i].data, qPrintable(back.names[i]));
    }
}

void tst_ArchiveGzip::damagedStreamFails_data()
{
    QTest::addColumn<QByteArray>("gzipped");
    const QByteArray good = Gzip(PlainTar());
    QVERIFY(good.size() > 1000);
    QByteArray overwritten = good;
    overwritten.replace(good.size() / 3, 64, QByteArray(64, '\xa5'));
    QTest::newRow("cut short") << good.left(good.size() * 2 / 3);
    QTest::newRow("bytes overwritten") << overwritten;
    QTest::newRow("header only") << good.left(10);
}

void tst_ArchiveGzip::damagedStreamFails()
{
    QFETCH(QByteArray, gzipped);
    TestTree tree;
    tree.MakeFile(u"t.tar.gz"_s, gzipped);
    const ReadBack back = ReadAll(tree.Path(u"t.tar.gz"_s));
    // Deflate data carries no check of its own before the member's end, so damaged bytes may
    // be read for a while; the read still ends in a failure, never in a clean end.
    QVERIFY(back.failed);
    QVERIFY(!back.error.isEmpty());
}

REGISTER_TEST(tst_ArchiveGzip)
#include "tst_ArchiveGzip.moc"
