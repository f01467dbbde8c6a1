// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/BrowsePath.h"

#include "scanlet/list/DriveRoots.h"

#include <QDir>
#include <QFile>
#include <QUrl>

QString LocalPathFromUri(const QString &text)
{
    // Text that does not start with "file:", in any case, comes back unchanged, so plain paths
    // pass straight through.
    if (!text.startsWith(u"file:", Qt::CaseInsensitive))
        return text;
    const QUrl url(text);
    if (!url.isValid() || (!url.host().isEmpty() && url.host() != u"localhost"))
        return text;
    // Decoded as bytes, so a name that is not UTF-8 keeps its file-name encoding.
    return QFile::decodeName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString CleanBrowsePath(const QString &text, const QString &base)
{
    if (IsTrashUri(text))
        return TRASH_URI;
    QString path = LocalPathFromUri(text.trimmed());
    if (path.isEmpty())
        return {};
    // Only "~" and "~/…" are expanded; "~name" counts as a relative path.
    if (path == u'~' || path.startsWith(u"~/"))
        path = QDir::homePath() + path.mid(1);
    else if (!path.startsWith(u'/'))
        path = (base.isEmpty() ? QDir::homePath() : base) + u'/' + path;
    return QDir::cleanPath(path);
}

PathAndMask SplitPathAndMask(const QString &text)
{
    // Without a slash, slash is -1, so name becomes the whole text.
    const qsizetype slash = text.lastIndexOf(u'/');
    const QString name = text.mid(slash + 1);
    if (name.contains(u'.')) {
        QString folder = text.left(slash + 1);
        if (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        return {folder, name};
    }
    if (slash < 0)
        return {{}, text};
    return {text, {}};
}
