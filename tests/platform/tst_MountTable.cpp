// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/MountTable.h"
#include "common/platform/NameCodec.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QProcess>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {
// Lines in /proc/self/mountinfo format: fields before " - " and, after it, type, source and
// options; octal escapes stand for spaces, backslashes, tabs and raw bytes.
const char FIXTURE[] =
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard\n"
    "30 27 8:17 / /media/usb\\040stick ro,nosuid shared:7 master:2 - vfat /dev/sdb1 ro,fmask=0022\n"
    "31 27 0:50 / /mnt/back\\134slash\\011tab rw - ext4 /dev/sdc1 rw\n"
    "32 27 0:51 /sub /srv/bound rw - xfs /dev/sdd1 rw\n"
    "33 27 0:52 / /mnt/\\377raw rw - ext4 /dev/sde1 rw\n"
    "malformed line without dash\n"
    "\n"
    "40 27 0:60 / /mnt/nfs rw - nfs4 server:/export rw,vers=4.2\n";

// Runs mount --version; exit code 0 means the mount tool is there and can start.
bool CanMount()
{
    return QProcess::execute(u"mount"_s, {u"--version"_s}) == 0;
}
} // namespace

class tst_MountTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesFields()
    {
        const QList<MountEntry> entries = ParseMountInfo(FIXTURE);
        // Nine lines, of which the malformed one and the empty one are skipped, leaving seven
        // entries.
        QCOMPARE(entries.size(), 7);
        QCOMPARE(entries[0].strMountPoint, u"/proc"_s);
        QCOMPARE(entries[1].strType, u"ext4"_s);
        QCOMPARE(entries[1].strSource, u"/dev/vda"_s);
        QVERIFY(!entries[1].bReadOnly);
        // Optional fields before the dash do not shift the type.
        QCOMPARE(entries[2].strMountPoint, u"/media/usb stick"_s);
        QCOMPARE(entries[2].strType, u"vfat"_s);
        QCOMPARE(entries[2].strSource, u"/dev/sdb1"_s);
        // The "ro" option makes the entry read-only.
        QVERIFY(entries[2].bReadOnly);
        // "\134" becomes a backslash and "\011" a tab.
        QCOMPARE(entries[3].strMountPoint, u"/mnt/back\\slash\ttab"_s);
        // The root field keeps the bound subfolder, here "/sub", separate from the mount point.
        QCOMPARE(entries[4].strRoot, u"/sub"_s);
        // "\377" becomes a single raw byte, which only EncodeName can show again.
        QCOMPARE(EncodeName(entries[5].strMountPoint), QByteArray("/mnt/\xffraw"));
        // A network source with a colon is kept whole.
        QCOMPARE(entries[6].strSource, u"server:/export"_s);
    }

    void classifies_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("expected");
        const int pseudo = int(MountClass::Pseudo), local = int(MountClass::Local),
                  network = int(MountClass::Network);
        QTest::newRow("proc") << u"proc"_s << u"/proc"_s << pseudo;
        QTest::newRow("cgroup2") << u"cgroup2"_s << u"/sys/fs/cgroup"_s << pseudo;
        QTest::newRow("devtmpfs") << u"devtmpfs"_s << u"/dev"_s << pseudo;
        QTest::newRow("tmpfs in /run") << u"tmpfs"_s << u"/run/user/1000"_s << pseudo;
        QTest::newRow("tmpfs in /dev") << u"tmpfs"_s << u"/dev/shm"_s << pseudo;
        // tmpfs counts as pseudo under /run and /dev but as local under /tmp, so the mount point
        // decides, not only the type.
        QTest::newRow("tmpfs in /tmp") << u"tmpfs"_s << u"/tmp/scratch"_s << local;
        QTest::newRow("tmpfs /tmp") << u"tmpfs"_s << u"/tmp"_s << local;
        QTest::newRow("snap") << u"squashfs"_s << u"/snap/core/123"_s << pseudo;
        QTest::newRow("other squashfs") << u"squashfs"_s << u"/media/cd"_s << local;
        // The root mount is pseudo whatever its type, even ext4.
        QTest::newRow("container root") << u"overlay"_s << u"/"_s << pseudo;
        QTest::newRow("ext4 root") << u"ext4"_s << u"/"_s << pseudo;
        // Media under /run/media is local, although other mounts under /run are pseudo.
        QTest::newRow("usb under /run/media") << u"vfat"_s << u"/run/media/u/STICK"_s << local;
        QTest::newRow("ext4 /home") << u"ext4"_s << u"/home"_s << local;
        // A FUSE type is split by what follows "fuse.": gvfs is pseudo and sshfs is network.
        QTest::newRow("gvfs fuse") << u"fuse.gvfsd-fuse"_s << u"/run/user/1000/gvfs"_s << pseudo;
        QTest::newRow("binfmt") << u"binfmt_misc"_s << u"/proc/sys/fs/binfmt_misc"_s << pseudo;
        QTest::newRow("nfs") << u"nfs"_s << u"/mnt/nfs"_s << network;
        QTest::newRow("nfs4") << u"nfs4"_s << u"/mnt/nfs4"_s << network;
        QTest::newRow("cifs") << u"cifs"_s << u"/mnt/share"_s << network;
        QTest::newRow("smb3") << u"smb3"_s << u"/mnt/smb"_s << network;
        QTest::newRow("sshfs") << u"fuse.sshfs"_s << u"/home/u/remote"_s << network;
    }
    void classifies()
    {
        QFETCH(QString, type);
        QFETCH(QString, point);
        QFETCH(int, expected);
        MountEntry entry;
        entry.strType = type;
        entry.strMountPoint = point;
        // A non-empty source, so no row fails for lack of one.
        entry.strSource = u"src"_s;
        QCOMPARE(int(ClassifyMount(entry)), expected);
    }

    void readsThisProcessTable()
    {
        const QList<MountEntry> entries = ReadMountTable();
        // Only the root mount is sure to be there in any environment.
        QVERIFY(std::any_of(entries.begin(), entries.end(),
                            [](const MountEntry &e) { return e.strMountPoint == u"/"_s; }));
    }

    // A tmpfs mounted by the test is a local mount, noticed by the watch without polling, and
    // noticed again when it goes.
    void watchSeesMountAndUnmount()
    {
        TestTree tree({u"point/"_s});
        CMountWatch watch;
        // The watch must be usable before any mount happens.
        QVERIFY(watch.IsValid());
        QList<QList<MountEntry>> calls;
        // Each callback receives the full table, appended as one element of calls.
        watch.SetCallback([&calls](const QList<MountEntry> &entries) { calls.append(entries); });
        const QString point = tree.Path(u"point"_s);
        // The check comes before the guard below, so a refused mount leaves nothing to undo.
        if (!CanMount() || QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"tmpfs"_s, point}) != 0)
            QSKIP("mounting is not permitted here");
        // A failing check must not leave the mount behind.
        struct Unmount {
            QString point;
            ~Unmount()
            {
                if (!point.isEmpty())
                    QProcess::execute(u"umount"_s, {u"-l"_s, point});
            }
        } unmountAtEnd{point};
        // Returns the classification of the first entry at the mount point: true only when it is
        // local.
        auto hasPoint = [&point](const QList<MountEntry> &entries) {
            for (const MountEntry &e : entries) {
                if (e.strMountPoint == point)
                    return ClassifyMount(e) == MountClass::Local;
            }
            return false;
        };
        // The newest table reported must contain the new mount as local.
        QTRY_VERIFY_WITH_TIMEOUT(!calls.isEmpty() && hasPoint(calls.last()), 2000);
        // The watch's own table agrees with what the callback reported.
        QVERIFY(hasPoint(watch.Entries()));
        QCOMPARE(QProcess::execute(u"umount"_s, {point}), 0);
        // Cleared after a successful unmount, so the guard does not unmount a second time.
        unmountAtEnd.point.clear();
        // calls is already non-empty from the wait above, so last() is valid; the newest table
        // must no longer show the mount.
        QTRY_VERIFY_WITH_TIMEOUT(!hasPoint(calls.last()), 2000);
    }
};

REGISTER_TEST(tst_MountTable)
#include "tst_MountTable.moc"
