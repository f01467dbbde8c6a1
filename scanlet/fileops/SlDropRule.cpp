// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlDropRule.h"

// On the items' own folder Shift overrides Ctrl, so Ctrl+Shift gives IgnoreAction and only Ctrl
// alone copies; the move and copy rules below never apply there.
Qt::DropAction DropRuleEffect(bool ownFolder, bool sameFileSystem, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (ownFolder)
        return ctrl && !shift ? Qt::CopyAction : Qt::IgnoreAction;
    if (shift)
        return Qt::MoveAction;
    if (ctrl)
        return Qt::CopyAction;
    return sameFileSystem ? Qt::MoveAction : Qt::CopyAction;
}
