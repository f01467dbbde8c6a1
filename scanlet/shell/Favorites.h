// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Command ids of the Favorites menu; entry i opens with FAV_FIRST + i, without an upper limit.
constexpr int ID_FAV_ADD = 33000;
constexpr int ID_FAV_ORGANIZE = 33001;
constexpr int ID_FAV_FIRST = 33002;

// Adds text at the end; an equal entry already there moves rather than repeats. Paths compare
// exactly, as everywhere in the browser: /Data and /data are two folders here.
void AddFavorite(QStringList &favorites, const QString &text);

// The menu text of entry index: mnemonics 1 to 9 and 0 for the first ten.
QString FavoriteMenuText(int index, const QString &path);
