// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

// The pane a drop lands on; both follow the one rule below.
enum SlDropPane : int {
    DROP_ON_LIST,
    DROP_ON_TREE,
};

// The drop effect for items dropped onto a folder: Shift moves and wins over Ctrl; Ctrl copies;
// else a move on the same file system and a copy across. Onto the items' own folder a move would
// do nothing, and a drag let go where it started must not make copies: only Ctrl alone copies
// there (as "name (copy)"); a plain or Shift drop does nothing.
Qt::DropAction DropRuleEffect(bool ownFolder, bool sameFileSystem, Qt::KeyboardModifiers modifiers);
