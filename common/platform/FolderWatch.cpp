// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FolderWatch.h"

#include "common/platform/NameCodec.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {
// IN_ONLYDIR makes inotify_add_watch fail on anything that is not a folder. IN_IGNORED,
// IN_Q_OVERFLOW and IN_UNMOUNT arrive from the kernel without being requested.
constexpr quint32 WATCH_MASK = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB
    | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// One kernel event, copied out of the read buffer so callbacks may change the watch set.
struct RawEvent {
    int wd;
    quint32 mask;
    quint32 cookie;
    QString name;
};
} // namespace

// watchByPath maps each path to one watch descriptor, and that path also appears in the
// descriptor's list in pathsByWatch. The kernel gives the same descriptor for the same inode, so a
// second path to one folder joins the existing list.
struct CFolderWatch::Impl {
    int fd = -1;
    QSocketNotifier *notifier = nullptr;
    // Several paths may reach one folder (links), so one watch can stand for several of them.
    QHash<int, QStringList> pathsByWatch;
    QHash<QString, int> watchByPath;
    Callback callback;
    // Set by every event except IN_IGNORED, and read and cleared by TakeChanged.
    bool changed = false;

    void ReadEvents();
    void Dispatch(std::vector<RawEvent> &events);
    void Report(int wd, FolderEvent event, const QString &name, const QString &newName, bool isDir);
    void Forget(int wd);
};

// The nonblocking descriptor is drained until read returns nothing. Only then are events
// dispatched, so a callback that adds or removes watches never runs while the buffer is still
// being parsed.
void CFolderWatch::Impl::ReadEvents()
{
    if (fd < 0)
        return;
    std::vector<RawEvent> events;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break; // EAGAIN: nothing more queued
        // Each record is a fixed header followed by len name bytes padded with NULs, and strnlen
        // drops the padding. memcpy takes the header without depending on the alignment at offset
        // at.
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            inotify_event header;
            std::memcpy(&header, buffer + at, sizeof header);
            const char *name = buffer + at + sizeof header;
            events.push_back({header.wd, header.mask, header.cookie,
                              header.len ? DecodeName(name, qsizetype(::strnlen(name, header.len))) : QString()});
            at += ssize_t(sizeof header + header.len);
        }
    }
    if (!events.empty())
        Dispatch(events);
}

void CFolderWatch::Impl::Dispatch(std::vector<RawEvent> &events)
{
    for (size_t i = 0; i < events.size(); ++i) {
        const RawEvent &e = events[i];
        const bool isDir = e.mask & IN_ISDIR;
        if (e.mask & IN_Q_OVERFLOW) {
            changed = true;
            // Events were lost: every folder may have changed.
            const auto watches = pathsByWatch.keys();
            for (int wd : watches)
                Report(wd, FolderEvent::Changed, {}, {}, true);
            continue;
        }
        // IN_IGNORED follows the removal of a watch, whether explicit or because the folder was
        // deleted or unmounted. Only the bookkeeping is dropped: nothing is reported and changed
        // is not set.
        if (e.mask & IN_IGNORED) {
            Forget(e.wd);
            continue;
        }
        changed = true;
        if (e.mask & IN_MOVED_FROM) {
            // A move inside one folder arrives as a pair with the same cookie.
            // The kernel queues the two halves next to each other; look only a few events ahead.
            size_t j = i + 1;
            // With MOVED_FROM at index 5, only indexes 6, 7 and 8 are searched. A matching
            // MOVED_TO on another descriptor is not consumed: this half is reported as Removed,
            // and that one later as Created.
            const size_t end = std::min(events.size(), i + 4);
            while (j < end && !(events[j].cookie == e.cookie && (events[j].mask & IN_MOVED_TO)))
                ++j;
            if (j < end && events[j].wd == e.wd) {
                Report(e.wd, FolderEvent::Renamed, e.name, events[j].name, isDir);
                // A mask of 0 matches no branch below, so the MOVED_TO half is not reported again
                // as Created.
                events[j].mask = 0; // consumed
            } else {
                Report(e.wd, FolderEvent::Removed, e.name, {}, isDir);
            }
        } else if (e.mask & (IN_CREATE | IN_MOVED_TO)) {
            Report(e.wd, FolderEvent::Created, e.name, {}, isDir);
        } else if (e.mask & IN_DELETE) {
            Report(e.wd, FolderEvent::Removed, e.name, {}, isDir);
        } else if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
            Report(e.wd, FolderEvent::FolderGone, {}, {}, true);
            // A moved folder is no longer at the watched path; stop watching it there.
            if (e.mask & IN_MOVE_SELF && pathsByWatch.contains(e.wd)) {
                ::inotify_rm_watch(fd, e.wd);
                // The IN_IGNORED that this removal queues later finds no entry, so its Forget does
                // nothing.
                Forget(e.wd);
            }
        } else if (e.mask & (IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE)) {
            Report(e.wd, FolderEvent::Changed, e.name, {}, isDir);
        }
    }
}

// Only paths that still map to wd are called. A path removed by an earlier callback in the same
// loop is skipped, although it is still in the copied list.
void CFolderWatch::Impl::Report(int wd, FolderEvent event, const QString &name, const QString &newName, bool isDir)
{
    if (!callback)
        return;
    // Copies: the callback may add or remove folders.
    const QStringList paths = pathsByWatch.value(wd);
    const Callback fn = callback;
    for (const QString &path : paths) {
        if (watchByPath.value(path, -1) == wd)
            fn(path, event, name, newName, isDir);
    }
}

// A path leaves watchByPath only while it still maps to wd, so a path already re-added under a new
// descriptor keeps its entry.
void CFolderWatch::Impl::Forget(int wd)
{
    const QStringList paths = pathsByWatch.take(wd);
    for (const QString &path : paths) {
        if (watchByPath.value(path, -1) == wd)
            watchByPath.remove(path);
    }
}

// If inotify_init1 fails, fd stays -1 and every AddFolder returns false. The notifier is also the
// connection's context object, so deleting it first in the destructor disconnects the lambda
// before Impl is destroyed.
CFolderWatch::CFolderWatch() : d(std::make_unique<Impl>())
{
    d->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (d->fd >= 0) {
        d->notifier = new QSocketNotifier(d->fd, QSocketNotifier::Read);
        QObject::connect(d->notifier, &QSocketNotifier::activated, d->notifier, [impl = d.get()] { impl->ReadEvents(); });
    }
}

CFolderWatch::~CFolderWatch()
{
    delete d->notifier;
    if (d->fd >= 0)
        ::close(d->fd);
}

void CFolderWatch::SetCallback(Callback fn)
{
    d->callback = std::move(fn);
}

// A path that is already watched returns true without a new kernel call. Another path to the same
// folder gets the same descriptor and joins its path list.
bool CFolderWatch::AddFolder(const QString &path)
{
    if (d->fd < 0 || path.isEmpty())
        return false;
    if (d->watchByPath.contains(path))
        return true;
    // ENOSPC (the watch limit), EACCES, ENOENT, ENOTDIR: the folder stays unwatched.
    const int wd = ::inotify_add_watch(d->fd, EncodeName(path).constData(), WATCH_MASK);
    if (wd < 0)
        return false;
    d->watchByPath.insert(path, wd);
    d->pathsByWatch[wd].append(path);
    return true;
}

// The kernel watch is dropped only when no other path still uses the descriptor.
void CFolderWatch::RemoveFolder(const QString &path)
{
    const auto it = d->watchByPath.constFind(path);
    if (it == d->watchByPath.constEnd())
        return;
    const int wd = it.value();
    d->watchByPath.erase(it);
    QStringList &paths = d->pathsByWatch[wd];
    paths.removeAll(path);
    if (paths.isEmpty()) {
        d->pathsByWatch.remove(wd);
        ::inotify_rm_watch(d->fd, wd);
    }
}

// Any IN_IGNORED events queued by these removals later find nothing left to forget.
void CFolderWatch::Clear()
{
    for (auto it = d->pathsByWatch.constBegin(); it != d->pathsByWatch.constEnd(); ++it)
        ::inotify_rm_watch(d->fd, it.key());
    d->pathsByWatch.clear();
    d->watchByPath.clear();
}

QStringList CFolderWatch::Folders() const
{
    return d->watchByPath.keys();
}

// ReadEvents runs first, so callbacks may be called from inside this call.
bool CFolderWatch::TakeChanged()
{
    d->ReadEvents();
    const bool changed = d->changed;
    d->changed = false;
    return changed;
}

} // namespace Platform
