// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileIdentity.h"

#include "common/platform/NameCodec.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace Platform {

bool GetFileIdentity(const QString &path, FileIdentity &identity)
{
    struct stat status;
    if (::stat(EncodeName(path).constData(), &status) != 0)
        return false;
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    return true;
}

bool IsAtOrBelowFolder(const QString &path, const FileIdentity &folder)
{
    // A path that does not exist (yet) is resolved through its nearest existing ancestor.
    char resolved[PATH_MAX];
    QByteArray existing = EncodeName(path);
    while (!::realpath(existing.constData(), resolved)) {
        const qsizetype slash = existing.lastIndexOf('/');
        if (slash <= 0)
            return false;
        existing.truncate(slash);
    }
    QByteArray chain(resolved);
    for (;;) {
        struct stat status;
        if (::stat(chain.isEmpty() ? "/" : chain.constData(), &status) == 0 && quint64(status.st_dev) == folder.device
            && quint64(status.st_ino) == folder.inode)
            return true;
        if (chain.isEmpty() || chain == "/")
            return false;
        chain.truncate(chain.lastIndexOf('/'));
    }
}

bool IsNonRegularFile(const QString &path)
{
    // stat never opens the file, so a fifo cannot block here.
    struct stat status;
    return ::stat(EncodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

} // namespace Platform
