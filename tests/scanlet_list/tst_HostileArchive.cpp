// SPDX-License-Identifier: GPL-3.0-or-later
// Archives built to escape the folder they are extracted into.
#include "scanlet/archive/ArchiveExtract.h"
#include "tests/scanlet_list/ArchiveFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

class tst_HostileArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extractHereMakesANewChild_data();
    void extractHereMakesANewChild();
    void childSwappedForLinkIsRefused();
    void hardLinkToLinkLeadingOut();
    void zipNameNotUtf8IsWrittenOrReported();
};

namespace {

// Sets or clears the UTF-8 name flag (bit 11) of the zip entries whose stored name ends with
// suffix, in both the local and the central header.
void SetUtf8Flag(QByteArray &zip, const QByteArray &suffix, bool on)
{
    const struct { QByteArray magic; int flags; int nameLength; int name; } headers[] = {
        {QByteArray("PK\x03\x04"), 6, 26, 30}, {QByteArray("PK\x01\x02"), 8, 28, 46}};
    for (const auto &header : headers) {
        for (qsizetype at = zip.indexOf(header.magic); at >= 0; at = zip.indexOf(header.magic, at + 4)) {
            const int length = quint8(zip[at + header.nameLength]) | quint8(zip[at + header.nameLength + 1]) << 8;
            if (!zip.mid(at + header.name, length).endsWith(suffix))
                continue;
            const char high = zip[at + header.flags + 1];
            zip[at + header.flags + 1] = on ? char(high | 0x08) : char(high & ~0x08);
        }
    }
}

} // namespace

void tst_HostileArchive::extractHereMakesANewChild_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("child");
    QTest::newRow("plain") << u"a.zip"_s << u"a"_s;
    QTest::newRow("dot-dot after the cut") << u"...zip"_s << u"...zip.contents"_s;
    QTest::newRow("dot after the cut") << u"..zip"_s << u"..zip.contents"_s;
    QTest::newRow("three dots stay a name") << u"....zip"_s << u"..."_s;
    QTest::newRow("dot-dot before tar.gz") << u"...tar.gz"_s << u"...tar.gz.contents"_s;
}

void tst_HostileArchive::extractHereMakesANewChild()
{
    QFETCH(QString, name);
    QFETCH(QString, child);
    TestTree tree({u"home/Downloads/"_s});
    const QString archive = tree.Path(u"home/Downloads/"_s + name);
    const FixtureFormat format = name.endsWith(u".zip"_s) ? FixtureFormat::Zip : FixtureFormat::TarGz;
    QVERIFY(WriteArchive(archive, format,
                         {FixtureEntry::F(".config/autostart/planted.desktop", "x"),
                          FixtureEntry::F("planted.txt", "y")}));
    const ExtractRequest request = ExtractHereRequest(archive);
    QCOMPARE(request.strFolder, tree.Path(u"home/Downloads/"_s + child));
    const ExtractResult result = ExtractArchive(request);
    QVERIFY(result.IsClean());
    QCOMPARE(tree.Read(u"home/Downloads/"_s + child + u"/planted.txt"_s), QByteArray("y"));
    QVERIFY(tree.Exists(u"home/Downloads/"_s + child + u"/.config/autostart/planted.desktop"_s));
    // Nothing beside the archive or above it.
    QStringList beside{name, child};
    beside.sort();
    QCOMPARE(tree.List(u"home/Downloads"_s), beside);
    QCOMPARE(tree.List(u"home"_s), QStringList{u"Downloads"_s});
    QCOMPARE(tree.List(), QStringList{u"home"_s});
}

void tst_HostileArchive::childSwappedForLinkIsRefused()
{
    TestTree tree({u"dl/"_s, u"elsewhere/"_s});
    const QString archive = tree.Path(u"dl/pack.zip"_s);
    QVERIFY(WriteArchive(archive, FixtureFormat::Zip, {FixtureEntry::F("planted.txt", "y")}));
    tree.MakeLink(u"dl/pack"_s, u"../elsewhere"_s);
    const ExtractResult result = ExtractArchive(ExtractHereRequest(archive));
    QVERIFY(!result.bOpened);
    QCOMPARE(result.nWritten, 0u);
    QVERIFY(tree.List(u"elsewhere"_s).isEmpty());
    // A request whose folder is not a child of the archive's folder is refused as a whole.
    ExtractRequest request = ExtractHereRequest(archive);
    request.strFolder = tree.Path(u"dl/.."_s);
    QVERIFY(!ExtractArchive(request).bOpened);
    QVERIFY(!tree.Exists(u"planted.txt"_s));
}

// A hard link duplicates what it names: a link to a link leading out is a link leading out.
void tst_HostileArchive::hardLinkToLinkLeadingOut()
{
    TestTree tree({u"out/"_s});
    QVERIFY(WriteArchive(tree.Path(u"h.tar"_s), FixtureFormat::Tar,
                         {FixtureEntry::L("a/b/up", "../.."), FixtureEntry::H("escape", "a/b/up"),
                          FixtureEntry::H("a/b/again", "a/b/up")}));
    const ExtractResult result = ExtractArchive({tree.Path(u"h.tar"_s), tree.Path(u"out"_s)});
    QCOMPARE(result.aRefused.size(), 1);
    QCOMPARE(result.aRefused[0].strEntry, u"escape"_s);
    QCOMPARE(result.aRefused[0].nReason, int(EXR_LINK_OUTSIDE));
    QVERIFY(!tree.Exists(u"out/escape"_s));
    // The same link at the same depth stays inside and is made.
    QVERIFY(tree.IsLink(u"out/a/b/again"_s));
}

// Two names in Latin-1, one of them flagged UTF-8 (which it is not): each is written under its
// bytes or reported, none is lost in silence.
void tst_HostileArchive::zipNameNotUtf8IsWrittenOrReported()
{
    TestTree tree({u"out/"_s});
    QVERIFY(WriteArchive(tree.Path(u"n.zip"_s), FixtureFormat::Zip,
                         {FixtureEntry::F("cafe1.txt", "one"), FixtureEntry::F("cafe2.txt", "two")}));
    QByteArray zip = tree.Read(u"n.zip"_s);
    zip.replace("cafe1", "caf\xe9" "1").replace("cafe2", "caf\xe9" "2");
    SetUtf8Flag(zip, "1.txt", false);
    SetUtf8Flag(zip, "2.txt", true);
    tree.MakeFile(u"n.zip"_s, zip);
    const ExtractResult result = ExtractArchive({tree.Path(u"n.zip"_s), tree.Path(u"out"_s)});
    const QStringList written = tree.List(u"out"_s);
    QCOMPARE(written.size() + result.aRefused.size(), 2);
    const QByteArray latin = QFile::encodeName(tree.Path(u"out"_s)) + "/caf\xe9" "1.txt";
    QCOMPARE(::access(latin.constData(), F_OK), 0);
    QCOMPARE(result.nWritten, quint32(written.size()));
}

REGISTER_TEST(tst_HostileArchive)
#include "tst_HostileArchive.moc"
