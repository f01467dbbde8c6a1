// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlFileOpRules.h"
#include "tests/support/TestRegistry.h"

#include <QMimeData>
#include <QSysInfo>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

// The file lists that travel by drag and drop and the clipboard, read and written as other file
// managers do.
class tst_SlFileMime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outsideUriList_data();
    void outsideUriList();
    void roundTrip_data();
    void roundTrip();
    void otherProgramsReadIt();
};

void tst_SlFileMime::outsideUriList_data()
{
    QTest::addColumn<QByteArray>("uriList");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("plain") << QByteArray("file:///home/u/a.txt\r\n") << QStringList{u"/home/u/a.txt"_s};
    QTest::newRow("percent-encoded") << QByteArray("file:///tmp/my%20file%23%25.txt\r\n")
                                     << QStringList{u"/tmp/my file#%.txt"_s};
    QTest::newRow("utf-8 name") << QByteArray("file:///tmp/%E6%97%A5%E6%9C%AC.txt") << QStringList{u"/tmp/日本.txt"_s};
    // A name that is no UTF-8 keeps its byte (as the platform layer decodes names).
    QTest::newRow("latin-1 byte") << QByteArray("file:///tmp/caf%E9") << QStringList{u"/tmp/caf"_s + QChar(0xDC00 + 0xE9)};
    QTest::newRow("localhost") << QByteArray("file://localhost/etc/hosts") << QStringList{u"/etc/hosts"_s};
    QTest::newRow("this host") << ("file://" + QSysInfo::machineHostName().toUtf8() + "/etc/hosts")
                               << QStringList{u"/etc/hosts"_s};
    QTest::newRow("other host refused") << QByteArray("file://elsewhere.example/etc/hosts") << QStringList{};
    QTest::newRow("other schemes refused") << QByteArray("http://example.com/a\r\nsftp://h/x\r\nfile:///ok\r\n")
                                           << QStringList{u"/ok"_s};
    QTest::newRow("comments and blank lines") << QByteArray("# a comment\r\n\r\nfile:///a\r\nfile:///b/\r\n")
                                              << QStringList{u"/a"_s, u"/b"_s};
}

void tst_SlFileMime::outsideUriList()
{
    QFETCH(QByteArray, uriList);
    QFETCH(QStringList, paths);
    QMimeData data;
    data.setData(u"text/uri-list"_s, uriList);
    QCOMPARE(ReadFileMimeData(data), paths);
}

void tst_SlFileMime::roundTrip_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("cut");
    QTest::newRow("copy") << QStringList{u"/tmp/a b.txt"_s, u"/tmp/日本"_s} << false;
    QTest::newRow("cut") << QStringList{u"/tmp/x%y#z"_s} << true;
    QTest::newRow("bytes that are no UTF-8") << QStringList{u"/tmp/"_s + QChar(0xDC00 + 0xFF) + u"name"_s} << true;
}

void tst_SlFileMime::roundTrip()
{
    QFETCH(QStringList, paths);
    QFETCH(bool, cut);
    std::unique_ptr<QMimeData> data(MakeFileMimeData(paths, cut));
    bool readCut = !cut;
    QCOMPARE(ReadFileMimeData(*data, &readCut), paths);
    QCOMPARE(readCut, cut);
    // Only the uri-list, as a program without the desktops' marks sends it.
    QMimeData plain;
    plain.setData(u"text/uri-list"_s, data->data(u"text/uri-list"_s));
    QCOMPARE(ReadFileMimeData(plain, &readCut), paths);
    QVERIFY(!readCut);
}

// What a GNOME or KDE file manager, or any program reading text/uri-list, takes from the data.
void tst_SlFileMime::otherProgramsReadIt()
{
    std::unique_ptr<QMimeData> data(MakeFileMimeData({u"/tmp/a b"_s, u"/tmp/c"_s}, true));
    QCOMPARE(data->data(u"x-special/gnome-copied-files"_s), QByteArray("cut\nfile:///tmp/a%20b\nfile:///tmp/c"));
    QCOMPARE(data->data(u"application/x-kde-cutselection"_s), QByteArray("1"));
    const QList<QByteArray> lines = data->data(u"text/uri-list"_s).split('\n');
    QCOMPARE(lines.value(0).trimmed(), QByteArray("file:///tmp/a%20b"));
    QCOMPARE(lines.value(1).trimmed(), QByteArray("file:///tmp/c"));
    QCOMPARE(data->urls().value(0).toLocalFile(), u"/tmp/a b"_s);
    std::unique_ptr<QMimeData> copy(MakeFileMimeData({u"/tmp/c"_s}, false));
    QCOMPARE(copy->data(u"x-special/gnome-copied-files"_s), QByteArray("copy\nfile:///tmp/c"));
    // A copy carries no cut marker at all, which is how KDE programs tell a copy.
    QVERIFY(!copy->hasFormat(u"application/x-kde-cutselection"_s));
}

REGISTER_TEST(tst_SlFileMime)
#include "tst_SlFileMime.moc"
