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
};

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

    QStringList masks{u"stale"_s};
    LoadHistoryList(*store, u"Mask"_s, masks);
    QCOMPARE(masks, (QStringList{u"*.txt"_s, u"*.doc *.xls"_s, u"*.png"_s}));
    QStringList sites{u"stale"_s};
    LoadHistoryList(*store, u"FTP"_s, sites);
    QVERIFY(sites.isEmpty());

    // Counts come from the list, so the dropped entries close up.
    SaveHistoryList(*store, u"Mask"_s, masks);
    QCOMPARE(store->GetInt(u"History"_s, u"MaskCount"_s, 0), 3);
    QCOMPARE(store->GetString(u"History"_s, u"Mask2"_s), u"*.doc *.xls"_s);
    QCOMPARE(store->GetString(u"History"_s, u"Mask3"_s), u"*.png"_s);
}

REGISTER_TEST(tst_HistoryList)
#include "tst_HistoryList.moc"
