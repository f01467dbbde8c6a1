// SPDX-License-Identifier: GPL-3.0-or-later
// The user's folders and GTK bookmarks under Computer, as other file managers show them.
#include "common/platform/NameCodec.h"
#include "scanlet/shell/UserPlaces.h"
#include "tests/scanlet_shell/RecordingTreeHost.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QTest>
#include <cstdio>

using namespace Qt::StringLiterals;

// Checks parsing of user-dirs.dirs text and GTK bookmark text, then a live tree view whose
// Computer root lists those places and follows changes to both files.
class tst_UserPlaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void parseUserDirs_data();
    void parseUserDirs();
    void parseBookmarks_data();
    void parseBookmarks();
    void treeShowsPlacesAndFollowsTheFiles();

private:
    // Writes under a temporary name and renames it over the file, as GTK does.
    void Replace(const QString &rel, const QByteArray &content);
    QStringList ComputerItems(const CSlTreeModel &model) const;

    // The config folder holds gtk-3.0. Home holds two user folders, and elsewhere holds two
    // bookmark targets; "later" is bookmarked only partway through.
    TestTree m_tree{{u"config/gtk-3.0/"_s, u"home/Dokumente/"_s, u"home/Bilder/"_s, u"elsewhere/my stuff/"_s,
                     u"elsewhere/later/"_s}};
};

void tst_UserPlaces::initTestCase()
{
    QVERIFY(m_tree.IsValid());
    // XDG_CONFIG_HOME is set once, before any test runs, to the tree's config folder, where the
    // files below are written.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_tree.Path(u"config"_s)));
}

void tst_UserPlaces::Replace(const QString &rel, const QByteArray &content)
{
    // A rename replaces the file rather than editing it in place, so a watcher must cope with the
    // file being swapped; the rename must return 0.
    m_tree.MakeFile(rel + u".new"_s, content);
    QCOMPARE(std::rename(Platform::EncodeName(m_tree.Path(rel + u".new"_s)).constData(),
                         Platform::EncodeName(m_tree.Path(rel)).constData()), 0);
}

void tst_UserPlaces::parseUserDirs_data()
{
    QTest::addColumn<QByteArray>("text");
    // The expected order is not file order: Desktop, Download, Documents in the text come out as
    // Schreibtisch, Dokumente, Downloads.
    QTest::addColumn<QStringList>("folders");
    // As xdg-user-dirs-update writes it under a German locale.
    QTest::newRow("usual") << QByteArray("# This file is written by xdg-user-dirs-update\n"
                                         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                         "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n")
                           << QStringList{u"/h/Schreibtisch"_s, u"/h/Dokumente"_s, u"/h/Downloads"_s};
    // The path is absolute and is kept; escaped quotes inside the value become plain quotes.
    QTest::newRow("absolute, escaped quote") << QByteArray("XDG_MUSIC_DIR=\"/srv/my \\\"music\\\"\"\n")
                                             << QStringList{u"/srv/my \"music\""_s};
    // Set to home itself: switched off.
    QTest::newRow("switched off") << QByteArray("XDG_PUBLICSHARE_DIR=\"$HOME/\"\nXDG_VIDEOS_DIR=\"$HOME\"\n")
                                  << QStringList();
    // Values that are unquoted or not absolute are dropped.
    QTest::newRow("relative or unquoted") << QByteArray("XDG_MUSIC_DIR=\"Music\"\nXDG_VIDEOS_DIR=$HOME/Videos\n")
                                          << QStringList();
    QTest::newRow("commented out") << QByteArray("#XDG_MUSIC_DIR=\"$HOME/Music\"\n") << QStringList();
    QTest::newRow("UTF-8 name") << QByteArray("XDG_PICTURES_DIR=\"$HOME/\xe7\x94\xbb\xe5\x83\x8f\"\n")
                                << QStringList{u"/h/画像"_s};
}

void tst_UserPlaces::parseUserDirs()
{
    QFETCH(QByteArray, text);
    QStringList folders;
    // $HOME in a value expands to the second argument, "/h" here.
    for (const UserDir &dir : ParseUserDirs(text, u"/h"_s))
        folders.append(dir.strPath);
    QTEST(folders, "folders");
}

void tst_UserPlaces::parseBookmarks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("places"); // path, then "=label" when one is given
    QTest::newRow("plain") << QByteArray("file:///srv/data\n") << QStringList{u"/srv/data"_s};
    // Text after the first space is the label.
    QTest::newRow("label") << QByteArray("file:///srv/data Work files\n") << QStringList{u"/srv/data=Work files"_s};
    // Percent escapes are decoded, and multibyte escapes form one UTF-8 character.
    QTest::newRow("escapes") << QByteArray("file:///home/u/my%20stuff\nfile:///tmp/%E6%97%A5\n")
                             << QStringList{u"/home/u/my stuff"_s, u"/tmp/日"_s};
    // Only file URIs count; other schemes and empty lines yield nothing.
    QTest::newRow("remote ones left out") << QByteArray("sftp://host/x\nsmb://nas/share Music\n\n")
                                          << QStringList();
}

void tst_UserPlaces::parseBookmarks()
{
    QFETCH(QByteArray, text);
    QStringList places;
    for (const Bookmark &bookmark : ParseBookmarks(text))
        places.append(bookmark.strLabel.isEmpty() ? bookmark.strPath : bookmark.strPath + u'=' + bookmark.strLabel);
    QTEST(places, "places");
}

QStringList tst_UserPlaces::ComputerItems(const CSlTreeModel &model) const
{
    QStringList names;
    // Only places inside the test tree are kept, so the real machine's own user folders do not
    // disturb the comparison.
    for (const auto &drive : model.Root(DriveRoot::Computer)->aChildren) {
        if (drive->strPath.startsWith(m_tree.Root()))
            names.append(drive->strName);
    }
    return names;
}

void tst_UserPlaces::treeShowsPlacesAndFollowsTheFiles()
{
    const QByteArray home = QFile::encodeName(m_tree.Path(u"home"_s));
    const QByteArray elsewhere = QFile::encodeName(m_tree.Path(u"elsewhere"_s));
    // The music entry names a folder that does not exist, so it must be left out.
    m_tree.MakeFile(u"config/user-dirs.dirs"_s, "XDG_DOCUMENTS_DIR=\"" + home + "/Dokumente\"\n"
                                                "XDG_PICTURES_DIR=\"" + home + "/Bilder\"\n"
                                                "XDG_MUSIC_DIR=\"" + home + "/missing\"\n");
    m_tree.MakeFile(u"config/gtk-3.0/bookmarks"_s, "file://" + elsewhere + "/my%20stuff Stuff\n");

    RecordingTreeHost host;
    CSlTreeView view(host);
    view.InitialUpdate({});
    const CSlTreeModel &model = *view.TreeModel();
    // Missing folders are left out; the rest follow the home folder in file managers' order.
    QCOMPARE(ComputerItems(model), (QStringList{u"Dokumente"_s, u"Bilder"_s, u"Stuff"_s}));
    // Index 1 counts every child of Computer, not only the filtered ones; one entry comes before
    // Dokumente.
    const CSlTreeNode *documents = model.Root(DriveRoot::Computer)->aChildren[1].get();
    QCOMPARE(documents->strPath, m_tree.Path(u"home/Dokumente"_s));
    // A user folder gets an icon matching its kind.
    QCOMPARE(documents->strIcon, u"folder-documents"_s);

    // Another file manager adds a bookmark: it shows without a restart.
    Replace(u"config/gtk-3.0/bookmarks"_s, "file://" + elsewhere + "/my%20stuff Stuff\nfile://" + elsewhere + "/later\n");
    QTRY_COMPARE_WITH_TIMEOUT(ComputerItems(model), (QStringList{u"Dokumente"_s, u"Bilder"_s, u"Stuff"_s, u"later"_s}),
                              5000);
    // The user folders are set anew (a language change): the old ones go.
    Replace(u"config/user-dirs.dirs"_s, "XDG_PICTURES_DIR=\"" + home + "/Bilder\"\n");
    QTRY_COMPARE_WITH_TIMEOUT(ComputerItems(model), (QStringList{u"Bilder"_s, u"Stuff"_s, u"later"_s}), 5000);
    // A folder that is a place opens from its own item.
    view.SelectPath(m_tree.Path(u"elsewhere/later"_s));
    QTRY_COMPARE_WITH_TIMEOUT(view.SelectedPath(), m_tree.Path(u"elsewhere/later"_s), 5000);
}

REGISTER_TEST(tst_UserPlaces)
#include "tst_UserPlaces.moc"
