// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The icon of a symbolic link: its target's icon with the theme's link emblem (a drawn arrow
// where the theme has none) in the lower left corner, so a link to a folder does not pass for
// the folder. Made at the sizes the list, the tree and the tiles draw.
QIcon WithLinkEmblem(const QIcon &icon);
