// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/TempName.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {
// A short name, so a temporary beside a 255-byte name still fits.
QByteArray Candidate(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    return folder + ".~tmp" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}
} // namespace

int CreateTempBeside(const QByteArray &target, QByteArray &tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = Candidate(target);
        const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

QByteArray MakeTempLink(const QByteArray &text, const QByteArray &target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = Candidate(target);
        if (::symlink(text.constData(), candidate.constData()) == 0)
            return candidate;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace Platform
