// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HistoryList.h"
#include "common/platform/ProfileStore.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_HistoryList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void historyDropsEmptyEntries();
    void mergeKeepsBothWritersChanges_data();
    void mergeKeepsBothWritersChanges();
};

// LoadHistoryList reads <prefix>Count and then <prefix>1 to <prefix>N from the History section.
// With MaskCount 5, Mask2 is empty and Mask4 is absent, so 3 entries remain. A count of -3 yields
// an empty list.
void tst_HistoryList::historyDropsEmptyEntries()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto store = CSettingsProfileStore::OpenIniFile(dir.filePath(u"ferrow.ini"_s));
    QVERIFY(store);
    store->WriteInt(u"History"_s, u"MaskCount"_s, 5);
    store->WriteString(u"History"_s, u"Mask1"_s, u"*.txt"_s);
    store->WriteString(u"History"_s, u"Mask2"_s, QString());
    store->WriteString(u"History"_s, u"Mask3"_s, u"*.doc *.xls"_s);
    // Mask4 missing altogether.
    store->WriteString(u"History"_s, u"Mask5"_s, u"*.png"_s);
    store->WriteInt(u"History"_s, u"FTPCount"_s, -3);

    // The stale entry shows that loading replaces the list rather than appending to it.
    QStringList masks{u"stale"_s};
    LoadHistoryList(*store, u"Mask"_s, masks);
    QCOMPARE(masks, (QStringList{u"*.txt"_s, u"*.doc *.xls"_s, u"*.png"_s}));
    QStringList sites{u"stale"_s};
    LoadHistoryList(*store, u"FTP"_s, sites);
    QVERIFY(sites.isEmpty());

    // Counts come from the list, so the dropped entries close up.
    SaveHistoryList(*store, u"Mask"_s, masks);
    // Saving writes a count of 3 and renumbers the keys, so "*.doc *.xls" moves from Mask3 to
    // Mask2.
    QCOMPARE(store->GetInt(u"History"_s, u"MaskCount"_s, 0), 3);
    QCOMPARE(store->GetString(u"History"_s, u"Mask2"_s), u"*.doc *.xls"_s);
    QCOMPARE(store->GetString(u"History"_s, u"Mask3"_s), u"*.png"_s);
}

// Three-way merge rows give my list, the common base and the other writer's list. Entries they
// added since the base are appended after mine, removals by either side stay removed, duplicates
// are not repeated and my order wins. Example: mine {/a}, base {/a,/b} and theirs {/a,/b,/c} give
// {/a,/c}.
void tst_HistoryList::mergeKeepsBothWritersChanges_data()
{
    QTest::addColumn<QStringList>("mine");
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<QStringList>("merged");
    const QStringList ab{u"/a"_s, u"/b"_s};
    QTest::newRow("nobody changed") << ab << ab << ab << ab;
    QTest::newRow("they added") << ab << ab << QStringList{u"/a"_s, u"/b"_s, u"/c"_s}
                                << QStringList{u"/a"_s, u"/b"_s, u"/c"_s};
    QTest::newRow("both added") << QStringList{u"/m"_s, u"/a"_s, u"/b"_s} << ab
                                << QStringList{u"/t"_s, u"/a"_s, u"/b"_s}
                                << QStringList{u"/m"_s, u"/a"_s, u"/b"_s, u"/t"_s};
    QTest::newRow("they removed") << ab << ab << QStringList{u"/b"_s} << QStringList{u"/b"_s};
    QTest::newRow("I removed, they added") << QStringList{u"/a"_s} << ab
                                           << QStringList{u"/a"_s, u"/b"_s, u"/c"_s}
                                           << QStringList{u"/a"_s, u"/c"_s};
    QTest::newRow("both added the same") << QStringList{u"/a"_s, u"/n"_s} << QStringList{u"/a"_s}
                                         << QStringList{u"/a"_s, u"/n"_s}
                                         << QStringList{u"/a"_s, u"/n"_s};
    QTest::newRow("my order wins") << QStringList{u"/b"_s, u"/a"_s} << ab << ab
                                   << QStringList{u"/b"_s, u"/a"_s};
}

void tst_HistoryList::mergeKeepsBothWritersChanges()
{
    QFETCH(QStringList, mine);
    QFETCH(QStringList, base);
    QFETCH(QStringList, theirs);
    // QTEST compares the result with the row's "merged" column.
    QTEST(MergeHistoryList(mine, base, theirs), "merged");
}

REGISTER_TEST(tst_HistoryList)
#include "tst_HistoryList.moc"
