// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/fileops/SlTrash.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Points the home folder and the data folder into a temporary folder on the file system of
// the tests' fixtures, so a Delete moves them into a private trash ($XDG_DATA_HOME/Trash) and
// never into the user's. GLib reads both once, at its first use in the process: make this in
// initTestCase, before anything asks GIO (CTest runs each test class in a process of its own).
class PrivateTrash
{
public:
    PrivateTrash()
        : m_oldHome(qgetenv("HOME"))
        , m_oldData(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    }
    ~PrivateTrash()
    {
        qputenv("HOME", m_oldHome);
        if (m_oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldData);
    }
    PrivateTrash(const PrivateTrash &) = delete;
    PrivateTrash &operator=(const PrivateTrash &) = delete;

    // False when GLib had read its folders before (another test class ran first in this
    // process): a Delete would then reach the real trash.
    bool IsActive() const { return m_home.isValid() && HomeTrashFolder() == Folder(); }
    QString Folder() const { return m_home.filePath(QStringLiteral("data/Trash")); }
    // The names in files/ and info/, sorted.
    QStringList Contents() const
    {
        const auto filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        QStringList names = QDir(Folder() + QStringLiteral("/files")).entryList(filter);
        names += QDir(Folder() + QStringLiteral("/info")).entryList(filter);
        names.sort();
        return names;
    }
    void Empty() const { QDir(Folder()).removeRecursively(); }

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QByteArray m_oldData;
};
