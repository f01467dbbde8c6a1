// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FTPFindFiles.h"
#include "common/platform/NameCodec.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDir>
#include <QTest>
#include <fcntl.h>
#include <optional>
#include <set>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A listing whose hooks the tests can steer and observe.
class ProbeFindFiles : public CFTPFindFiles
{
public:
    // When set, the listing gets this answer instead of the real check, so the mount-root rule for
    // trash folders can be tested in an ordinary temporary folder.
    std::optional<bool> claimsMountRoot; // unset: ask the file system
    // Counts every call, overridden or not, so tests can show how often a listing asks about the
    // mount root: once per listing in the rows below, or never when no candidate folder reaches
    // the check.
    int mountRootQueries = 0;
    // Makes AcceptEntry refuse everything, to show that a listing which keeps no entry still
    // succeeds.
    bool rejectAll = false;
    // A negative value turns it off; longListingAndCancel expects exactly cancelAfter entries to
    // remain once the flag is raised.
    int cancelAfter = -1; // raise the cancel flag once this many entries are accepted
    // Handed to ListFolder as its cancel pointer; it stays 0 to keep going, and AcceptEntry stores
    // 1 to stop.
    std::atomic_int cancelFlag{0};

    // True while an enumeration handle is held; tests check it is false after failures,
    // cancellation and FindPath, so no listing leaves a handle open.
    bool IsEnumerating() const { return m_hFind != 0; }

protected:
    // Runs for each entry the base listing offers, and returning false drops it. In FF_RAW mode it
    // first sets the entry's name from g_findData's cFileName and nNameLength.
    bool AcceptEntry(CFindData &entry) override
    {
        if (m_nFlags & FF_RAW)
            entry.SetName(g_findData.cFileName, g_findData.nNameLength);
        if (rejectAll)
            return false;
        // GetCount() does not yet include this entry, hence the +1: with cancelAfter 1200 the flag
        // rises when 1199 are stored and the 1200th is accepted.
        if (cancelAfter >= 0 && GetCount() + 1 >= cancelAfter)
            cancelFlag.store(1);
        return true;
    }
    // Counts the query, then answers from claimsMountRoot if it is set, or else from the base
    // class check.
    bool IsMountRootFolder(const QString &folder) override
    {
        ++mountRootQueries;
        return claimsMountRoot ? *claimsMountRoot : CFTPFindFiles::IsMountRootFolder(folder);
    }
};

// Sorted so the comparisons do not depend on the order in which the file system returns entries.
QStringList Names(const CFindFiles &list)
{
    QStringList names;
    for (const CFindData &entry : list)
        names << entry.GetName();
    names.sort();
    return names;
}

// Counts this process's open descriptors through /proc/self/fd. QDir::System is included so that
// descriptors whose links point at no file, such as pipes and sockets, are counted too.
qsizetype OpenDescriptors()
{
    return QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

} // namespace

class tst_FindFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty folder lists successfully with no entries. The dot entries appear only when FF_DIRS
    // and FF_DOTS are both given, and the second ListFolder call replaces the first result rather
    // than adding to it.
    void emptyFolderIsASuccessfulEmptyListing()
    {
        TestTree tree({u"empty/"_s});
        CFTPFindFiles list;
        QVERIFY(list.ListFolder(tree.Path(u"empty"_s), 0, FF_FILES | FF_DIRS));
        QCOMPARE(list.GetCount(), 0);
        QVERIFY(list.ListFolder(tree.Path(u"empty"_s), 0, FF_DIRS | FF_DOTS));
        QCOMPARE(Names(list), QStringList({u"."_s, u".."_s}));
    }

    // Each row names a path that cannot be listed and the last error expected. emptyPath makes the
    // test pass a null path instead of one joined under the tree root.
    void unreadableFolderFails_data()
    {
        QTest::addColumn<QString>("rel");
        QTest::addColumn<bool>("emptyPath");
        QTest::addColumn<quint32>("error");
        QTest::newRow("missing folder") << u"missing"_s << false << ERROR_PATH_NOT_FOUND;
        QTest::newRow("missing parent") << u"missing/deeper"_s << false << ERROR_PATH_NOT_FOUND;
        // A regular file given as the folder counts as a path that was not found.
        QTest::newRow("a file, not a folder") << u"file.txt"_s << false << ERROR_PATH_NOT_FOUND;
        // A single 5000-character name joined under the root must fail with the name-too-long
        // error rather than not-found.
        QTest::newRow("path too long") << QString(5000, u'n') << false << ERROR_FILENAME_EXCED_RANGE;
        QTest::newRow("empty path") << QString() << true << ERROR_PATH_NOT_FOUND;
    }
    // A successful two-entry listing is made first, so the failing call must also discard it and
    // close any enumeration.
    void unreadableFolderFails()
    {
        QFETCH(QString, rel);
        QFETCH(bool, emptyPath);
        QFETCH(quint32, error);
        TestTree tree({u"file.txt=x"_s, u"other.txt"_s});
        ProbeFindFiles list;
        QVERIFY(list.ListFolder(tree.Root(), 0, FF_FILES));
        QCOMPARE(list.GetCount(), 2);

        QVERIFY(!list.ListFolder(emptyPath ? QString() : tree.Path(rel), 0, FF_FILES | FF_DIRS));
        QCOMPARE(Platform::GetLastError(), error);
        QCOMPARE(list.GetCount(), 0); // the earlier listing is gone, nothing stale remains
        QVERIFY(!list.IsEnumerating());
    }

    // Each row pairs listing flags with the sorted names expected from the tree below.
    void flagsSelectKinds_data()
    {
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<QStringList>("expected");
        // Links of every kind are files: a walk never enters a link to a folder.
        const QStringList files = {u"..."_s, u".hidden"_s, u"a.txt"_s, u"dangling"_s, u"dirlink"_s, u"filelink"_s};
        // The file set includes "..." and ".hidden": only "." and ".." count as dot entries, and
        // every link, whether dangling or pointing to a folder, is listed as a file.
        QTest::newRow("files") << FF_FILES << files;
        QTest::newRow("folders") << FF_DIRS << QStringList({u"sub"_s});
        QTest::newRow("both") << (FF_FILES | FF_DIRS) << (files + QStringList{u"sub"_s});
        QTest::newRow("folders and dots") << (FF_DIRS | FF_DOTS) << QStringList({u"."_s, u".."_s, u"sub"_s});
        // The dot entries are folders, so they need FF_DIRS as well.
        QTest::newRow("files and dots") << (FF_FILES | FF_DOTS) << files;
        QTest::newRow("everything") << (FF_FILES | FF_DIRS | FF_DOTS)
                                    << (QStringList{u"."_s, u".."_s} + files + QStringList{u"sub"_s});
        // With no flags the call still succeeds and yields nothing.
        QTest::newRow("nothing") << 0u << QStringList();
    }
    void flagsSelectKinds()
    {
        QFETCH(quint32, flags);
        QFETCH(QStringList, expected);
        // In these tree specs a trailing slash makes a folder, "=text" gives a file its content
        // and "->target" makes a symbolic link.
        TestTree tree({u"a.txt=abc"_s, u".hidden"_s, u"..."_s, u"sub/"_s, u"dirlink->sub"_s,
                       u"filelink->a.txt"_s, u"dangling->missing"_s});
        CFTPFindFiles list;
        QVERIFY(list.ListFolder(tree.Root(), 0, flags));
        QCOMPARE(Names(list), expected);
        // Entries of a fresh listing must start with m_nAuxSize zero, the ATTR_MARK bit clear and
        // an empty sub-path.
        for (const CFindData &entry : list) {
            QCOMPARE(entry.m_nAuxSize, quint64(0));
            QCOMPARE(entry.m_dwAttributes & ATTR_MARK, quint32(0));
            QVERIFY(entry.m_strSubPath.isEmpty());
        }
    }

    // Each row gives whether the folder is claimed as a mount root, the flags, the names expected
    // and how many mount-root queries the listing may make.
    void trashFolderOnlyHiddenAtMountRoot_data()
    {
        QTest::addColumn<bool>("mountRoot");
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("queries");
        // Near misses sit beside the real names: ".Trash-" has no digits, ".Trash-12x" has a
        // letter, ".Trashcan" is longer, ".Trash-5" is a link and ".Trash-7" is a file.
        const QStringList all({u".Trash"_s, u".Trash-"_s, u".Trash-1000"_s, u".Trash-12x"_s, u".Trash-5"_s,
                               u".Trash-7"_s, u".Trashcan"_s, u"sub"_s});
        // At a mount root only the real folders ".Trash" and ".Trash-1000" are hidden, and every
        // near miss stays.
        QStringList atRoot = all;
        atRoot.removeOne(u".Trash"_s);
        atRoot.removeOne(u".Trash-1000"_s);
        // Only one query is made per listing even though two folders qualify, so the answer is
        // asked once and not once per entry.
        QTest::newRow("elsewhere") << false << (FF_FILES | FF_DIRS) << all << 1;
        QTest::newRow("mount root") << true << (FF_FILES | FF_DIRS) << atRoot << 1;
        // FF_RAW hides nothing, includes the dot entries and never asks about the mount root.
        QTest::newRow("mount root, raw") << true << FF_RAW << (QStringList({u"."_s, u".."_s}) + all) << 0;
        // No folder reaches the check, so the file system is never asked; the link is a file.
        QTest::newRow("mount root, files only") << true << FF_FILES << QStringList({u".Trash-5"_s, u".Trash-7"_s}) << 0;
    }
    void trashFolderOnlyHiddenAtMountRoot()
    {
        QFETCH(bool, mountRoot);
        QFETCH(quint32, flags);
        QFETCH(QStringList, expected);
        QFETCH(int, queries);
        // Only real folders named .Trash or .Trash-<digits> count; a link or a file does not.
        TestTree tree({u".Trash/"_s, u".Trash-/"_s, u".Trash-1000/"_s, u".Trash-12x/"_s, u".Trash-5->sub"_s,
                       u".Trash-7"_s, u".Trashcan/"_s, u"sub/"_s});
        ProbeFindFiles list;
        list.claimsMountRoot = mountRoot;
        QString path = tree.Root();
        if (flags & FF_RAW)
            path += u"/*"_s;
        QVERIFY(list.ListFolder(path, 0, flags));
        QCOMPARE(Names(list), expected);
        QCOMPARE(list.mountRootQueries, queries);
    }

    // Without an override the base check is used. A temporary folder is not a mount root, so
    // ".Trash-0" stays listed after one query.
    void trashFolderListedInOrdinaryFolder()
    {
        // The real mount-root test: a temporary folder is not the root of a file system.
        TestTree tree({u".Trash-0/"_s});
        ProbeFindFiles list;
        QVERIFY(list.ListFolder(tree.Root(), 0, FF_DIRS));
        QCOMPARE(Names(list), QStringList({u".Trash-0"_s}));
        QCOMPARE(list.mountRootQueries, 1);
    }

    // Names of up to 14 UTF-16 code units are expected in the inline m_szName buffer, and longer
    // ones in m_strName. The 7 emoji take 14 units as surrogate pairs, so they still fit inline.
    void nameStoredInlineOrOnHeap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inlined");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("one unit") << u"a"_s << true;
        QTest::newRow("14 units") << u"abcdefghij.txt"_s << true;
        QTest::newRow("15 units") << u"abcdefghijk.txt"_s << false;
        QTest::newRow("7 surrogate pairs") << QString(u"😀😀😀😀😀😀😀"_s) << true;
        QTest::newRow("long") << QString(200, u'x') << false;
    }
    // The entry first takes a heap name, so setting a short one must also empty m_strName. The
    // (pointer, length) overload and a copy must give the same name.
    void nameStoredInlineOrOnHeap()
    {
        QFETCH(QString, name);
        QFETCH(bool, inlined);
        CFindData entry;
        entry.SetName(u"a previous name longer than the buffer"_s);
        entry.SetName(name);
        QCOMPARE(entry.GetName(), name);
        // m_strName stays empty exactly when the name is inline, and also for the empty name.
        QCOMPARE(entry.m_strName.isEmpty(), inlined || name.isEmpty());
        // When the name is on the heap the inline buffer must read as empty, so the two stores
        // never both hold a name.
        QCOMPARE(QString::fromUtf16(entry.m_szName), inlined ? name : QString());

        CFindData fromUnits;
        fromUnits.SetName(u"x"_s);
        // The same name is passed as raw UTF-16 units and a length rather than as a QString.
        fromUnits.SetName(reinterpret_cast<const char16_t *>(name.utf16()), name.size());
        QCOMPARE(fromUnits.GetName(), name);
        QCOMPARE(fromUnits.m_strName.isEmpty(), inlined || name.isEmpty());

        // The copy must carry the name whichever store holds it.
        const CFindData copy = entry;
        QCOMPARE(copy.GetName(), name);
    }

    // A real listing must place the 14-unit name inline and the 15-unit name on the heap.
    void namesAround14UnitsSurviveListing()
    {
        const QString inlined = u"abcdefghij.txt"_s;
        const QString onHeap = u"abcdefghijk.txt"_s;
        TestTree tree({inlined, onHeap});
        CFTPFindFiles list;
        QVERIFY(list.ListFolder(tree.Root(), 0, FF_FILES));
        QCOMPARE(Names(list), QStringList({inlined, onHeap}));
        for (const CFindData &entry : list)
            QCOMPARE(entry.m_strName.isEmpty(), entry.GetName() == inlined);
    }

    // A file whose name bytes are not valid UTF-8 must be listed, encode back to the same bytes,
    // reopen by its full path and be found again by FindByFullPath.
    void nameThatIsNotUtf8RoundTrips()
    {
        TestTree tree;
        const QByteArray raw("caf\xe9-\xff.txt");
        const QByteArray full = QFile::encodeName(tree.Root()) + '/' + raw;
        // The file is created with open() on the raw bytes, so the name reaches the file system
        // without any string conversion.
        const int created = ::open(full.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY(created >= 0);
        ::close(created);

        CFTPFindFiles list;
        QVERIFY(list.ListFolder(tree.Root(), 0, FF_FILES));
        QCOMPARE(list.GetCount(), 1);
        // Encoding the listed name must give back the exact bytes that were created.
        QCOMPARE(Platform::EncodeName(list[0].GetName()), raw);
        const int reopened = ::open(Platform::EncodeName(list.GetFullPath(0)).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(reopened >= 0);
        ::close(reopened);
        QCOMPARE(list.FindByFullPath(list.GetFullPath(0)), 0);
    }

    // FindFirst and FindNext are stepped by hand through 3000 files, and then ListFolder is
    // cancelled part way through.
    void longListingAndCancel()
    {
        constexpr int total = 3000; // beyond two growth blocks
        TestTree tree;
        std::set<QString> expected;
        for (int i = 0; i < total; ++i) {
            // Names are padded to four digits, file0000 to file2999, so all are distinct.
            const QString name = u"file%1"_s.arg(i, 4, 10, QLatin1Char('0'));
            tree.MakeFile(name, {});
            expected.insert(name);
        }

        ProbeFindFiles list;
        // Every returned pointer is the element just stored, also across growth.
        for (CFindData *entry = list.FindFirst(tree.Root(), 0, FF_FILES); entry; entry = list.FindNext())
            QVERIFY(entry == &list[list.GetCount() - 1]);
        // The loop ends because FindNext returned null, and ERROR_NO_MORE_FILES marks this as the
        // normal end rather than a failure.
        QCOMPARE(Platform::GetLastError(), ERROR_NO_MORE_FILES);
        // Closes the enumeration before the array is read.
        list.EndFind();
        std::set<QString> seen;
        for (const CFindData &entry : list)
            seen.insert(entry.GetName());
        QVERIFY(seen == expected);

        // With the flag raised as the 1200th entry is accepted, ListFolder still reports success,
        // keeps just those 1200 entries and closes its handle.
        list.cancelAfter = 1200;
        QVERIFY(list.ListFolder(tree.Root(), 0, FF_FILES, &list.cancelFlag));
        QCOMPARE(list.GetCount(), 1200);
        QVERIFY(!list.IsEnumerating());
        for (const CFindData &entry : list)
            QVERIFY(expected.count(entry.GetName()));
    }

    // With an empty m_strSubPath, ListFolder starts a new listing. With a sub-path set, it appends
    // the entries of that sub-folder of the same path, each stamped with the sub-path. Reset
    // clears both.
    void gatheredListingAppendsAndStamps()
    {
        TestTree tree({u"top/a.txt"_s, u"top/sub/b.txt"_s, u"top/sub/deeper/c.txt"_s, u"top/sub/deeper/d/"_s});
        const QString top = tree.Path(u"top"_s);
        CFTPFindFiles list;
        QVERIFY(list.ListFolder(top, 0, FF_FILES));
        list.m_strSubPath = u"sub"_s;
        QVERIFY(list.ListFolder(top, 0, FF_FILES));
        list.m_strSubPath = u"sub/deeper"_s;
        QVERIFY(list.ListFolder(top, 0, FF_FILES));

        // There are three entries because each call added one file, and FF_FILES skips the folder
        // "d" under deeper.
        QCOMPARE(list.GetCount(), 3);
        // Relative names join each entry's sub-path and name, and both forms of GetRelName agree
        // here.
        const QStringList rel = {list[0].GetRelName(false), list[1].GetRelName(false), list[2].GetRelName(true)};
        QCOMPARE(rel, QStringList({u"a.txt"_s, u"sub/b.txt"_s, u"sub/deeper/c.txt"_s}));
        QCOMPARE(list[2].m_strSubPath, u"sub/deeper"_s);
        // The listing's path stays the top folder; the sub-folders live only in the entries.
        QCOMPARE(list.GetPath(), top);
        QCOMPARE(list.GetFullPath(2), tree.Path(u"top/sub/deeper/c.txt"_s));
        QVERIFY(QFile::exists(list.GetFullPath(1)));

        QCOMPARE(list.FindByFullPath(tree.Path(u"top/sub/b.txt"_s)), 1);
        // A path in a different case still finds the entry when no exact-case entry exists.
        QCOMPARE(list.FindByFullPath(tree.Path(u"top/SUB/B.TXT"_s)), 1);
        // The name alone is not enough: the list holds no b.txt directly under top, so the result
        // is -1.
        QCOMPARE(list.FindByFullPath(tree.Path(u"top/b.txt"_s)), -1);
        // A trailing slash after a file's path does not match that file.
        QCOMPARE(list.FindByFullPath(tree.Path(u"top/sub/b.txt/"_s)), -1);

        // After Reset, the next ListFolder lists only the top folder, because the sub-path is
        // gone.
        list.Reset();
        QCOMPARE(list.GetCount(), 0);
        QVERIFY(list.m_strSubPath.isEmpty());
        QVERIFY(list.ListFolder(top, 0, FF_FILES));
        QCOMPARE(Names(list), QStringList({u"a.txt"_s}));
    }

    // A growing listing gets its bigger array as a copy: the same entries, paths and prefixes,
    // the room asked for, and the original untouched.
    void copyEntriesKeepsTheListingWithMoreRoom()
    {
        // Contents "1", "22" and "333" give sizes 1, 2 and 3, so comparing m_nFileSize catches
        // entries copied in the wrong order.
        TestTree tree({u"top/a.txt=1"_s, u"top/a-rather-long-name.txt=22"_s, u"top/sub/b.txt=333"_s});
        const QString top = tree.Path(u"top"_s);
        CFTPFindFiles list;
        QVERIFY(list.ListFolder(top, 0, FF_FILES));
        list.m_strSubPath = u"sub"_s;
        QVERIFY(list.ListFolder(top, 0, FF_FILES));
        CFTPFindFiles grown;
        // CopyEntries is asked for room for 100 entries while the source holds 3.
        grown.CopyEntries(list, 100);
        QVERIFY(grown.Capacity() >= 100);
        QCOMPARE(grown.GetCount(), 3);
        QCOMPARE(grown.GetPath(), top);
        for (qsizetype i = 0; i < list.GetCount(); ++i) {
            QCOMPARE(grown.GetFullPath(i), list.GetFullPath(i));
            QCOMPARE(grown[i].m_nFileSize, list[i].m_nFileSize);
        }
        // The source listing keeps its count and paths after the copy.
        QCOMPARE(list.GetCount(), 3);
        QCOMPARE(list.GetFullPath(2), tree.Path(u"top/sub/b.txt"_s));
    }

    // Letters fold, names that differ only in case go in code unit order, and entries of a
    // gathered listing with the same name go by their sub-folder.
    void sortByNameReordersTheArray()
    {
        const QStringList names = {u"b"_s, u"Log"_s, u"_x"_s, u"a.txt"_s, u"LOG"_s, u"log"_s, u"A.txt"_s,
                                   u"a-rather-long-name.txt"_s, u"10"_s, u"9"_s, u"\u00e9"_s, u"Z"_s};
        TestTree tree({u"top/sub/b"_s, u"top/a/b"_s});
        for (const QString &name : names)
            tree.MakeFile(u"top/"_s + name, {});
        CFTPFindFiles list;
        QVERIFY(list.ListFolder(tree.Path(u"top"_s), 0, FF_FILES));
        list.m_strSubPath = u"sub"_s;
        QVERIFY(list.ListFolder(tree.Path(u"top"_s), 0, FF_FILES));
        list.m_strSubPath = u"a"_s;
        QVERIFY(list.ListFolder(tree.Path(u"top"_s), 0, FF_FILES));
        // SortBy with SORT_NAME runs first. SortByName must still reorder the array itself and
        // leave m_pSortHead null, so plain iteration shows the sorted order.
        list.SortBy(SORT_NAME, false);
        list.SortByName();
        QVERIFY(!list.m_pSortHead);
        QStringList order;
        for (const CFindData &entry : std::as_const(list))
            order << entry.GetRelName(false);
        QCOMPARE(order, QStringList({u"10"_s, u"9"_s, u"_x"_s, u"a-rather-long-name.txt"_s, u"A.txt"_s,
                                     u"a.txt"_s, u"b"_s, u"a/b"_s, u"sub/b"_s, u"LOG"_s, u"Log"_s, u"log"_s,
                                     u"Z"_s, u"\u00e9"_s}));
    }

    // Three names that differ only in case are all listed. Each exact path must return its own
    // entry, and a fourth casing still finds one of them.
    void findByFullPathPrefersExactCase()
    {
        const QStringList names = {u"Readme"_s, u"README"_s, u"readme"_s};
        TestTree tree(names);
        CFTPFindFiles list;
        QVERIFY(list.ListFolder(tree.Root(), 0, FF_FILES));
        for (const QString &name : names) {
            const qsizetype index = list.FindByFullPath(tree.Path(name));
            QVERIFY(index >= 0);
            QCOMPARE(list[index].GetName(), name);
        }
        QVERIFY(list.FindByFullPath(tree.Path(u"ReadMe"_s)) >= 0);
    }

    // Each row gives an entry sub-path, its name and the expected relative name; a trailing '/' or
    // '\' on the sub-path is not doubled.
    void relativeAndFullPathJoin_data()
    {
        QTest::addColumn<QString>("subPath");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no prefix") << QString() << u"n.txt"_s << u"n.txt"_s;
        QTest::newRow("prefix") << u"sub"_s << u"n.txt"_s << u"sub/n.txt"_s;
        QTest::newRow("prefix ending in slash") << u"sub/"_s << u"n.txt"_s << u"sub/n.txt"_s;
        // A trailing backslash counts as a separator, so no '/' is added and the backslash is not
        // converted.
        QTest::newRow("prefix ending in backslash") << u"a\\"_s << u"n.txt"_s << u"a\\n.txt"_s;
        QTest::newRow("nested prefix, long name") << u"a/b"_s << u"a-rather-long-name.txt"_s
                                                  << u"a/b/a-rather-long-name.txt"_s;
    }
    void relativeAndFullPathJoin()
    {
        QFETCH(QString, subPath);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        TestTree tree({name});
        CFTPFindFiles list;
        // A folder given with its trailing slash gets no second one.
        QVERIFY(list.ListFolder(tree.Root() + u'/', 0, FF_FILES));
        QCOMPARE(list.GetCount(), 1);
        // The sub-path is set on the entry itself after listing, and GetRelName and GetFullPath
        // read it from there.
        list[0].m_strSubPath = subPath;
        QCOMPARE(list[0].GetRelName(false), expected);
        QCOMPARE(list[0].GetRelName(true), expected);
        // The full path is the listed folder plus the relative name, and FindByFullPath maps it
        // back to index 0.
        QCOMPARE(list.GetFullPath(0), tree.Root() + u'/' + expected);
        QCOMPARE(list.FindByFullPath(tree.Root() + u'/' + expected), 0);
    }

    // Each row gives a path under the tree, the name FindPath should return (empty for a failure),
    // whether it is a folder and the expected error.
    void findPathOfOnePath_data()
    {
        QTest::addColumn<QString>("rel");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<quint32>("error");
        QTest::newRow("file") << u"d/f.txt"_s << u"f.txt"_s << false << ERROR_SUCCESS;
        QTest::newRow("folder") << u"d/sub"_s << u"sub"_s << true << ERROR_SUCCESS;
        QTest::newRow("folder with slash") << u"d/sub/"_s << u"sub"_s << true << ERROR_SUCCESS;
        // A missing file in an existing folder is file-not-found, while a missing parent folder is
        // path-not-found.
        QTest::newRow("missing file") << u"d/nope"_s << QString() << false << ERROR_FILE_NOT_FOUND;
        QTest::newRow("missing folder") << u"nope/f.txt"_s << QString() << false << ERROR_PATH_NOT_FOUND;
    }
    // A two-entry listing is made first. FindPath must replace it with just the entry found, or
    // leave the list empty on failure, and must hold no handle afterwards.
    void findPathOfOnePath()
    {
        QFETCH(QString, rel);
        QFETCH(QString, name);
        QFETCH(bool, isDir);
        QFETCH(quint32, error);
        TestTree tree({u"d/f.txt=hello"_s, u"d/sub/"_s, u"d/other.txt"_s});
        ProbeFindFiles list;
        QVERIFY(list.ListFolder(tree.Path(u"d"_s), 0, FF_FILES | FF_DIRS));

        const CFindData *entry = list.FindPath(tree.Path(rel), 0);
        QVERIFY(!list.IsEnumerating());
        if (name.isEmpty()) {
            QVERIFY(!entry);
            QCOMPARE(Platform::GetLastError(), error);
            QCOMPARE(list.GetCount(), 0);
            return;
        }
        QVERIFY(entry);
        QCOMPARE(list.GetCount(), 1);
        QVERIFY(entry == &list[0]);
        QCOMPARE(entry->GetName(), name);
        QCOMPARE(entry->IsDirectory(), isDir);
        // The content "hello" gives a size of 5 bytes.
        if (!isDir)
            QCOMPARE(entry->m_nFileSize, quint64(5));
        // GetFullPath also accepts an entry, not only an index.
        QCOMPARE(list.GetFullPath(*entry), tree.Path(u"d/"_s + name));
    }

    // Every entry, dots included, is refused, yet the listing succeeds and reports the normal
    // end-of-list error.
    void rejectingEveryEntryIsAnEmptyListing()
    {
        TestTree tree({u"a"_s, u"b/"_s});
        ProbeFindFiles list;
        list.rejectAll = true;
        QVERIFY(list.ListFolder(tree.Root(), 0, FF_FILES | FF_DIRS | FF_DOTS));
        QCOMPARE(list.GetCount(), 0);
        QCOMPARE(Platform::GetLastError(), ERROR_NO_MORE_FILES);
        QVERIFY(!list.IsEnumerating());
    }

    // Connection 1 is refused by ListFolder, FindFirst and FindPath with ERROR_NOT_SUPPORTED, and
    // the same object still lists locally afterwards.
    void remoteConnectionIsNotSupported()
    {
        TestTree tree({u"a.txt"_s});
        ProbeFindFiles list;
        QVERIFY(!list.ListFolder(tree.Root(), 1, FF_FILES));
        QCOMPARE(Platform::GetLastError(), ERROR_NOT_SUPPORTED);
        QCOMPARE(list.GetCount(), 0);
        QVERIFY(!list.FindFirst(tree.Root(), 1, FF_FILES));
        QCOMPARE(Platform::GetLastError(), ERROR_NOT_SUPPORTED);
        QVERIFY(!list.FindPath(tree.Path(u"a.txt"_s), 1));
        QCOMPARE(Platform::GetLastError(), ERROR_NOT_SUPPORTED);
        QVERIFY(!list.IsEnumerating());

        QVERIFY(list.ListFolder(tree.Root(), 0, FF_FILES));
        QCOMPARE(Names(list), QStringList({u"a.txt"_s}));
    }

    // Each way an enumeration can end early must release its descriptor: destruction while open, a
    // restarted FindFirst, a gathered FindFirst, FindPath while open, and a repeated EndFind.
    void enumerationsNeverLeakHandles()
    {
        TestTree tree({u"a"_s, u"b"_s, u"c"_s, u"sub/x"_s});
        const qsizetype before = OpenDescriptors();
        {
            CFTPFindFiles abandoned;
            QVERIFY(abandoned.FindFirst(tree.Root(), 0, FF_FILES)); // destroyed while open
        }
        {
            CFTPFindFiles list;
            QVERIFY(list.FindFirst(tree.Root(), 0, FF_FILES));
            QVERIFY(list.FindFirst(tree.Root(), 0, FF_FILES)); // restarted while open
            list.m_strSubPath = u"sub"_s;
            QVERIFY(list.FindFirst(tree.Root(), 0, FF_FILES)); // gathered while open
            QVERIFY(list.FindPath(tree.Path(u"a"_s), 0));
            list.EndFind();
            list.EndFind();
        }
        // Equal counts before and after the two scopes show that nothing leaked.
        QCOMPARE(OpenDescriptors(), before);
    }

    // FindNext with no prior FindFirst returns null and reports an invalid handle.
    void findNextWithoutEnumerationFails()
    {
        CFTPFindFiles list;
        QVERIFY(!list.FindNext());
        QCOMPARE(Platform::GetLastError(), ERROR_INVALID_HANDLE);
    }
};

REGISTER_TEST(tst_FindFiles)
#include "tst_FindFiles.moc"
