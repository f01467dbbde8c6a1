// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QMimeData;
class QUrl;

// The first of items that is a folder (not a link) equal to target or holding it; empty when
// none. Moving or copying such an item into target would never end.
QString FolderIntoItself(const QStringList &items, const QString &target);

// The n-th name tried (n from 1) for a copy of path beside itself: "note (copy).txt", then
// "note (copy 2).txt"; a folder, or a name that is all extension (".profile"), keeps its
// whole name before the mark.
QString CopyOfName(const QString &path, quint32 n, bool isFolder);

// Local paths of the file URLs in urls: "file:///p", "file://localhost/p" and
// "file://<this host>/p"; percent-encoded bytes that are no UTF-8 keep their bytes. URLs of
// other hosts and other schemes are left out.
QStringList LocalPathsOfUrls(const QList<QUrl> &urls);
QUrl UrlOfPath(const QString &path);

// Clipboard data of a copy of the files: text/uri-list, the GNOME copy marker and the paths
// as plain text; no KDE cut marker, which would make a paste move the files. Owned by the
// caller.
QMimeData *MakeCopyMimeData(const QStringList &paths);
// Drag and clipboard data for paths as other file managers read it: text/uri-list,
// x-special/gnome-copied-files ("copy" or "cut", then the URIs) and
// application/x-kde-cutselection ("1" for cut). The caller owns the result.
QMimeData *MakeFileMimeData(const QStringList &paths, bool cut);
// The local paths data carries and whether they were cut (from either desktop's mark).
QStringList ReadFileMimeData(const QMimeData &data, bool *cut = nullptr);
