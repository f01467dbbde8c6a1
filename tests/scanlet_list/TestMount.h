// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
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
