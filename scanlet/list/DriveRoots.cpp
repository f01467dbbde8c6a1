// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/DriveRoots.h"

#include "common/platform/MountTable.h"
#include "common/platform/NameCodec.h"
#include "scanlet/list/SlStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Platform::MountClass;
using Platform::MountEntry;

namespace {

// Shows the type alone when the source is empty or repeats the type, as for a pseudo file system
// whose source and type are both "tmpfs"; otherwise type "ext4" with source "/dev/sda1" gives
// "ext4 (/dev/sda1)".
QString TypeText(const MountEntry &entry)
{
    return entry.strSource.isEmpty() || entry.strSource == entry.strType
        ? entry.strType
        : u"%1 (%2)"_s.arg(entry.strType, entry.strSource);
}

QString FolderName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // A path of "/" has no file name, so the path itself is returned; "/media/usb" gives "usb".
    return name.isEmpty() ? path : name;
}

// udev names the links below /dev/disk/by-label with "\x20"-style escapes.
QString UnescapeUdev(const QString &name)
{
    // Works on the encoded bytes so that several escapes can form one multi-byte character, which
    // is decoded only once all bytes are gathered.
    QByteArray bytes = Platform::EncodeName(name);
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bool ok = false;
        // An escape takes four bytes, from the backslash to the second hex digit; a shorter tail
        // or bad hex digits leave the backslash as a plain byte.
        if (bytes[i] == '\\' && i + 3 < bytes.size() && bytes[i + 1] == 'x') {
            const int value = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += char(value);
                // Skips three bytes here and the loop's increment skips the fourth.
                i += 3;
                continue;
            }
        }
        out += bytes[i];
    }
    return Platform::DecodeName(out);
}

// Canonical device path -> label, from the links udev keeps.
QHash<QString, QString> DeviceLabels()
{
    QHash<QString, QString> labels;
    const QDir dir(u"/dev/disk/by-label"_s);
    const auto links = dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &link : links) {
        // The link is resolved to its device node; a dangling link gives an empty path and is
        // skipped. The keys are resolved paths, so callers must resolve the device the same way
        // before a lookup.
        const QString device = link.canonicalFilePath();
        if (!device.isEmpty())
            labels.insert(device, UnescapeUdev(link.fileName()));
    }
    return labels;
}

// /sys/class/block/<name>/removable, looking at the whole disk for a partition.
bool IsRemovableDevice(const QString &device)
{
    // Sources outside /dev, such as tmpfs or overlay, are never removable.
    if (!device.startsWith(u"/dev/"_s))
        return false;
    struct stat status;
    // stat follows symbolic links, so a link to a block device still passes; anything that is not
    // a block device is not removable.
    if (::stat(Platform::EncodeName(device).constData(), &status) != 0 || !S_ISBLK(status.st_mode))
        return false;
    // The entry under /sys/class/block is a link; its resolved folder for a partition lies inside
    // its disk's folder, which is why the parent is tried next.
    const QString block = QFileInfo(u"/sys/class/block/"_s + QFileInfo(device).fileName()).canonicalFilePath();
    if (block.isEmpty())
        return false;
    // The first readable "removable" file decides; a partition normally has none, so the disk's
    // answer is used.
    for (const QString &folder : {block, QFileInfo(block).path()}) {
        QFile file(folder + u"/removable"_s);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll().trimmed() == "1";
    }
    return false;
}

bool IsFolder(const QString &path)
{
    struct stat status;
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(Platform::EncodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The last entry per mount point is the one that shows there (later mounts cover earlier ones).
QList<MountEntry> VisibleMounts(MountClass wanted)
{
    QList<MountEntry> result;
    QHash<QString, qsizetype> indexByPoint;
    // Only entries of the wanted class take part, and each mount point appears once.
    for (const MountEntry &entry : Platform::ReadMountTable()) {
        if (Platform::ClassifyMount(entry) != wanted)
            continue;
        const auto found = indexByPoint.constFind(entry.strMountPoint);
        if (found != indexByPoint.constEnd()) {
            // A later entry replaces the earlier one at the earlier position, so a point mounted
            // twice keeps its first place in the list but shows the newer entry's source and type.
            result[found.value()] = entry;
        } else {
            indexByPoint.insert(entry.strMountPoint, result.size());
            result.append(entry);
        }
    }
    return result;
}

QList<DriveItem> ComputerChildren()
{
    QList<DriveItem> items;
    const QString home = QDir::homePath();
    // Home comes first and root second, before any mount.
    items.append({home, LoadSlString(IDS_SL_HOME_FOLDER), u"folder"_s, false, false});
    DriveItem root{u"/"_s, LoadSlString(IDS_SL_ROOT_FOLDER), {}, false, false};
    const QList<MountEntry> all = Platform::ReadMountTable();
    // Root's type comes from the last "/" entry of the whole table, whatever its class; with no
    // such entry it stays empty.
    for (const MountEntry &entry : all) {
        if (entry.strMountPoint == u"/"_s)
            root.strType = TypeText(entry);
    }
    items.append(root);

    const QHash<QString, QString> labels = DeviceLabels();
    for (const MountEntry &entry : VisibleMounts(MountClass::Local)) {
        // Containers bind single files (/etc/hosts); only folders are drives.
        if (entry.strMountPoint == home || !IsFolder(entry.strMountPoint))
            continue;
        DriveItem item;
        item.strPath = entry.strMountPoint;
        if (entry.strSource.startsWith(u"/dev/"_s)) {
            const QString device = QFileInfo(entry.strSource).canonicalFilePath();
            // Falls back to the raw source when it cannot be resolved; a device without a label
            // leaves the name empty.
            item.strName = labels.value(device.isEmpty() ? entry.strSource : device);
        }
        if (item.strName.isEmpty())
            item.strName = FolderName(entry.strMountPoint);
        item.strType = TypeText(entry);
        item.bRemovable = IsRemovableDevice(entry.strSource);
        items.append(item);
    }
    // The Trash always comes last; it uses the same string for its name and its type.
    items.append({TRASH_URI, LoadSlString(IDS_SL_TRASH), LoadSlString(IDS_SL_TRASH), false, false});
    return items;
}

QList<DriveItem> NetworkChildren()
{
    QList<DriveItem> items;
    // Network mounts are marked network and never removable.
    for (const MountEntry &entry : VisibleMounts(MountClass::Network))
        items.append({entry.strMountPoint, FolderName(entry.strMountPoint), TypeText(entry), false, true});
    // Desktop network shares live as folders of the gvfs FUSE mount.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without a runtime folder no desktop shares are listed. Hidden folders are included, sorted
    // by name.
    if (!runtime.isEmpty()) {
        const QDir gvfs(runtime + u"/gvfs"_s);
        const auto shares = gvfs.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo &share : shares)
            items.append({share.filePath(), share.fileName(), u"gvfs"_s, false, true});
    }
    return items;
}

} // namespace

bool IsTrashUri(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Leading and trailing spaces are ignored, but the match is case-sensitive.
    return trimmed == u"trash:"_s || trimmed == u"trash:/"_s || trimmed == TRASH_URI;
}

QString DriveRootName(DriveRoot root)
{
    // Any root other than Computer gets the network name.
    return LoadSlString(root == DriveRoot::Computer ? IDS_SL_ROOT_COMPUTER : IDS_SL_ROOT_NETWORK);
}

QList<DriveItem> DriveRootChildren(DriveRoot root)
{
    return root == DriveRoot::Computer ? ComputerChildren() : NetworkChildren();
}
