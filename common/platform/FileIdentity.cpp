// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileIdentity.h"

#include "common/platform/NameCodec.h"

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

bool IsNonRegularFile(const QString &path)
{
    // stat never opens the file, so a fifo cannot block here.
    struct stat status;
    return ::stat(EncodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

} // namespace Platform
