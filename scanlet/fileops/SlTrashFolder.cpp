// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlTrashFolder.h"

#include "common/PathText.h"
#include "common/platform/FileSystem.h"
#include "common/platform/MountTable.h"
#include "scanlet/fileops/SlTrash.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A trash at the top of a mount counts only in the shape desktops agree on: .Trash must be a
// sticky folder and no link, .Trash-<uid> a folder of this user.
QStringList MountTrashes(const QString &top)
{
    QStringList found;
    const QString uid = QString::number(::getuid());
    struct stat st;
    const QString shared = JoinPath(false, top, u".Trash"_s);
    // The shared .Trash counts only when lstat finds a real folder with the sticky bit set; the
    // subfolder named by this user's uid is then used if it is a folder.
    if (::lstat(QFile::encodeName(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString own = shared + u'/' + uid;
        if (::lstat(QFile::encodeName(own).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            found.append(own);
    }
    const QString own = JoinPath(false, top, u".Trash-"_s + uid);
    // The per-user .Trash-<uid> must be a folder owned by the current user; lstat makes sure a
    // link in its place is never accepted.
    if (::lstat(QFile::encodeName(own).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
        found.append(own);
    return found;
}

// The mount whose top holds trash, for a trash at the top of a mount; empty for the home one.
QString TopOfTrash(const QString &trash)
{
    if (trash == HomeTrashFolder())
        return {};
    // For /mnt/.Trash/1000 the parent is /mnt/.Trash, which ends in "/.Trash", so one more step up
    // gives /mnt; for /mnt/.Trash-1000 a single step gives /mnt.
    QString top = ParentFolder(trash);
    if (top.endsWith(u"/.Trash"_s))
        top = ParentFolder(top);
    return top;
}

quint64 SizeOf(const QString &path, bool folder)
{
    // A link counts as 0 bytes, so only a plain file reports its size.
    if (!folder)
        return QFileInfo(path).isSymLink() ? 0 : quint64(QFileInfo(path).size());
    quint64 total = 0;
    // A folder's size is the sum of the files below it, hidden and system ones included; links are
    // skipped.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += quint64(it.fileInfo().size());
    }
    return total;
}

// Path= and DeletionDate= of a description; false when it is none.
bool ReadDescription(const QString &infoPath, const QString &top, TrashItem &item)
{
    QFile file(infoPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the first 64 KiB are read, and the first line must be the [Trash Info] header,
    // otherwise the file does not count as a description.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    if (lines.isEmpty() || lines.constFirst().trimmed() != "[Trash Info]")
        return false;
    for (const QByteArray &line : lines) {
        if (line.startsWith("Path=")) {
            // Percent-encoded bytes; names that are not UTF-8 keep their bytes.
            const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5).trimmed()));
            // A relative Path= is resolved from the mount's top, so "docs/a.txt" in the trash at
            // /mnt gives /mnt/docs/a.txt; absolute paths, and every path of the home trash, are
            // used as written.
            item.strOriginalPath = path.startsWith(u'/') || top.isEmpty() ? path : JoinPath(false, top, path);
        } else if (line.startsWith("DeletionDate=")) {
            // A date that does not parse leaves an invalid QDateTime.
            item.deletionDate = QDateTime::fromString(QString::fromLatin1(line.mid(13).trimmed()), Qt::ISODate);
        }
    }
    // A description without a Path= line counts as none, even though it opened.
    return !item.strOriginalPath.isEmpty();
}

} // namespace

QStringList TrashFolders()
{
    // The home trash always comes first, whether or not it exists yet.
    QStringList trashes{HomeTrashFolder()};
    QStringList seen;
    for (const Platform::MountEntry &mount : Platform::ReadMountTable()) {
        // Pseudo file systems are skipped, except the root mount.
        if (Platform::ClassifyMount(mount) == Platform::MountClass::Pseudo && mount.strMountPoint != u"/"_s)
            continue;
        // A mount point listed more than once is checked only once, and a trash that was already
        // found is not added again.
        if (seen.contains(mount.strMountPoint))
            continue;
        seen.append(mount.strMountPoint);
        for (const QString &trash : MountTrashes(mount.strMountPoint))
            if (!trashes.contains(trash))
                trashes.append(trash);
    }
    return trashes;
}

QList<TrashItem> ListTrash(const QStringList &trashFolders)
{
    QList<TrashItem> items;
    for (const QString &trash : trashFolders) {
        const QString top = TopOfTrash(trash);
        const QDir files(trash + u"/files"_s);
        const QStringList names = files.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            TrashItem item;
            item.strTrashPath = files.filePath(name);
            // The description has the item's name plus ".trashinfo" and sits in the info folder
            // beside files.
            item.strInfoPath = trash + u"/info/"_s + name + u".trashinfo"_s;
            const QFileInfo info(item.strTrashPath);
            item.bFolder = info.isDir() && !info.isSymLink();
            item.nSize = SizeOf(item.strTrashPath, item.bFolder);
            // The item is shown under its original name, or under its name in files when there is
            // no usable description.
            item.strName = ReadDescription(item.strInfoPath, top, item)
                ? SplitPathParts(item.strOriginalPath, SPLIT_BASE | SPLIT_EXT) : name;
            items.append(item);
        }
    }
    // Newest deletions come first; the stable sort keeps items with equal dates in the order
    // listed, with the home trash before the mounts.
    std::stable_sort(items.begin(), items.end(), [](const TrashItem &a, const TrashItem &b) {
        return a.deletionDate > b.deletionDate;
    });
    return items;
}

bool RestoreTrashItem(const TrashItem &item, const QString &target)
{
    // An empty target means the original path; if that is empty as well (no description), the call
    // fails with path-not-found.
    const QString destination = target.isEmpty() ? item.strOriginalPath : target;
    if (destination.isEmpty()) {
        Platform::SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // Missing parent folders are created first, and the result of that step is not checked here.
    QDir().mkpath(ParentFolder(destination));
    if (!Platform::MoveFile(item.strTrashPath, destination))
        return false;
    // The description is removed only after the move has succeeded, so an item whose restore
    // failed is still listed.
    QFile::remove(item.strInfoPath);
    return true;
}

QString FreeNameBeside(const QString &path)
{
    // A number goes between the stem and the extension: for /a/note.txt the tries are
    // /a/note1.txt, /a/note2.txt and so on, up to the first name that does not exist, with no
    // upper limit.
    const QString stem = SplitPathParts(path, SPLIT_DRIVE | SPLIT_FOLDER | SPLIT_BASE);
    const QString extension = SplitPathParts(path, SPLIT_EXT);
    for (quint32 n = 1;; ++n) {
        const QString candidate = stem + QString::number(n) + extension;
        if (Platform::GetFileAttributes(candidate) == INVALID_FILE_ATTRIBUTES)
            return candidate;
    }
}

void RemoveOrphanDescriptions(const QList<TrashItem> &items)
{
    // A description whose item in files has gone is deleted; descriptions of items that are still
    // present are left alone.
    for (const TrashItem &item : items)
        if (Platform::GetFileAttributes(item.strTrashPath) == INVALID_FILE_ATTRIBUTES)
            QFile::remove(item.strInfoPath);
}
