// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// What the list view asks of the window that holds it (the browser's main frame). Kept as an
// interface so the list library does not depend on the shell, and tests can record the calls.
class IListHost
{
public:
    virtual ~IListHost() = default;
    // Locate and select path in the tree; the tree's selection then lists it.
    virtual void NavigateTo(const QString &path) = 0;
    // The folder part of the title (none: keep the last one), with the mask appended when asked.
    virtual void SetTitle(const std::optional<QString> &folder, bool withMask) = 0;
    virtual void ShowStatus(const QString &text) = 0;
    // The second status pane: the free space of the shown folder's file system, or empty.
    virtual void ShowFreeSpace(const QString &text) = 0;
    // Tab in the list: focus the path combo; clearText empties it first (ToggleMask without a mask).
    virtual void FocusPathCombo(bool clearText) = 0;
    // Shift+Tab in the list.
    virtual void FocusTree() = 0;
    // Something the command states depend on changed (kind, mode, busy, selection, mask).
    virtual void UpdateCommands() = 0;

    // File operations: a finished operation changed the shown folder. True when the host
    // refreshes its tree and so lists the folder again; false (the default) lets the list do it.
    virtual bool RefreshAfterFileOp() { return false; }
};
