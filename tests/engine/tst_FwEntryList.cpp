// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwListing.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The run's packed listing keeps what a folder holds, whatever its size: names that fill many
// name blocks, sizes, modes and times, in the order the run reports.
class tst_FwEntryList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsEveryEntryOfABigFolder();
    void listingAgainStartsEmpty();
};

namespace {

// Long names of varying length and case, so they cross the name blocks at odd places; some
// with units beyond ASCII, within Latin-1 and beyond it, which the list keeps in UTF-16.
QString LongName(int i)
{
    QString name = (i % 3 ? u"Entry_"_s : u"entry_"_s) + QString::number(i);
    name += QString(40 + i % 180, QChar(u'a' + i % 26));
    if (i % 7 == 0)
        name += u"\u00e9"_s;
    if (i % 11 == 0)
        name += u"\u65e5\u672c"_s;
    return name + u".txt"_s;
}

} // namespace

void tst_FwEntryList::keepsEveryEntryOfABigFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    constexpr int files = 3000;
    for (int i = 0; i < files; ++i) {
        QFile file(dir.filePath(LongName(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(i % 7, 'x'));
    }
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
    QVERIFY(QFile::link(u"sub"_s, dir.filePath(u"link"_s)));
    QVERIFY(QFile::setPermissions(dir.filePath(LongName(5)), QFile::ReadOwner));

    CFwListing listing;
    QVERIFY(listing.ListFolder(dir.path(), 0, FF_FILES | FF_DIRS));
    CFwEntryList &list = listing.m_entries;
    QCOMPARE(list.GetCount(), files + 2);
    list.SortByName();

    QStringList expected;
    for (int i = 0; i < files; ++i)
        expected << LongName(i);
    expected << u"link"_s << u"sub"_s;
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return CompareNames(a, b) < 0; });
    for (qsizetype i = 0; i < list.GetCount(); ++i) {
        const CFwEntry &entry = list.GetAt(i);
        const QString name = list.GetName(entry);
        QCOMPARE(name, expected[i]);
        const QString path = dir.filePath(name);
        struct stat st = {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(quint32(entry.m_nMode), quint32(st.st_mode & (S_IFMT | 07777)));
        if (S_ISREG(st.st_mode))
            QCOMPARE(entry.m_nFileSize, quint64(st.st_size));
        QCOMPARE(entry.IsWalkableDir(), name == u"sub"_s);
        QCOMPARE(entry.IsLink(), name == u"link"_s);
        QCOMPARE(bool(entry.m_dwAttributes & FILE_ATTRIBUTE_READONLY), name == LongName(5));

        // What the file operations get is the same entry.
        const CFindData data = list.ToFindData(entry);
        QCOMPARE(data.GetName(), name);
        QCOMPARE(data.m_dwAttributes, entry.m_dwAttributes);
        QCOMPARE(data.m_nMode, quint32(entry.m_nMode));
        QCOMPARE(data.m_nFileSize, entry.m_nFileSize);
        QCOMPARE(data.m_ftLastWrite, entry.m_ftLastWrite);
        QCOMPARE(data.m_ftLastAccess, entry.m_ftLastAccess);
        QVERIFY(data.m_ftLastWrite != 0);
    }
}

// A listing read again (a retry, the next folder) holds that folder's entries only.
void tst_FwEntryList::listingAgainStartsEmpty()
{
    QTemporaryDir big;
    QTemporaryDir small;
    QVERIFY(big.isValid() && small.isValid());
    for (int i = 0; i < 500; ++i)
        QVERIFY(QFile(big.filePath(LongName(i))).open(QIODevice::WriteOnly));
    QVERIFY(QFile(small.filePath(u"only.txt"_s)).open(QIODevice::WriteOnly));

    CFwListing listing;
    QVERIFY(listing.ListFolder(big.path(), 0, FF_FILES));
    QCOMPARE(listing.m_entries.GetCount(), 500);
    QVERIFY(listing.ListFolder(small.path(), 0, FF_FILES));
    QCOMPARE(listing.m_entries.GetCount(), 1);
    QCOMPARE(listing.m_entries.GetName(listing.m_entries.GetAt(0)), u"only.txt"_s);
    listing.Reset();
    QVERIFY(listing.m_entries.IsEmpty());
}

REGISTER_TEST(tst_FwEntryList)
#include "tst_FwEntryList.moc"
