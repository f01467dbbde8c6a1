// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FTPFindFiles.h"
#include "common/platform/Errors.h"
#include "ferrow/engine/TargetLister.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The lister hands a listing to its thread, or does it in Wait when the thread has not taken
// it up yet; either way each listing is done once and only once.
class tst_TargetLister : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyListingDoneOnce()
    {
        QStringList spec{u"gone/"_s};
        for (int i = 0; i < 40; ++i)
            spec.append(u"f%1=x"_s.arg(i));
        TestTree tree(spec);
        QVERIFY(tree.IsValid());
        CFTPFindFiles list;
        CTargetLister lister;
        // Many rounds, so that both the thread and Wait get listings to do.
        for (int round = 0; round < 300; ++round) {
            const bool missing = round % 3 == 2;
            lister.Start(list, missing ? tree.Path(u"gone/none"_s) : tree.Root(), 0, FF_FILES, nullptr);
            const bool listed = lister.Wait();
            QCOMPARE(listed, !missing);
            if (missing)
                QCOMPARE(quint16(Platform::GetLastError()), quint16(ERROR_PATH_NOT_FOUND));
            else
                QCOMPARE(list.GetCount(), 40);
        }
    }
};

REGISTER_TEST(tst_TargetLister)
#include "tst_TargetLister.moc"
