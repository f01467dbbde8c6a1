// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real folder tree in a private temporary folder, built from a compact description and
// inspected with plain POSIX calls (independent of the code under test).
//
// Description lines: "dir/" makes a folder; "name=text" a file with that content;
// "name#1234" a file of that many bytes (a repeating pattern); "name->target" a symbolic link;
// "name|" a fifo. Parents are made as needed.
class TestTree
{
public:
    TestTree();
    explicit TestTree(const QStringList &description);
    ~TestTree(); // removes the tree byte-wise, so names that are not UTF-8 go too

    bool IsValid() const { return m_dir.isValid(); }
    QString Root() const { return m_dir.path(); }
    // Root + "/" + rel (Root() when rel is empty).
    QString Path(const QString &rel = {}) const;

    void Add(const QString &line);
    void MakeDir(const QString &rel);
    void MakeFile(const QString &rel, const QByteArray &content);
    void MakeFileOfSize(const QString &rel, qint64 size);
    void MakeLink(const QString &rel, const QString &target);
    void MakeFifo(const QString &rel);
    void SetMode(const QString &rel, unsigned mode);
    // Sets access and write time to seconds since the Unix epoch (plus nanoseconds).
    void SetTimes(const QString &rel, qint64 seconds, long nanoseconds = 0);

    bool Exists(const QString &rel) const; // lstat succeeds
    bool IsLink(const QString &rel) const;
    QByteArray Read(const QString &rel) const;
    unsigned Mode(const QString &rel) const; // st_mode & 07777
    qint64 MTimeNs(const QString &rel) const; // write time in ns since the epoch
    // Names in rel (sorted, without "." and "..").
    QStringList List(const QString &rel = {}) const;

    static QByteArray Pattern(qint64 size);

private:
    QTemporaryDir m_dir;
};
