// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/LinkCreate.h"

#include "common/platform/Errors.h"
#include "common/platform/NameCodec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

// symlinkat stores text as given, without resolving it, and fails if an entry already exists. On
// failure, FailAt's result is returned.
bool CreateSymbolicLink(const QString &path, const QByteArray &text, PathAnchor *anchor)
{
    AtPath at;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return false;
    return ::symlinkat(text.constData(), at.Fd(), at.name.constData()) == 0 || FailAt(errno, at);
}

// With flags 0, linkat does not follow existing: if it is a symbolic link, the new name refers to
// that link itself. A failure is reported against the new path.
bool CreateHardLink(const QString &existing, const QString &path, PathAnchor *anchor)
{
    // Two lookups through one anchor: the first result is kept by its own folder handle.
    AtPath from;
    if (!ResolveAt(anchor, EncodeName(existing), from))
        return false;
    AtPath to;
    if (!ResolveAt(anchor, EncodeName(path), to))
        return false;
    return ::linkat(from.Fd(), from.name.constData(), to.Fd(), to.name.constData(), 0) == 0
        || FailAt(errno, to);
}

// AT_SYMLINK_NOFOLLOW makes a link to a folder yield false. A lookup that fails returns FailAt's
// result.
bool IsRealFolder(const QString &path, PathAnchor *anchor)
{
    AtPath at;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return false;
    struct stat st = {};
    if (::fstatat(at.Fd(), at.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return FailAt(errno, at);
    return S_ISDIR(st.st_mode);
}

} // namespace Platform
