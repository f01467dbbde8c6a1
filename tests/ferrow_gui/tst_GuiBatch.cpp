// SPDX-License-Identifier: GPL-3.0-or-later
// Unattended starts of the window program: sheets named on the command line run in Batch run
// windows that close by themselves, and only their run records reach the store.
#include "common/platform/ProfileStore.h"
#include "ferrow/app/BatchRun.h"
#include "ferrow/engine/FwInfoCtrl.h"
#include "ferrow/gui/FerrowGuiApp.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every value of the store file, read as plain ini independent of the program.
QMap<QString, QVariant> StoreSnapshot(const QString &path)
{
    QSettings file(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    const QStringList keys = file.allKeys();
    for (const QString &key : keys)
        values.insert(key, file.value(key));
    return values;
}

CFwInfo Sheet(const QString &label, const QString &src, const QString &dst, quint32 options)
{
    CFwInfo sheet = RunnerTest::MakeSheet(OP_UPDATE, options, src, dst);
    sheet.m_strLabel = label;
    return sheet;
}

} // namespace

class tst_GuiBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void runsNamedSheetsAndStoresOnlyTheirRunRecords_data();
    void runsNamedSheetsAndStoresOnlyTheirRunRecords();

private:
    QString StorePath() const { return m_config.path() + u"/k.velt/Ferrow.conf"_s; }

    // One settings folder for the whole process: the store's location is fixed at its first use.
    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
};

void tst_GuiBatch::initTestCase()
{
    QVERIFY(m_config.isValid() && m_runtime.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    // No instance listens here, so -backup cannot hand over to a copy tool the user runs.
    qputenv("FERROW_INSTANCE_NAME", QFile::encodeName(m_runtime.filePath(u"nobody"_s)));
    QCOMPARE(CSettingsProfileStore::OpenUserStore()->FileName(), StorePath());
}

void tst_GuiBatch::runsNamedSheetsAndStoresOnlyTheirRunRecords_data()
{
    // The store holds "First" (the first tab, marked Backup) and "Mirror" (marked Backup).
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("ran"); // sheet numbers whose run copied their tree
    QTest::addColumn<int>("status");
    QTest::newRow("label in another case") << QStringList{u"mirror"_s} << QList<int>{2} << int(BATCH_OK);
    QTest::newRow("first tab by name") << QStringList{u"FIRST"_s} << QList<int>{1} << int(BATCH_OK);
    QTest::newRow("no match") << QStringList{u"Nowhere"_s} << QList<int>() << int(BATCH_NO_MATCH);
    // The first tab is never part of the backup set, marked or not; labels are then ignored.
    QTest::newRow("-backup") << QStringList{u"-backup"_s, u"First"_s} << QList<int>{2} << int(BATCH_OK);
}

void tst_GuiBatch::runsNamedSheetsAndStoresOnlyTheirRunRecords()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, ran);
    QFETCH(int, status);

    TestTree src({u"a.txt=alpha"_s, u"sub/b.bin#70000"_s});
    TestTree dstFirst;
    TestTree dstMirror;
    QVERIFY(src.IsValid() && dstFirst.IsValid() && dstMirror.IsValid());
    QFile::remove(StorePath());
    {
        CFwInfoCtrl sheets;
        sheets.m_aSheets = {Sheet(u"First"_s, src.Root(), dstFirst.Root(), OPT_SUBDIRS | OPT_BACKUP),
                            Sheet(u"Mirror"_s, src.Root(), dstMirror.Root(), OPT_SUBDIRS | OPT_BACKUP)};
        sheets.m_bDirty = true;
        std::unique_ptr<CSettingsProfileStore> store = CSettingsProfileStore::OpenUserStore();
        sheets.SaveSheets(*store);
        QVERIFY(store->Sync());
    }
    QMap<QString, QVariant> before = StoreSnapshot(StorePath());
    QVERIFY(before.contains(u"Sheet2/Label"_s));

    // Returns only once every Batch window has closed by itself.
    QCOMPARE(CFerrowGuiApp().Run(arguments), status);

    const TestTree *targets[] = {&dstFirst, &dstMirror};
    QMap<QString, QVariant> after = StoreSnapshot(StorePath());
    for (int number = 1; number <= 2; ++number) {
        const TestTree &dst = *targets[number - 1];
        const QString section = u"Sheet"_s + QString::number(number) + u'/';
        if (!ran.contains(number)) {
            QCOMPARE(dst.List(), QStringList());
            continue;
        }
        QCOMPARE(dst.Read(u"a.txt"_s), QByteArray("alpha"));
        QCOMPARE(dst.Read(u"sub/b.bin"_s), TestTree::Pattern(70000));
        const QString report = after.value(section + u"Report"_s).toString();
        QVERIFY2(report.contains(u"Update"_s), qPrintable(report));
        QVERIFY(after.value(section + u"DateLow"_s) != before.value(section + u"DateLow"_s)
                || after.value(section + u"DateHigh"_s) != before.value(section + u"DateHigh"_s));
        for (const QString &name : {u"Report"_s, u"DateLow"_s, u"DateHigh"_s}) {
            before.remove(section + name);
            after.remove(section + name);
        }
    }
    QCOMPARE(after, before);
}

REGISTER_TEST(tst_GuiBatch)
#include "tst_GuiBatch.moc"
