// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlTypeCache.h"

#include "common/FindData.h"
#include "scanlet/list/SlLinkEmblem.h"

#include <QFileIconProvider>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Types of entries that are no regular files: their content is never read.
QString SpecialTypeName(const CFindData &entry)
{
    // Directories are recognised by the entry's own flag before the mode bits are looked at, so a
    // directory never reaches the switch.
    if (entry.IsDirectory())
        return u"inode/directory"_s;
    // S_IFMT masks the file-type bits of the stat mode; regular files and links match no case and
    // fall through to the empty result.
    switch (entry.m_nMode & S_IFMT) {
    case S_IFIFO: return u"inode/fifo"_s;
    case S_IFSOCK: return u"inode/socket"_s;
    case S_IFCHR: return u"inode/chardevice"_s;
    case S_IFBLK: return u"inode/blockdevice"_s;
    }
    // Empty means "not a special kind", and Lookup then goes on to match by name.
    return {};
}

} // namespace

// The order is special kind, then file name, then link, then content. For example, "a.txt" matches
// by name and leaves needsContent false, while a regular file whose name matches nothing gets the
// generic file record and needsContent true.
int CSlTypeCache::Lookup(const CFindData &entry, bool &needsContent)
{
    needsContent = false;
    const QString special = SpecialTypeName(entry);
    if (!special.isEmpty())
        return Intern(m_db.mimeTypeForName(special), entry.IsDirectory(), entry.IsLink());
    // An ambiguous name can yield several candidates, and the first one is taken.
    const QList<QMimeType> byName = m_db.mimeTypesForFileName(entry.GetName());
    if (!byName.isEmpty())
        return Intern(byName.first(), false, entry.IsLink());
    // A link whose name matches nothing is shown as a link, and its content is never asked for.
    if (entry.IsLink())
        return Intern(m_db.mimeTypeForName(u"inode/symlink"_s), false);
    needsContent = true;
    return Generic(false);
}

int CSlTypeCache::ByMimeName(const QString &mimeName)
{
    const QMimeType mime = m_db.mimeTypeForName(mimeName);
    // An unknown name falls back to the generic file type, so the returned index always names a
    // record.
    return Intern(mime.isValid() ? mime : m_db.mimeTypeForName(u"application/octet-stream"_s), false);
}

int CSlTypeCache::Generic(bool folder)
{
    return Intern(m_db.mimeTypeForName(folder ? u"inode/directory"_s : u"application/octet-stream"_s), folder);
}

// Records are only appended, never removed, so a returned index stays valid. The key adds "#link"
// for links, so one type can have two records: the plain one and the one with the emblem.
int CSlTypeCache::Intern(const QMimeType &mime, bool folder, bool link)
{
    // A link's record is its target type's with the link emblem.
    const QString key = link ? mime.name() + u"#link"_s : mime.name();
    const auto found = m_byName.constFind(key);
    if (found != m_byName.cend())
        return *found;
    TypeInfo info;
    info.strMimeName = mime.name();
    info.strTypeName = mime.comment();
    // The icon comes from the type's own theme icon, then its generic theme icon, then the
    // platform's folder or file icon.
    info.icon = QIcon::fromTheme(mime.iconName());
    if (info.icon.isNull())
        info.icon = QIcon::fromTheme(mime.genericIconName());
    if (info.icon.isNull())
        info.icon = QFileIconProvider().icon(folder ? QAbstractFileIconProvider::Folder
                                                    : QAbstractFileIconProvider::File);
    if (link)
        info.icon = WithLinkEmblem(info.icon);
    m_aTypes.push_back(std::move(info));
    // The new record is the last one, so its index is the size minus one.
    const int index = int(m_aTypes.size()) - 1;
    m_byName.insert(key, index);
    return index;
}
