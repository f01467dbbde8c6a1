// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FolderWatch.h"
#include "common/platform/NameCodec.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QTest>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {
// One callback call, field for field, so the tests can search them later.
struct Event {
    QString folder;
    FolderEvent event;
    QString name;
    QString newName;
    bool isDir;
};

QByteArray Bytes(const QString &path)
{
    return EncodeName(path);
}
} // namespace

class tst_FolderWatch : public QObject
{
    Q_OBJECT

private:
    std::vector<Event> m_events;

    // Clears earlier events before installing the callback, so each test sees only its own.
    void Record(CFolderWatch &watch)
    {
        m_events.clear();
        watch.SetCallback([this](const QString &folder, FolderEvent event, const QString &name,
                                 const QString &newName, bool isDir) {
            m_events.push_back({folder, event, name, newName, isDir});
        });
    }
    // An empty newName matches any newName; a named one must match exactly.
    bool Seen(FolderEvent event, const QString &name, const QString &newName = {}) const
    {
        for (const Event &e : m_events) {
            if (e.event == event && e.name == name && (newName.isEmpty() || e.newName == newName))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    // Each change made by another party is reported with its kind and names.
    void reportsEachChange_data()
    {
        QTest::addColumn<QString>("action");
        // The event is stored as an int in the data table and turned back into FolderEvent when
        // compared.
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("isDir");
        QTest::newRow("folder made") << u"mkdir"_s << int(FolderEvent::Created) << u"new"_s << QString() << true;
        QTest::newRow("file made") << u"create"_s << int(FolderEvent::Created) << u"f.txt"_s << QString() << false;
        QTest::newRow("folder removed") << u"rmdir"_s << int(FolderEvent::Removed) << u"sub"_s << QString() << true;
        QTest::newRow("renamed inside") << u"rename"_s << int(FolderEvent::Renamed) << u"sub"_s << u"moved"_s << true;
        // The destination "other" is not watched, so a move out is reported as a removal, not a
        // rename.
        QTest::newRow("moved out") << u"moveout"_s << int(FolderEvent::Removed) << u"sub"_s << QString() << true;
        QTest::newRow("file written") << u"write"_s << int(FolderEvent::Changed) << u"old.txt"_s << QString() << false;
        // A mode change with no content change is still reported as Changed.
        QTest::newRow("mode changed") << u"chmod"_s << int(FolderEvent::Changed) << u"old.txt"_s << QString() << false;
    }
    void reportsEachChange()
    {
        QFETCH(QString, action);
        QFETCH(int, event);
        QFETCH(QString, name);
        QFETCH(QString, newName);
        QFETCH(bool, isDir);
        TestTree tree({u"w/sub/"_s, u"w/old.txt=x"_s, u"other/"_s});
        CFolderWatch watch;
        Record(watch);
        QVERIFY(watch.AddFolder(tree.Path(u"w"_s)));

        // Most actions use raw system calls on the encoded path, so they act like another process
        // and not through the watch's own API.
        const QByteArray w = Bytes(tree.Path(u"w"_s));
        if (action == u"mkdir"_s)
            QCOMPARE(::mkdir(w + "/new", 0755), 0);
        else if (action == u"create"_s)
            tree.MakeFile(u"w/f.txt"_s, "1");
        else if (action == u"rmdir"_s)
            QCOMPARE(::rmdir(w + "/sub"), 0);
        else if (action == u"rename"_s)
            QCOMPARE(::rename(w + "/sub", w + "/moved"), 0);
        else if (action == u"moveout"_s)
            QCOMPARE(::rename(w + "/sub", Bytes(tree.Path(u"other/sub"_s))), 0);
        else if (action == u"write"_s)
            tree.MakeFile(u"w/old.txt"_s, "changed");
        else if (action == u"chmod"_s)
            tree.SetMode(u"w/old.txt"_s, 0600);

        // QTRY spins the event loop while polling, which lets the watch deliver queued events for
        // up to 2000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(Seen(FolderEvent(event), name, newName), 2000);
        for (const Event &e : m_events) {
            // Every event names the watched folder exactly as it was given to AddFolder.
            QCOMPARE(e.folder, tree.Path(u"w"_s));
            // isDir is checked only on the expected event, since other events such as one for the
            // same file may also arrive.
            if (e.event == FolderEvent(event) && e.name == name)
                QCOMPARE(e.isDir, isDir);
        }
    }

    // A move between two watched folders is a removal in one and a creation in the other.
    void moveBetweenWatchedFolders()
    {
        TestTree tree({u"a/sub/"_s, u"b/"_s});
        CFolderWatch watch;
        Record(watch);
        QVERIFY(watch.AddFolder(tree.Path(u"a"_s)));
        QVERIFY(watch.AddFolder(tree.Path(u"b"_s)));
        // The folder moves from one watched folder to the other with a single rename.
        QCOMPARE(::rename(Bytes(tree.Path(u"a/sub"_s)), Bytes(tree.Path(u"b/sub"_s))), 0);
        QTRY_VERIFY_WITH_TIMEOUT(Seen(FolderEvent::Created, u"sub"_s), 2000);
        QVERIFY(Seen(FolderEvent::Removed, u"sub"_s));
        // Two watched folders do not join the halves of the move into a rename.
        QVERIFY(!Seen(FolderEvent::Renamed, u"sub"_s));
    }

    // The watched folder itself going away is reported once and forgotten.
    void watchedFolderGone_data()
    {
        QTest::addColumn<bool>("moveIt");
        QTest::newRow("removed") << false;
        QTest::newRow("moved away") << true;
    }
    void watchedFolderGone()
    {
        QFETCH(bool, moveIt);
        TestTree tree({u"w/"_s});
        CFolderWatch watch;
        Record(watch);
        QVERIFY(watch.AddFolder(tree.Path(u"w"_s)));
        if (moveIt)
            QCOMPARE(::rename(Bytes(tree.Path(u"w"_s)), Bytes(tree.Path(u"v"_s))), 0);
        else
            QCOMPARE(::rmdir(Bytes(tree.Path(u"w"_s))), 0);
        // The gone event carries an empty name; Seen with an empty name matches it.
        QTRY_VERIFY_WITH_TIMEOUT(Seen(FolderEvent::FolderGone, {}), 2000);
        // After the gone report the folder is dropped from the watch list without any call to
        // RemoveFolder.
        QTRY_VERIFY_WITH_TIMEOUT(watch.Folders().isEmpty(), 2000);
        if (moveIt) {
            // Changes at the new place are no longer reported under the old path.
            QVERIFY(watch.TakeChanged()); // the move itself
            m_events.clear();
            QCOMPARE(::mkdir(Bytes(tree.Path(u"v/x"_s)), 0755), 0);
            // A change at the new place "v" is not reported at all, so the watch does not follow a
            // moved folder.
            QVERIFY(!watch.TakeChanged());
            QVERIFY(m_events.empty());
        }
    }

    // TakeChanged reads what the kernel queued without an event loop turn, and clears the flag.
    void takeChangedWithoutEventLoop()
    {
        TestTree tree({u"w/"_s});
        CFolderWatch watch;
        QVERIFY(watch.AddFolder(tree.Path(u"w"_s)));
        // Nothing has changed yet, so the flag starts clear.
        QVERIFY(!watch.TakeChanged());
        tree.MakeFile(u"w/f"_s, "1");
        // True straight after the write, with no event loop turn in between.
        QVERIFY(watch.TakeChanged());
        // Reading the flag cleared it.
        QVERIFY(!watch.TakeChanged());
    }

    // Removed folders and cleared watches report nothing; unwatchable paths are refused quietly.
    void removeAndRefuse()
    {
        TestTree tree({u"a/"_s, u"b/"_s, u"file=1"_s});
        CFolderWatch watch;
        Record(watch);
        QVERIFY(watch.AddFolder(tree.Path(u"a"_s)));
        QVERIFY(watch.AddFolder(tree.Path(u"a"_s))); // twice is once
        QVERIFY(watch.AddFolder(tree.Path(u"b"_s)));
        // The duplicate add did not create a second entry.
        QCOMPARE(watch.Folders().size(), 2);
        // Missing paths and plain files are refused with false and produce no event.
        QVERIFY(!watch.AddFolder(tree.Path(u"missing"_s)));
        QVERIFY(!watch.AddFolder(tree.Path(u"file"_s)));
        watch.RemoveFolder(tree.Path(u"a"_s));
        QCOMPARE(watch.Folders(), QStringList{tree.Path(u"b"_s)});
        tree.MakeFile(u"a/f"_s, "1");
        // A change in a removed folder leaves the flag clear.
        QVERIFY(!watch.TakeChanged());
        watch.Clear();
        tree.MakeFile(u"b/f"_s, "1");
        QVERIFY(!watch.TakeChanged());
        // No callback ran at any point, not even for the adds and removals.
        QVERIFY(m_events.empty());
        QVERIFY(watch.Folders().isEmpty());
    }

    // A folder reached through a link and directly: both paths hear about a change; removing
    // one keeps the other.
    void twoPathsToOneFolder()
    {
        TestTree tree({u"real/"_s, u"link->real"_s});
        CFolderWatch watch;
        Record(watch);
        QVERIFY(watch.AddFolder(tree.Path(u"real"_s)));
        QVERIFY(watch.AddFolder(tree.Path(u"link"_s)));
        // Removing the direct path leaves the link path watched, even though both reach the same
        // folder.
        watch.RemoveFolder(tree.Path(u"real"_s));
        QCOMPARE(::mkdir(Bytes(tree.Path(u"real/x"_s)), 0755), 0);
        QTRY_VERIFY_WITH_TIMEOUT(Seen(FolderEvent::Created, u"x"_s), 2000);
        // The change is reported under the path that is still watched, the link.
        QCOMPARE(m_events.front().folder, tree.Path(u"link"_s));
    }

    // Names that are not UTF-8 come back as the same bytes.
    void nonUtf8NameRoundTrips()
    {
        TestTree tree({u"w/"_s});
        CFolderWatch watch;
        Record(watch);
        QVERIFY(watch.AddFolder(tree.Path(u"w"_s)));
        const QByteArray raw = "bad\xff\xfe" "name";
        // The folder is made with mkdir on raw bytes so its name never passes through the decoder.
        QCOMPARE(::mkdir(Bytes(tree.Path(u"w"_s)) + "/" + raw, 0755), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_events.empty(), 2000);
        // The reported name, encoded again, must give back the raw bytes.
        QCOMPARE(EncodeName(m_events.front().name), raw);
    }
};

REGISTER_TEST(tst_FolderWatch)
#include "tst_FolderWatch.moc"
