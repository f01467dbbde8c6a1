// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <sys/stat.h>
#include <utility>

// A mount made for one test and undone when it goes (lazily, so a test that failed midway
// leaves nothing mounted). Mounting needs root: Mounted() tells whether it worked here.
class TestMount
{
public:
    // mount -t tmpfs -o size=<size> tmpfs <at>
    static TestMount Tmpfs(const QString &at, const QString &size)
    {
        return TestMount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                          QStringLiteral("size=") + size, QStringLiteral("tmpfs"), at},
                         at);
    }
    // mount --bind <from> <at>
    static TestMount Bind(const QString &from, const QString &at)
    {
        return TestMount({QStringLiteral("--bind"), from, at}, at);
    }

    TestMount(TestMount &&other) noexcept : m_at(std::exchange(other.m_at, {})) {}
    TestMount &operator=(TestMount &&) = delete;
    ~TestMount()
    {
        if (!m_at.isEmpty())
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_at});
    }
    bool Mounted() const { return !m_at.isEmpty(); }

private:
    TestMount(const QStringList &arguments, const QString &at)
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"), arguments);
        if (mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0)
            m_at = at;
    }

    QString m_at;
};

// A file system that stops answering, as a dead network share does, mounted at a folder while
// it lives: reading its file "stuck" and listing its folder "hang" never return. Ending it
// (Unstall, or going) ends every call that hangs in it. Needs FUSE and root: Mounted() tells.
class StallMount
{
public:
    explicit StallMount(const QString &at) : m_strAt(at)
    {
#ifdef STALLFS_BINARY
        m_process.start(QString::fromUtf8(STALLFS_BINARY), {at, QStringLiteral("-f")});
        m_bMounted = m_process.waitForStarted(5000)
            && QTest::qWaitFor([&] { return DeviceOf(at) != DeviceOf(at + QStringLiteral("/..")); }, 10000);
#endif
    }
    ~StallMount() { Unstall(); }
    bool Mounted() const { return m_bMounted; }
    // The calls hanging in it fail from now on.
    void Unstall()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        if (m_bUnmounted)
            return;
        m_bUnmounted = true;
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_strAt});
    }

private:
    static dev_t DeviceOf(const QString &path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : 0;
    }

    QString m_strAt;
    QProcess m_process;
    bool m_bMounted = false;
    bool m_bUnmounted = false;
};
