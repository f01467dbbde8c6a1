// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

// The pane a drop lands on. Both follow one rule; only a plain drop onto the items' own folder
// still differs between them.
enum SlDropPane : int {
    DROP_ON_LIST,
    DROP_ON_TREE,
};

// The drop effect for items dropped onto a folder: Shift moves and wins over Ctrl; Ctrl copies;
// else a move on the same file system and a copy across. Onto the items' own folder a move would
// do nothing: Shift is refused, Ctrl copies (numbered names), and a plain drop copies on the list
// and does nothing on the tree.
Qt::DropAction DropRuleEffect(SlDropPane pane, bool ownFolder, bool sameFileSystem,
                              Qt::KeyboardModifiers modifiers);
