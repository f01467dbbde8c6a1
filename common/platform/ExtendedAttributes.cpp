// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ExtendedAttributes.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace Platform {

int CopyExtendedAttributes(int fromFd, int toFd)
{
    // Most files have none: one call, and nothing allocated.
    char first[256];
    // The names come back as one buffer of NUL-terminated strings; 256 bytes on the stack covers
    // the common case.
    ssize_t length = ::flistxattr(fromFd, first, sizeof first);
    // A length of 0 means no attributes; ENOTSUP means the file system keeps none, which is also a
    // success with nothing to copy.
    if (length == 0 || (length < 0 && errno == ENOTSUP))
        return 0;
    QByteArray names;
    if (length > 0) {
        names = QByteArray(first, length);
    } else {
        // The stack buffer was too small or the call failed: the list is read again into a heap
        // buffer grown fourfold on each ERANGE, and any other error is returned.
        names.resize(4096);
        while ((length = ::flistxattr(fromFd, names.data(), size_t(names.size()))) < 0 && errno == ERANGE)
            names.resize(names.size() * 4);
        if (length < 0)
            return errno;
    }
    int firstError = 0;
    QByteArray value(4096, Qt::Uninitialized);
    // Each step moves past the current name and its terminating NUL to the next name.
    for (const char *name = names.constData(); name < names.constData() + length; name += std::strlen(name) + 1) {
        if (std::strcmp(name, "security.selinux") == 0)
            continue;
        ssize_t size;
        // One value buffer serves every name and only grows, fourfold on each ERANGE.
        while ((size = ::fgetxattr(fromFd, name, value.data(), size_t(value.size()))) < 0 && errno == ERANGE)
            value.resize(value.size() * 4);
        // Only the first errno is kept; later names are still read and set.
        if ((size < 0 || ::fsetxattr(toFd, name, value.constData(), size_t(size), 0) != 0) && firstError == 0)
            firstError = errno;
    }
    return firstError;
}

} // namespace Platform
