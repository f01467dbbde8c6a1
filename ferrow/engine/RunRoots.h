// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Why the roots of a run are refused.
enum RootFault : int {
    ROOTS_OK = 0,
    ROOTS_NO_SOURCE, // the source is empty or not an absolute path
    ROOTS_NO_TARGET, // the operation needs a target, and it is empty or not an absolute path
    ROOTS_SAME,      // source and target are one folder, however written
};

// Every operation but Delete and Find works on a target.
bool OperationHasTarget(int opMode);

// The check every run passes before anything is listed. src and dst are already expanded;
// dst is ignored for operations without a target. Paths compare as Linux does: by the folder
// they name (device and inode), case-sensitive, a target that does not exist yet by the folder
// it will be.
RootFault CheckRunRoots(int opMode, const QString &src, const QString &dst);

// Message 40101 or 40102 for fault through the installed prompt handler (nothing for ROOTS_OK).
void ShowRootFault(RootFault fault);

// CheckRunRoots, with its message when refused; true when the run may go on.
bool AcceptRunRoots(int opMode, const QString &src, const QString &dst);

// Both paths are absolute and name the same folder, or would once their missing parts exist.
bool IsSameFolder(const QString &first, const QString &second);
