// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/platform/Subfolders.h"
#include "scanlet/list/DriveRoots.h"

#include <QString>
#include <memory>
#include <vector>

// One item of the folder tree. Owned by its parent (the roots by the model); touched only on
// the user-interface thread. Workers refer to a node by its id, which is never reused.
struct CSlTreeNode
{
    enum Kind { KIND_ROOT, KIND_DRIVE, KIND_FOLDER };

    Kind nKind = KIND_FOLDER;
    DriveRoot nRoot = DriveRoot::Computer; // the root this node lies under
    quint64 nId = 0;
    QString strName;                       // the label
    QString strPath;                       // the folder; empty for the two roots
    CSlTreeNode *pParent = nullptr;
    std::vector<std::unique_ptr<CSlTreeNode>> aChildren;
    bool bHasChildren = true;  // the expand button
    bool bEnumerated = false;  // children were read and are kept up to date
    bool bEnumerating = false; // a worker reads them now
    bool bLink = false;        // reached through a symbolic link to a folder
    bool bRemovable = false;
    bool bNetwork = false;
    bool bArchive = false;     // an archive file standing as a folder (its path is listed by path)
    QString strIcon;           // a drive item's own theme icon (the user's folders); empty: none
    int nRow = 0;              // position among the siblings, kept by the model

    int Row() const { return nRow; }
    bool IsFolder() const { return nKind != KIND_ROOT; }
    // True when this node is other or one of its ancestors.
    bool Contains(const CSlTreeNode *other) const;
    CSlTreeNode *FindChild(const QString &name) const;
    // The path of a child named name.
    QString ChildPath(const QString &name) const;
};

// The children of folder made from records (sorted by the caller), on any thread: names, paths
// and rows are set; ids, parent and root are given when the model takes them in.
std::vector<std::unique_ptr<CSlTreeNode>> MakeFolderNodes(const QString &folder,
                                                          const std::vector<Platform::SubfolderRecord> &records);

// path is a folder or a link to one.
bool IsFolderOnDisk(const QString &path);
