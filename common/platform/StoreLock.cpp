// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/StoreLock.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// What QLockFile writes first (pid, program, host), so its stale-lock check reads ours alike.
QByteArray LockContents()
{
    const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    return QByteArray::number(getpid()) + '\n' + program.toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

CStoreLock::CStoreLock(QString path) : m_strPath(std::move(path)) {}

CStoreLock::~CStoreLock()
{
    Unlock();
}

bool CStoreLock::TryLock(int waitMs)
{
    const QByteArray name = QFile::encodeName(m_strPath);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno != EEXIST)
            return false;
        // Held, or left by a writer that died: QLockFile tells the two apart and waits.
        auto lock = std::make_unique<QLockFile>(m_strPath);
        if (!lock->tryLock(waitMs))
            return false;
        m_pWaitedLock = std::move(lock);
        return true;
    }
    // Held for as long as the file is ours: a QLockFile that finds it old or its writer's pid
    // reused removes it only after taking this same flock.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const QByteArray contents = LockContents();
    if (::write(fd, contents.constData(), contents.size()) != contents.size()) {
        ::unlink(name.constData());
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CStoreLock::Unlock()
{
    if (m_fd >= 0) {
        // Removed before the flock goes with the descriptor.
        ::unlink(QFile::encodeName(m_strPath).constData());
        ::close(m_fd);
        m_fd = -1;
    }
    m_pWaitedLock.reset();
}
