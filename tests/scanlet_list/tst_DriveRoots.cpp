// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/DriveRoots.h"
#include "scanlet/list/SlStrings.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Returns a pointer into items, so it is valid only while that list lives; the first entry whose
// strPath equals path wins, and nullptr means no entry matched.
const DriveItem *Find(const QList<DriveItem> &items, const QString &path)
{
    for (const DriveItem &item : items) {
        if (item.strPath == path)
            return &item;
    }
    return nullptr;
}
} // namespace

class tst_DriveRoots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both root names must be the same text as the matching string resources.
    void rootNames()
    {
        QCOMPARE(DriveRootName(DriveRoot::Computer), LoadSlString(IDS_SL_ROOT_COMPUTER));
        QCOMPARE(DriveRootName(DriveRoot::Network), LoadSlString(IDS_SL_ROOT_NETWORK));
    }

    // Home and "/" come first; kernel file systems never show.
    void computerStartsWithHomeAndRoot()
    {
        const QList<DriveItem> items = DriveRootChildren(DriveRoot::Computer);
        // At least two entries are required before items[0] and items[1] are read below.
        QVERIFY(items.size() >= 2);
        QCOMPARE(items[0].strPath, QDir::homePath());
        QCOMPARE(items[0].strName, LoadSlString(IDS_SL_HOME_FOLDER));
        QCOMPARE(items[1].strPath, u"/"_s);
        QCOMPARE(items[1].strName, LoadSlString(IDS_SL_ROOT_FOLDER));
        // Each pseudo path must be absent by exact strPath; its name is printed if the check
        // fails.
        for (const QString &pseudo : {u"/proc"_s, u"/sys"_s, u"/dev"_s, u"/dev/pts"_s, u"/sys/fs/cgroup"_s})
            QVERIFY2(!Find(items, pseudo), qPrintable(pseudo));
        // No Computer entry may carry the network flag.
        for (const DriveItem &item : items)
            QVERIFY(!item.bNetwork);
    }

    // A tmpfs mounted outside the runtime folders is a drive of Computer, named after its folder.
    void mountedTmpfsIsADrive()
    {
        TestTree tree({u"scratch disk/"_s});
        const QString point = tree.Path(u"scratch disk"_s);
        // Mounting needs privileges, so a nonzero exit from mount skips the test instead of
        // failing it.
        if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"testfs"_s, point}) != 0)
            QSKIP("mounting is not permitted here");
        // Declared only after a successful mount and after tree, so it is destroyed first on every
        // return, including a failed QVERIFY, and the lazy unmount detaches the tmpfs before the
        // folder is removed.
        struct Unmount {
            QString point;
            ~Unmount() { QProcess::execute(u"umount"_s, {u"-l"_s, point}); }
        } unmountAtEnd{point};
        const QList<DriveItem> items = DriveRootChildren(DriveRoot::Computer);
        const DriveItem *item = Find(items, point);
        QVERIFY(item);
        QCOMPARE(item->strName, u"scratch disk"_s);
        // The expected type is the file system type followed by the mount's source name in
        // parentheses.
        QCOMPARE(item->strType, u"tmpfs (testfs)"_s);
        QVERIFY(!item->bRemovable);
        QVERIFY(!Find(DriveRootChildren(DriveRoot::Network), point));
    }

    // Desktop network shares are the folders of the gvfs mount in the runtime folder.
    void gvfsSharesAreNetworkItems()
    {
        TestTree runtime({u"gvfs/smb-share:server=nas,share=music/"_s, u"gvfs/sftp:host=box/"_s});
        // The variable is restored right after the one call, before any check, so a failing
        // QVERIFY cannot leave it pointing at the temporary tree.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.Root().toUtf8());
        const QList<DriveItem> items = DriveRootChildren(DriveRoot::Network);
        qputenv("XDG_RUNTIME_DIR", saved);
        // Share folder names are matched as they stand, with their colons, equals signs and
        // commas.
        const DriveItem *share = Find(items, runtime.Path(u"gvfs/smb-share:server=nas,share=music"_s));
        QVERIFY(share);
        QCOMPARE(share->strName, u"smb-share:server=nas,share=music"_s);
        QVERIFY(share->bNetwork);
        QVERIFY(Find(items, runtime.Path(u"gvfs/sftp:host=box"_s)));
    }
};

REGISTER_TEST(tst_DriveRoots)
#include "tst_DriveRoots.moc"
