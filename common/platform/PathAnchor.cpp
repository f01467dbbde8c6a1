// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/PathAnchor.h"

#include "common/platform/Errors.h"
#include "common/platform/NameCodec.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

// The size check keeps a lone root: "/a//" becomes "/a", and "///" becomes "/".
QByteArray WithoutTrailingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

namespace {

// An O_PATH handle only serves as the folder for later *at calls; O_DIRECTORY makes anything that
// is not a folder fail.
int OpenPathFolder(int dirFd, const char *name, int extraFlags)
{
    return ::openat(dirFd, name, O_PATH | O_DIRECTORY | O_CLOEXEC | extraFlags);
}

// One component at a time, for kernels without openat2 and paths longer than it takes.
int OpenByComponents(int dirFd, const QByteArray &rel)
{
    // The caller's dirFd is never closed here; each intermediate handle is closed once the next
    // one is open or the walk fails.
    int current = dirFd;
    for (const QByteArray &part : rel.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        int next = -1;
        // ".." fails with ELOOP, so FailFolder reports it like a link in the way.
        if (part == "..") {
            errno = ELOOP; // never climb out of the root
        } else {
            next = OpenPathFolder(current, part.constData(), O_NOFOLLOW);
            struct stat st;
            // With O_PATH a link itself can be opened; it is still not a folder to enter.
            if (next >= 0 && (::fstat(next, &st) != 0 || !S_ISDIR(st.st_mode))) {
                ::close(next);
                next = -1;
                errno = ELOOP;
            }
        }
        // errno is saved because close may overwrite it before it is returned.
        const int err = errno;
        if (current != dirFd)
            ::close(current);
        if (next < 0) {
            errno = err;
            return -1;
        }
        current = next;
    }
    // With no real component (empty, or only "." parts) a duplicate is returned, so the caller
    // owns a handle distinct from dirFd and can close it.
    return current == dirFd ? ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0) : current;
}

int OpenBeneath(int dirFd, const QByteArray &rel)
{
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    // Any link on the way fails with ELOOP, and an escape from dirFd fails with EXDEV.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, dirFd, rel.constData(), &how, sizeof how);
    if (fd >= 0)
        return int(fd);
    // On these errors the component walk is tried instead; any other error stands.
    if (errno == ENOSYS || errno == ENAMETOOLONG || errno == E2BIG || errno == EPERM)
        return OpenByComponents(dirFd, rel);
    return -1;
}

// The folder is what is missing when a component of it is.
bool FailFolder(int err)
{
    if (err == ENOENT || err == ENOTDIR)
        return FailWith(ERROR_PATH_NOT_FOUND);
    // RESOLVE_BENEATH refuses an escape with EXDEV: a link in the way as much as ELOOP is.
    return FailWith(err == EXDEV ? ERROR_CANT_RESOLVE_FILENAME : MapErrno(err));
}

} // namespace

FolderFd::~FolderFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int AtPath::Fd() const
{
    // Unanchored, the name is the path as written, resolved against the working folder.
    return folder ? folder->Fd() : AT_FDCWD;
}

bool PathAnchor::SetRoot(const QString &root)
{
    Clear();
    // Trailing separators are dropped so that the prefix test in RelativeToBase matches paths
    // below the root.
    QByteArray path = WithoutTrailingSlashes(EncodeName(root));
    while (!path.isEmpty()) {
        // Without O_NOFOLLOW, links in the root's own path are followed.
        const int fd = OpenPathFolder(AT_FDCWD, path.constData(), 0);
        if (fd >= 0) {
            m_base = std::make_shared<FolderFd>(fd);
            m_basePath = path;
            return true;
        }
        // Only a missing component moves up to the parent; a missing "/" or any other error fails.
        if (errno != ENOENT || path == "/")
            return Fail(errno, path);
        const qsizetype slash = path.lastIndexOf('/');
        // "/data/new/sub" tries "/data/new", then "/data"; "/x" tries "/"; the relative "abc"
        // becomes empty, and the loop ends with ERROR_PATH_NOT_FOUND.
        path = slash < 0 ? QByteArray() : slash == 0 ? QByteArray("/") : path.left(slash);
    }
    return FailWith(ERROR_PATH_NOT_FOUND);
}

bool PathAnchor::RootIdentity(FileIdentity &identity) const
{
    struct stat st;
    // An unset anchor returns false without setting the last error.
    if (!m_base || ::fstat(m_base->Fd(), &st) != 0)
        return false;
    identity = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
}

void PathAnchor::Clear()
{
    m_base.reset();
    m_basePath.clear();
    m_kept.reset();
    m_keptRel.clear();
}

bool PathAnchor::RelativeToBase(const QByteArray &path, QByteArrayView &rel) const
{
    if (!m_base)
        return false;
    qsizetype start = m_basePath.size();
    // With base "/data", "/data/a/b/" gives "a/b"; with base "/" the separator check is skipped,
    // so "/etc" gives "etc".
    if (!path.startsWith(m_basePath))
        return false;
    if (m_basePath != "/") {
        if (path.size() > start && path.at(start) != '/')
            return false; // "/data2" is not below "/data"
    }
    while (start < path.size() && path.at(start) == '/')
        ++start;
    qsizetype end = path.size();
    while (end > start && path.at(end - 1) == '/')
        --end;
    rel = QByteArrayView(path).sliced(start, end - start);
    return true;
}

bool PathAnchor::OpenFolder(QByteArrayView rel, std::shared_ptr<const FolderFd> &folder)
{
    if (rel.isEmpty()) {
        folder = m_base;
        return true;
    }
    if (m_kept && rel == m_keptRel) {
        folder = m_kept;
        return true;
    }
    int fd;
    // A sub-folder of the kept one, as a walk descends, is one short step from it.
    if (m_kept && rel.size() > m_keptRel.size() && rel.startsWith(m_keptRel) && rel.at(m_keptRel.size()) == '/')
        fd = OpenBeneath(m_kept->Fd(), rel.sliced(m_keptRel.size() + 1).toByteArray());
    else
        fd = OpenBeneath(m_base->Fd(), rel.toByteArray());
    if (fd < 0)
        return FailFolder(errno);
    // Holders of the previously kept handle keep it open through their shared pointers.
    m_kept = std::make_shared<FolderFd>(fd);
    m_keptRel = rel.toByteArray();
    folder = m_kept;
    return true;
}

bool PathAnchor::Resolve(const QByteArray &path, AtPath &at)
{
    QByteArrayView rel;
    // The base itself and paths outside it pass through with no folder, so calls act on the path
    // as written.
    if (!RelativeToBase(path, rel) || rel.isEmpty()) {
        at = {nullptr, path};
        return true;
    }
    // rel "a/b/c" gives folder "a/b" and name "c"; rel "c" gives the base and name "c".
    const qsizetype slash = rel.lastIndexOf('/');
    std::shared_ptr<const FolderFd> folder;
    if (!OpenFolder(slash < 0 ? QByteArrayView() : rel.first(slash), folder))
        return false;
    at = {std::move(folder), rel.sliced(slash + 1).toByteArray()};
    return true;
}

bool PathAnchor::ResolveFolder(const QByteArray &path, AtPath &at)
{
    QByteArrayView rel;
    if (!RelativeToBase(path, rel)) {
        at = {nullptr, path};
        return true;
    }
    std::shared_ptr<const FolderFd> folder;
    if (!OpenFolder(rel, folder))
        return false;
    // The name "." makes *at calls act on the folder handle itself.
    at = {std::move(folder), QByteArrayLiteral(".")};
    return true;
}

void PathAnchor::Forget(const QByteArray &path)
{
    QByteArrayView rel;
    if (!m_kept || !RelativeToBase(path, rel))
        return;
    // Removing the base, the kept folder or any folder above it drops the kept handle; the '/'
    // test keeps "ab" from matching "a".
    if (rel.isEmpty() || m_keptRel == rel || (m_keptRel.startsWith(rel) && m_keptRel.at(rel.size()) == '/')) {
        m_kept.reset();
        m_keptRel.clear();
    }
}

bool ResolveAt(PathAnchor *anchor, const QByteArray &path, AtPath &at)
{
    if (anchor)
        return anchor->Resolve(path, at);
    at = {nullptr, path};
    return true;
}

bool ResolveFolderAt(PathAnchor *anchor, const QByteArray &path, AtPath &at)
{
    if (anchor)
        return anchor->ResolveFolder(path, at);
    at = {nullptr, path};
    return true;
}

bool GetFolderIdentityAt(PathAnchor *anchor, const QString &path, FileIdentity &identity)
{
    AtPath at;
    struct stat status;
    if (!ResolveFolderAt(anchor, EncodeName(path), at))
        return false;
    // With AT_SYMLINK_NOFOLLOW a link at the last component is reported as a link, not a folder,
    // and fails with ENOTDIR below.
    if (::fstatat(at.Fd(), at.name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return FailAt(errno, at);
    if (!S_ISDIR(status.st_mode))
        return Fail(ENOTDIR);
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    return true;
}

bool FailAt(int err, const AtPath &at)
{
    // An anchored name is relative to an open folder, so the path is left out of the error.
    return at.IsAnchored() ? Fail(err) : Fail(err, at.name);
}

} // namespace Platform
