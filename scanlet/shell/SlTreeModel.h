// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/platform/Subfolders.h"
#include "scanlet/shell/SlTreeNode.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <functional>

// The folder tree's items: two roots, their drive items, and folders read lazily below them.
// Every structural change is one begin/end pair, so thousands of children insert at once.
class CSlTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit CSlTreeModel(QObject *parent = nullptr);
    ~CSlTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    CSlTreeNode *NodeOf(const QModelIndex &index) const;
    QModelIndex IndexOf(const CSlTreeNode *node) const;
    // Null when the node was removed meanwhile.
    CSlTreeNode *NodeById(quint64 id) const;
    CSlTreeNode *Root(DriveRoot root) const;

    // Called for every node of a subtree just before it is deleted.
    void SetDropHandler(std::function<void(CSlTreeNode *)> fn) { m_fnDropped = std::move(fn); }
    // Folder operations: folder items become editable; true when the new name was taken.
    void SetRenameHandler(std::function<bool(CSlTreeNode *, const QString &)> fn) { m_fnRename = std::move(fn); }
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Makes the drive items of root match items: gone ones removed, new ones appended, kept
    // ones (same path) left as they are.
    void SetDrives(DriveRoot root, const QList<DriveItem> &items);
    // The theme icons of drive items by path; the others keep the drive icons.
    void SetDriveIcons(DriveRoot root, const QHash<QString, QString> &icons);
    // Replaces the children of a folder by nodes made with MakeFolderNodes (sorted by NameLess),
    // which the model takes over.
    void SetFolderChildren(CSlTreeNode *node, std::vector<std::unique_ptr<CSlTreeNode>> children);
    // The same for the folders only: its archive items stay, after the new folders.
    void ReplaceFolders(CSlTreeNode *node, std::vector<std::unique_ptr<CSlTreeNode>> folders);
    // Deletes the children; the node counts as never read.
    void DiscardChildren(CSlTreeNode *node);
    // A new subfolder in its sorted place; the existing one when the name is taken.
    CSlTreeNode *InsertFolder(CSlTreeNode *parent, const Platform::SubfolderRecord &record);
    void RemoveNode(CSlTreeNode *node);
    // Archives: an archive file of parent as its child, after the folders in name order; the
    // existing child when the name is taken.
    CSlTreeNode *InsertArchive(CSlTreeNode *parent, const QString &name);
    void SetHasChildren(CSlTreeNode *node, bool has);

    static bool NameLess(const QString &a, const QString &b);

private:
    std::unique_ptr<CSlTreeNode> NewNode(CSlTreeNode *parent, CSlTreeNode::Kind kind);
    std::unique_ptr<CSlTreeNode> NewFolder(CSlTreeNode *parent, const Platform::SubfolderRecord &record);
    // Gives a node made elsewhere its id and parent, and makes it known by id.
    void Adopt(CSlTreeNode *parent, CSlTreeNode &node);
    void Drop(CSlTreeNode *node);
    // Puts folders made by MakeFolderNodes in front of node's children.
    void PutFolders(CSlTreeNode *node, std::vector<std::unique_ptr<CSlTreeNode>> folders);
    // Frees dropped nodes; many of them on a worker, so the user-interface thread does not wait.
    static void Free(std::vector<std::unique_ptr<CSlTreeNode>> nodes);
    QIcon IconOf(const CSlTreeNode *node) const;

    std::vector<std::unique_ptr<CSlTreeNode>> m_aRoots;
    QHash<quint64, CSlTreeNode *> m_nodesById;
    quint64 m_nNextId = 1;
    std::function<void(CSlTreeNode *)> m_fnDropped;
    std::function<bool(CSlTreeNode *, const QString &)> m_fnRename;
    QIcon m_iconFolder;
    QIcon m_iconFolderLink; // a symbolic link to a folder
};
