// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Text, path and size helpers shared by both programs. A local path uses '/', a remote one '/'
// as well; '\' and '/' are both accepted wherever a path or mask is parsed.

// Appends the separator unless EndsWithSlash(text); an empty text becomes a lone separator.
void AddSlash(QString &text, bool remote);
bool EndsWithSlash(const QString &text);
// folder + separator + name (a remote name's '\' become '/'); the folder unchanged when the name
// is null or the folder empty.
QString JoinPath(bool remote, const QString &folder, const QString &name = QString());
void ToForwardSlashes(QString &text);
void ToBackslashes(QString &text);
bool RemoveTrailingSlash(QString &text);
// The root of a mounted file system ("/" or a mount point) plays the part of a drive root.
bool IsDriveRoot(const QString &text);
// Cuts the last component; a path directly below "/" keeps "/". False when nothing was cut.
bool RemoveFileSpec(QString &path);

enum SplitPart : unsigned {
    SPLIT_DRIVE = 1,
    SPLIT_FOLDER = 2,
    SPLIT_BASE = 4,
    SPLIT_EXT = 8,
};
// Concatenation of the requested parts (drive is always empty here); presence gets the bit of
// every part that is non-empty.
QString SplitPathParts(const QString &path, unsigned parts, unsigned *presence = nullptr);
void MakeLower(QString &text);

// 0 for a match, -1 for none.
int WildMatch(const QString &text, const QString &pattern, bool separatorRule);
int PathMatch(const QString &name, const QString &mask, bool separatorRule, int mode);
int ClassifyMask(const QString &mask);
// Next blank-separated token from text starting at cursor (advanced past the delimiter); double
// quotes group blanks. Empty at the end of the text.
QString NextToken(const QString &text, qsizetype &cursor);

QString FormatNumber(quint64 value);
// Code 0: the current thread's last error. Never empty.
QString GetErrorText(quint32 code = 0);
void TrimTrailingSpace(QString &text);
bool GetDiskSpace(const QString &root, quint64 *totalClusters, quint64 *freeClusters, quint32 *clusterSize);
QString FormatClusterSize(quint64 clusters, quint32 clusterSize);
bool GetDiskSpaceText(const QString &root, QString *totalText, QString *freeText, quint32 *clusterSize);
// path without its last component: "/" for "/a", path itself when it has no separator.
QString ParentFolder(const QString &path);
// Whether path is folder itself or lies below it, by whole components with names compared
// exactly (on Linux /a/B is not /a/b, and /a/b holds nothing of /a/bc); false for no folder.
bool IsAtOrBelow(const QString &path, const QString &folder);
// The root of the mounted file system that holds path: path's nearest mount point.
QString MountPointOf(QString path);
// file:// URI of a local path; the name's bytes are percent-encoded, so names that are not
// valid UTF-8 keep their bytes.
QByteArray FileUri(const QString &path);
