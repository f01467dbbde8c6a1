// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/DriveRoots.h"

#include <QString>

// What the folder tree asks of the frame that holds it: the frame owns the current folder, the
// status bar and the list view, so the tree does not depend on them directly.
class ITreeHost
{
public:
    virtual ~ITreeHost() = default;
    // A file-system folder became the tree's selection.
    virtual void SetCurrentFolder(const QString &path) = 0;
    virtual void ShowStatus(const QString &text) = 0;
    // A message box with the error icon (a path that cannot be located).
    virtual void ShowError(const QString &text) = 0;
    // The path combo's text is emptied (a root that is no folder is selected).
    virtual void ClearPathCombo() = 0;
    // Tab and Shift+Tab in the tree.
    virtual void FocusListView() = 0;
    virtual void FocusPathCombo() = 0;

    // Forwarded to the list view.
    virtual void ListFolder(const QString &path, bool byPath) = 0; // ShowFolder(path, byPath)
    virtual void ListDrives(DriveRoot root) = 0;                   // the kind-3 listing of a root
    virtual void ClearList() = 0;                                  // SetListKind(LK_FILES)
    virtual void SetListSelectName(const QString &name) = 0;       // entry to select next listing
    // The tree read path again or changed it; the list decides whether its folder is affected.
    virtual void FolderChanged(const QString &path) = 0;
    virtual void UpdateListStatus() = 0;
    // Extract Here of the archive file behind a tree item; the list runs it as its own.
    virtual void ExtractArchive(const QString &archive) { Q_UNUSED(archive) }
};
