// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/BrowsePath.h"

#include <QDir>

QString CleanBrowsePath(const QString &text, const QString &base)
{
    QString path = text.trimmed();
    if (path.isEmpty())
        return {};
    if (path == u'~' || path.startsWith(u"~/"))
        path = QDir::homePath() + path.mid(1);
    else if (!path.startsWith(u'/'))
        path = (base.isEmpty() ? QDir::homePath() : base) + u'/' + path;
    return QDir::cleanPath(path);
}

PathAndMask SplitPathAndMask(const QString &text)
{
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
