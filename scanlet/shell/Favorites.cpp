// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/Favorites.h"

using namespace Qt::StringLiterals;

void AddFavorite(QStringList &favorites, const QString &text)
{
    if (text.isEmpty())
        return;
    favorites.removeOne(text);
    favorites.append(text);
}

QString FavoriteMenuText(int index, const QString &path)
{
    // A literal '&' in a path must not become a mnemonic.
    QString escaped = path;
    escaped.replace(u'&', u"&&"_s);
    if (index < 9)
        return u"&%1 "_s.arg(index + 1) + escaped;
    if (index == 9)
        return u"&0 "_s + escaped;
    return u"  "_s + escaped;
}
