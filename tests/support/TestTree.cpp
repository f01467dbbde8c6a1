// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestTree.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Gives the bytes the POSIX calls below take for a path, in the encoding QFile uses for file
// names.
QByteArray Encoded(const QString &path) { return QFile::encodeName(path); }

// Makes every missing folder above path, so a line such as "a/b/c=x" needs no "a/" or "a/b/" line
// before it.
void MakeParents(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
}
} // namespace

TestTree::TestTree() = default;

TestTree::TestTree(const QStringList &description)
{
    // A failed check inside a helper returns only from that helper, so the remaining lines are
    // still applied.
    for (const QString &line : description)
        Add(line);
}

TestTree::~TestTree()
{
    if (!m_dir.isValid())
        return;
    ::nftw(QFile::encodeName(m_dir.path()).constData(),
           [](const char *path, const struct stat *, int type, FTW *) {
               // FTW_DP marks a folder whose contents are done; files, links and fifos are
               // unlinked, and a nonzero result ends the walk.
               return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
           },
           16, FTW_DEPTH | FTW_PHYS);
}

QString TestTree::Path(const QString &rel) const
{
    return rel.isEmpty() ? m_dir.path() : m_dir.path() + u'/' + rel;
}

void TestTree::Add(const QString &line)
{
    if (line.endsWith(u'/'))
        return MakeDir(line.chopped(1));
    if (line.endsWith(u'|'))
        return MakeFifo(line.chopped(1));
    // The order of checks matters: "l->x=y" is a link to "x=y" and "n=a#b" a file holding "a#b"; a
    // marker at position 0 does not split, so "=x" becomes an empty file named "=x".
    if (qsizetype arrow = line.indexOf(QLatin1String("->")); arrow > 0)
        return MakeLink(line.left(arrow), line.mid(arrow + 2));
    if (qsizetype eq = line.indexOf(u'='); eq > 0)
        return MakeFile(line.left(eq), line.mid(eq + 1).toUtf8());
    if (qsizetype hash = line.indexOf(u'#'); hash > 0)
        return MakeFileOfSize(line.left(hash), line.mid(hash + 1).toLongLong());
    MakeFile(line, {});
}

void TestTree::MakeDir(const QString &rel)
{
    QVERIFY2(QDir().mkpath(Path(rel)), qPrintable(rel));
}

void TestTree::MakeFile(const QString &rel, const QByteArray &content)
{
    MakeParents(Path(rel));
    QFile file(Path(rel));
    // Truncate replaces an existing file's content, and comparing the written count catches a
    // short write.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(rel));
    QCOMPARE(file.write(content), content.size());
}

void TestTree::MakeFileOfSize(const QString &rel, qint64 size)
{
    MakeFile(rel, Pattern(size));
}

void TestTree::MakeLink(const QString &rel, const QString &target)
{
    MakeParents(Path(rel));
    // The target is stored as given, so a relative target resolves from the link's own folder.
    QVERIFY2(::symlink(Encoded(target).constData(), Encoded(Path(rel)).constData()) == 0, qPrintable(rel));
}

void TestTree::MakeFifo(const QString &rel)
{
    MakeParents(Path(rel));
    QVERIFY2(::mkfifo(Encoded(Path(rel)).constData(), 0644) == 0, qPrintable(rel));
}

void TestTree::SetMode(const QString &rel, unsigned mode)
{
    // chmod follows links, so on a link this changes its target.
    QVERIFY(::chmod(Encoded(Path(rel)).constData(), mode) == 0);
}

void TestTree::SetTimes(const QString &rel, qint64 seconds, long nanoseconds)
{
    timespec times[2] = {{time_t(seconds), nanoseconds}, {time_t(seconds), nanoseconds}};
    // AT_SYMLINK_NOFOLLOW sets a link's own times, not its target's.
    QVERIFY(::utimensat(AT_FDCWD, Encoded(Path(rel)).constData(), times, AT_SYMLINK_NOFOLLOW) == 0);
}

bool TestTree::Exists(const QString &rel) const
{
    struct stat st;
    return ::lstat(Encoded(Path(rel)).constData(), &st) == 0;
}

bool TestTree::IsLink(const QString &rel) const
{
    struct stat st;
    return ::lstat(Encoded(Path(rel)).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QByteArray TestTree::Read(const QString &rel) const
{
    QFile file(Path(rel));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned TestTree::Mode(const QString &rel) const
{
    struct stat st;
    // Also 0 when lstat fails; the mask drops the file type and keeps permission, setuid, setgid
    // and sticky bits.
    return ::lstat(Encoded(Path(rel)).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

qint64 TestTree::MTimeNs(const QString &rel) const
{
    struct stat st;
    if (::lstat(Encoded(Path(rel)).constData(), &st) != 0)
        return -1;
    // For example 5 s and 7 ns give 5000000007; -1 means lstat failed.
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

QStringList TestTree::List(const QString &rel) const
{
    QStringList names;
    if (DIR *dir = ::opendir(Encoded(Path(rel)).constData())) {
        while (dirent *entry = ::readdir(dir)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name != u"." && name != u"..")
                names << name;
        }
        ::closedir(dir);
    }
    // A missing folder gives an empty list; sorting removes readdir's arbitrary order.
    names.sort();
    return names;
}

QByteArray TestTree::Pattern(qint64 size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char('a' + (i * 7 + i / 251) % 26);
    return data;
}
