// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/UserPlaces.h"

#include "scanlet/shell/BrowsePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Both names are appended to the config home folder.
const QString USER_DIRS = u"/user-dirs.dirs"_s;
const QString BOOKMARKS = u"/gtk-3.0/bookmarks"_s;

// In the order file managers list them, with their icons.
struct UserDirKey
{
    const char *key;
    const char16_t *icon;
};
// ParseUserDirs returns folders in this array's order, whatever order the file lists them in.
constexpr UserDirKey USER_DIR_KEYS[] = {
    {"XDG_DESKTOP_DIR", u"user-desktop"},         {"XDG_DOCUMENTS_DIR", u"folder-documents"},
    {"XDG_DOWNLOAD_DIR", u"folder-download"},     {"XDG_MUSIC_DIR", u"folder-music"},
    {"XDG_PICTURES_DIR", u"folder-pictures"},     {"XDG_VIDEOS_DIR", u"folder-videos"},
    {"XDG_TEMPLATES_DIR", u"folder-templates"},   {"XDG_PUBLICSHARE_DIR", u"folder-publicshare"}};
const QString BOOKMARK_ICON = u"folder"_s;

QByteArray ReadSmallFile(const QString &path)
{
    QFile file(path);
    // At most 1 MiB is read; a missing or unreadable file gives an empty array, which parses to no
    // entries.
    return file.open(QIODevice::ReadOnly) ? file.read(1024 * 1024) : QByteArray();
}

// The value of a KEY="value" line with the shell's backslash escapes undone.
QString Unquote(const QByteArray &value)
{
    QByteArray text = value.trimmed();
    // An unquoted value gives an empty string, which ParseUserDirs then skips because it does not
    // start with '/'.
    if (text.size() < 2 || !text.startsWith('"') || !text.endsWith('"'))
        return {};
    text = text.mid(1, text.size() - 2);
    QByteArray plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    // decodeName turns the bytes into a path with the local file-name encoding.
    return QFile::decodeName(plain);
}

} // namespace

QList<UserDir> ParseUserDirs(const QByteArray &text, const QString &home)
{
    QHash<QByteArray, QString> byKey;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (line.trimmed().startsWith('#') || equals < 0)
            continue;
        QString path = Unquote(line.mid(equals + 1));
        // mid(5) keeps the slash, so "$HOME/Music" becomes home + "/Music".
        if (path.startsWith(u"$HOME/"_s))
            path = home + path.mid(5);
        else if (path == u"$HOME"_s)
            path = home;
        if (!path.startsWith(u'/'))
            continue;
        // QHash::insert replaces, so of two lines with the same key the later one wins.
        byKey.insert(line.left(equals).trimmed(), QDir::cleanPath(path));
    }
    QList<UserDir> folders;
    QStringList seen;
    for (const UserDirKey &kind : USER_DIR_KEYS) {
        const QString path = byKey.value(kind.key);
        // A folder equal to home is how a user folder is switched off. A path named by two keys is
        // kept only for the first key in the table.
        if (path.isEmpty() || path == QDir::cleanPath(home) || seen.contains(path))
            continue;
        seen.append(path);
        folders.append({path, QString::fromUtf16(kind.icon)});
    }
    return folders;
}

QList<Bookmark> ParseBookmarks(const QByteArray &text)
{
    QList<Bookmark> bookmarks;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        // The URI runs up to the first space; anything after it is the label.
        const QString uri = QString::fromLatin1(blank < 0 ? line : line.left(blank)).trimmed();
        const QString path = LocalPathFromUri(uri);
        // A URI that LocalPathFromUri returns unchanged, or one that gives no absolute path, is
        // taken as not local.
        if (path == uri || !path.startsWith(u'/'))
            continue; // not a local folder
        const QString label = blank < 0 ? QString() : QString::fromUtf8(line.mid(blank + 1)).trimmed();
        bookmarks.append({QDir::cleanPath(path), label});
    }
    return bookmarks;
}

QList<UserPlace> UserPlaceItems(const QString &configHome, const QString &home, const QStringList &taken)
{
    QList<UserPlace> places;
    // taken seeds the list of paths, and user folders come before bookmarks, so a bookmark to a
    // user folder or to a drive is not added again.
    QStringList seen = taken;
    const auto add = [&](const QString &path, const QString &label, const QString &icon) {
        // Paths are compared as exact strings; a path that is missing or is no folder is skipped.
        if (seen.contains(path) || !QFileInfo(path).isDir())
            return;
        seen.append(path);
        // Without a label, the last component of the path is shown.
        const QString name = label.isEmpty() ? QFileInfo(path).fileName() : label;
        places.append({{path, name, u"folder"_s, false, false}, icon});
    };
    for (const UserDir &dir : ParseUserDirs(ReadSmallFile(configHome + USER_DIRS), home))
        add(dir.strPath, {}, dir.strIcon);
    for (const Bookmark &bookmark : ParseBookmarks(ReadSmallFile(configHome + BOOKMARKS)))
        add(bookmark.strPath, bookmark.strLabel, BOOKMARK_ICON);
    return places;
}

QString ConfigHome()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored.
    return QDir::isAbsolutePath(config) ? config : QDir::homePath() + u"/.config"_s;
}

CUserPlacesWatch::CUserPlacesWatch(std::function<void()> changed)
    : m_strConfigHome(ConfigHome()), m_fnChanged(std::move(changed))
{
    // The watches are restored before the callback runs, so a file that was replaced is followed
    // again before it is read.
    const auto onChange = [this] {
        Rearm();
        m_fnChanged();
    };
    // Giving m_watcher as the context ends the connections together with the watcher.
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_watcher, onChange);
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_watcher, onChange);
    Rearm();
}

// Editors and GTK replace the files by renaming a new one over them, which ends a watch on the
// file; the folders holding them report that, and every event sets the watches up again.
void CUserPlacesWatch::Rearm()
{
    // The two folders are watched so that a file created later is noticed; a gtk-3.0 folder that
    // does not exist yet is seen through the config folder's event.
    const QStringList wanted{m_strConfigHome, m_strConfigHome + u"/gtk-3.0"_s, m_strConfigHome + USER_DIRS,
                             m_strConfigHome + BOOKMARKS};
    for (const QString &path : wanted) {
        // Only paths that exist and are not already watched are added.
        if (!m_watcher.files().contains(path) && !m_watcher.directories().contains(path) && QFileInfo::exists(path))
            m_watcher.addPath(path);
    }
}
