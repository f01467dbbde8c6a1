// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/MountTable.h"

#include "common/platform/NameCodec.h"

#include <QSocketNotifier>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Platform {

namespace {

// Undoes the kernel's octal escapes of blank, tab, newline and backslash.
QString Unescape(const QByteArray &field)
{
    // Only a backslash followed by three octal digits, the first of them 0 to 3, is decoded, which
    // keeps the value within 0377. For example, \040 gives (0<<6)|(4<<3)|0 = 32, a blank. Any
    // other backslash is kept as it is.
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3'
            && field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            bytes += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            bytes += c;
        }
    }
    return DecodeName(bytes);
}

bool ParseLine(const QByteArray &line, MountEntry &entry)
{
    // Splitting on single blanks works because blanks inside fields are escaped. The "-" is
    // searched for from field 6 on, after the fixed fields, and the source at dash + 2 must exist.
    const QList<QByteArray> fields = line.split(' ');
    // id parent major:minor root mountpoint options [optional...] - type source superoptions
    const qsizetype dash = fields.indexOf("-", 6);
    if (fields.size() < 6 || dash < 0 || dash + 2 >= fields.size())
        return false;
    entry.strRoot = Unescape(fields[3]);
    entry.strMountPoint = Unescape(fields[4]);
    // Field 5 holds the per-mount options, and "ro" must be a whole item, so "rw,relatime" is not
    // read-only.
    entry.bReadOnly = fields[5].split(',').contains("ro");
    entry.strType = Unescape(fields[dash + 1]);
    entry.strSource = Unescape(fields[dash + 2]);
    return !entry.strMountPoint.isEmpty();
}

bool IsUnder(const QString &path, const QString &folder)
{
    // "/proc/x" is under "/proc", but "/process" is not.
    return path == folder || path.startsWith(folder + u'/');
}

QByteArray ReadAll(int fd)
{
    QByteArray text;
    char buffer[8192];
    // Rewinding lets one descriptor be read again after each change notification. An empty result
    // comes back if lseek fails, and a read interrupted by EINTR is retried.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return text;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    return text;
}

} // namespace

// Lines that do not parse, including the empty one after the final newline, are dropped.
QList<MountEntry> ParseMountInfo(const QByteArray &text)
{
    QList<MountEntry> entries;
    for (const QByteArray &line : text.split('\n')) {
        MountEntry entry;
        if (ParseLine(line, entry))
            entries.append(entry);
    }
    return entries;
}

QList<MountEntry> ReadMountTable()
{
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const QByteArray text = ReadAll(fd);
    ::close(fd);
    return ParseMountInfo(text);
}

MountClass ClassifyMount(const MountEntry &entry)
{
    static const QSet<QString> pseudoTypes = {
        u"proc"_s, u"sysfs"_s, u"cgroup"_s, u"cgroup2"_s, u"devpts"_s, u"devtmpfs"_s, u"debugfs"_s,
        u"tracefs"_s, u"securityfs"_s, u"pstore"_s, u"bpf"_s, u"mqueue"_s, u"hugetlbfs"_s,
        u"configfs"_s, u"fusectl"_s, u"binfmt_misc"_s, u"autofs"_s, u"rpc_pipefs"_s, u"nsfs"_s,
        u"efivarfs"_s, u"overlay"_s, u"fuse.gvfsd-fuse"_s, u"fuse.portal"_s, u"ramfs"_s,
        u"selinuxfs"_s, u"nfsd"_s};
    static const QSet<QString> networkTypes = {
        u"nfs"_s, u"nfs4"_s, u"cifs"_s, u"smb3"_s, u"smbfs"_s, u"fuse.sshfs"_s, u"sshfs"_s,
        u"davfs"_s, u"fuse.davfs2"_s, u"ceph"_s, u"glusterfs"_s, u"fuse.glusterfs"_s, u"afs"_s};
    const QString &point = entry.strMountPoint;
    // "/" is always an item of its own, whatever is mounted there (a container's overlay).
    if (point == u"/"_s || pseudoTypes.contains(entry.strType))
        return MountClass::Pseudo;
    // The network check comes before the location rules below, so an nfs mount under /run is
    // Network, not Pseudo. A tmpfs mount at /home/tmp falls through to Local.
    if (networkTypes.contains(entry.strType))
        return MountClass::Network;
    const bool runtimeFolder = IsUnder(point, u"/proc"_s) || IsUnder(point, u"/sys"_s)
        || IsUnder(point, u"/dev"_s) || IsUnder(point, u"/run"_s);
    if (entry.strType == u"tmpfs"_s && runtimeFolder)
        return MountClass::Pseudo;
    if (entry.strType == u"squashfs"_s && IsUnder(point, u"/snap"_s))
        return MountClass::Pseudo;
    // Whatever else the kernel mounts below /proc, /sys and /dev is not a place for files.
    if (IsUnder(point, u"/proc"_s) || IsUnder(point, u"/sys"_s) || IsUnder(point, u"/dev"_s))
        return MountClass::Pseudo;
    return MountClass::Local;
}

struct CMountWatch::Impl {
    int fd = -1;
    QSocketNotifier *notifier = nullptr;
    QList<MountEntry> entries;
    Callback callback;

    // The callback runs only when the parsed list differs from the stored one, so a notification
    // that changes nothing is ignored.
    void OnKernelChange()
    {
        QList<MountEntry> now = ParseMountInfo(ReadAll(fd));
        if (now == entries)
            return;
        entries = std::move(now);
        if (callback) {
            const Callback fn = callback; // the callback may replace itself
            fn(entries);
        }
    }
};

// If the open fails, there is no notifier: IsValid is false and Entries stays empty.
CMountWatch::CMountWatch() : d(std::make_unique<Impl>())
{
    d->fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (d->fd < 0)
        return;
    d->entries = ParseMountInfo(ReadAll(d->fd));
    // The kernel flags the open table with POLLPRI whenever a mount comes or goes.
    d->notifier = new QSocketNotifier(d->fd, QSocketNotifier::Exception);
    QObject::connect(d->notifier, &QSocketNotifier::activated, d->notifier,
                     [impl = d.get()] { impl->OnKernelChange(); });
}

CMountWatch::~CMountWatch()
{
    delete d->notifier;
    if (d->fd >= 0)
        ::close(d->fd);
}

void CMountWatch::SetCallback(Callback fn)
{
    d->callback = std::move(fn);
}

bool CMountWatch::IsValid() const
{
    return d->fd >= 0;
}

// The reference stays valid for the watcher's lifetime, but its contents are replaced on each
// mount change.
const QList<MountEntry> &CMountWatch::Entries() const
{
    return d->entries;
}

} // namespace Platform
