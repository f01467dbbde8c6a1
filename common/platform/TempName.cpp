// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/TempName.h"

#include "common/platform/NameCodec.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {
// Must match the ".~tmp" literal written by Candidate, or IsStaleTempName would not recognise
// those names.
constexpr QStringView TEMP_PREFIX = u".~tmp";

// A short name, so a temporary beside a 255-byte name still fits.
QByteArray Candidate(const QByteArray &target)
{
    static const QByteArray pid = QByteArray::number(::getpid());
    const qsizetype slash = target.lastIndexOf('/');
    // The folder part keeps its slash, so the name is relative to dirFd like target: "a/b" gives
    // "a/.~tmp<pid>.<random>".
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    // A 64-bit value in base 36 takes at most 13 digits, the limit IsBase36 checks.
    return folder + ".~tmp" + pid + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// Without CAP_DAC_READ_SEARCH an unnamed file is linked through its /proc entry.
bool CanLinkUnnamed()
{
    static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
    return procFds;
}

bool IsBase36(QStringView text)
{
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return false;
    }
    // An empty suffix is rejected.
    return !text.isEmpty() && text.size() <= 13;
}
} // namespace

int CreateTempBeside(int dirFd, const QByteArray &target, QByteArray &tempName)
{
    // Only EEXIST retries with a new name. Any other error returns -1 at once with its errno, and
    // after 100 collisions errno is still EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = Candidate(target);
        // O_EXCL with O_NOFOLLOW never opens an existing file and never follows a link left at
        // that name.
        const int fd = ::openat(dirFd, tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int CreateUnnamedBeside(int dirFd, const QByteArray &target)
{
    if (!CanLinkUnnamed()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const qsizetype slash = target.lastIndexOf('/');
    // No slash gives ".", "/x" gives "/" and "a/b" gives "a".
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    return ::openat(dirFd, folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

int LinkUnnamed(int fd, int dirFd, const QByteArray &target)
{
    // Linking the descriptor itself through AT_EMPTY_PATH needs CAP_DAC_READ_SEARCH; without it
    // the call fails and the /proc path below is tried.
    if (::linkat(fd, "", dirFd, target.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    // Other errors, EEXIST among them, are returned without the fallback.
    if (errno != ENOENT && errno != EPERM)
        return errno;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    // AT_SYMLINK_FOLLOW resolves the /proc entry to the open file itself rather than linking the
    // entry.
    return ::linkat(AT_FDCWD, self.constData(), dirFd, target.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

QByteArray MakeTempLink(const QByteArray &text, int dirFd, const QByteArray &target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = Candidate(target);
        if (::symlinkat(text.constData(), dirFd, candidate.constData()) == 0)
            return candidate;
        if (errno != EEXIST)
            return {};
    }
    // Here 100 names were all taken, and errno is still EEXIST.
    return {};
}

bool IsStaleTempName(QStringView name)
{
    if (!name.startsWith(TEMP_PREFIX))
        return false;
    // For example ".~tmp4321.k3x9" leaves rest "4321.k3x9", with dot at 4, pid digits "4321" and
    // suffix "k3x9".
    const QStringView rest = name.sliced(TEMP_PREFIX.size());
    const qsizetype dot = rest.indexOf(u'.');
    if (dot <= 0 || !IsBase36(rest.sliced(dot + 1)))
        return false;
    const QStringView digits = rest.first(dot);
    // Nine digits keep the value under 10^9, inside pid_t. QChar::isDigit also accepts non-ASCII
    // digits, hence the < 128 test.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return false;
    qint64 pid = 0;
    for (QChar c : digits)
        pid = pid * 10 + (c.unicode() - u'0');
    // Pid 0 is refused; kill with pid 0 would address the whole process group.
    if (pid <= 0)
        return false;
    // Still alive (or of another user): not ours to take away.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

int RemoveStaleTemporaries(const QString &folder, PathAnchor *anchor)
{
    AtPath at;
    // An unreachable folder simply counts as nothing removed.
    if (!ResolveFolderAt(anchor, EncodeName(folder), at))
        return 0;
    // O_NOFOLLOW keeps a link standing in the folder's place from being followed.
    const int fd = ::openat(at.Fd(), at.name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const qsizetype length = qsizetype(std::strlen(entry->d_name));
        struct stat st;
        // The stat does not follow links, so only regular files and links themselves qualify and a
        // folder with a matching name is left alone.
        if (!IsStaleTempName(DecodeName(entry->d_name, length))
            || ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0
            || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            continue;
        // An entry that cannot be removed is skipped and not counted.
        if (::unlinkat(fd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace Platform
