// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/SlTreeModel.h"

#include "common/FindData.h"
#include "common/WorkerMailbox.h"
#include "common/platform/FileSystem.h"
#include "scanlet/list/SlLinkEmblem.h"

#include <QFileIconProvider>
#include <QMimeDatabase>
#include <algorithm>

using namespace Qt::StringLiterals;
using Platform::SubfolderRecord;

namespace {
// Rewrites nRow only from position from onward, so callers pass the first row that moved. For
// example, after an insert at row 3 of 10, rows 3 to 10 are rewritten.
void Renumber(std::vector<std::unique_ptr<CSlTreeNode>> &nodes, size_t from = 0)
{
    for (size_t i = from; i < nodes.size(); ++i)
        nodes[i]->nRow = int(i);
}
// A folder node of the folder whose paths begin with prefix, without id or parent yet.
std::unique_ptr<CSlTreeNode> MakeFolderNode(const QString &prefix, const SubfolderRecord &record)
{
    auto node = std::make_unique<CSlTreeNode>();
    node->strName = record.strName;
    node->strPath = prefix + record.strName;
    node->bLink = record.bLink;
    node->bHasChildren = record.bMayHaveSubfolders;
    return node;
}
QString ChildPrefix(const QString &folder)
{
    // Keeps exactly one separator before a child name: "/" stays "/", and "/home" becomes
    // "/home/".
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
// A label on one line: control characters (a newline in a name) show as U+FFFD. The name
// itself stays exact; only what is drawn changes.
QString DisplayName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown) {
        // Covers the characters 0x00 to 0x1F and 0x7F; every other character is drawn as it is.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QChar::ReplacementCharacter;
    }
    return shown;
}
} // namespace

bool CSlTreeNode::Contains(const CSlTreeNode *other) const
{
    // Walks up from other through pParent, so a node contains itself and a null other gives false.
    for (; other; other = other->pParent) {
        if (other == this)
            return true;
    }
    return false;
}

CSlTreeNode *CSlTreeNode::FindChild(const QString &name) const
{
    // A linear scan with exact, case-sensitive comparison; if names repeat, the first match wins.
    for (const auto &child : aChildren) {
        if (child->strName == name)
            return child.get();
    }
    return nullptr;
}

QString CSlTreeNode::ChildPath(const QString &name) const
{
    return strPath.endsWith(u'/') ? strPath + name : strPath + u'/' + name;
}

std::vector<std::unique_ptr<CSlTreeNode>> MakeFolderNodes(const QString &folder,
                                                          const std::vector<SubfolderRecord> &records)
{
    // Touches no model state, so it can run on the enumerator's thread; ids stay 0 until Adopt.
    const QString prefix = ChildPrefix(folder);
    std::vector<std::unique_ptr<CSlTreeNode>> nodes;
    nodes.reserve(records.size());
    for (const SubfolderRecord &record : records)
        nodes.push_back(MakeFolderNode(prefix, record));
    Renumber(nodes);
    return nodes;
}

bool IsFolderOnDisk(const QString &path)
{
    Platform::FindRecord record;
    // A failed lookup counts as not a folder; otherwise the directory attribute decides.
    return Platform::GetFileInfo(path, record) && (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

CSlTreeModel::CSlTreeModel(QObject *parent) : QAbstractItemModel(parent)
{
    // The theme's folder icon, or Qt's built-in one when the theme has none. It is made once
    // because IconOf returns it for every plain folder.
    m_iconFolder = QIcon::fromTheme(u"folder"_s, QFileIconProvider().icon(QFileIconProvider::Folder));
    m_iconFolderLink = WithLinkEmblem(m_iconFolder);
    // This order fixes the rows: Computer is row 0 and Network row 1, which Root relies on.
    for (DriveRoot root : {DriveRoot::Computer, DriveRoot::Network}) {
        auto node = NewNode(nullptr, CSlTreeNode::KIND_ROOT);
        node->nRoot = root;
        node->strName = DriveRootName(root);
        // Marked as read because their children come from SetDrives, not from a listing.
        node->bEnumerated = true;
        m_aRoots.push_back(std::move(node));
    }
    Renumber(m_aRoots);
}

CSlTreeModel::~CSlTreeModel() = default;

bool CSlTreeModel::NameLess(const QString &a, const QString &b)
{
    return CompareNamesNatural(a, b) < 0;
}

std::unique_ptr<CSlTreeNode> CSlTreeModel::NewNode(CSlTreeNode *parent, CSlTreeNode::Kind kind)
{
    auto node = std::make_unique<CSlTreeNode>();
    node->nKind = kind;
    // The id is given and the node registered before the caller fills it in. The pointer in
    // m_nodesById stays valid because the node only ever moves as a unique_ptr.
    Adopt(parent, *node);
    return node;
}

std::unique_ptr<CSlTreeNode> CSlTreeModel::NewFolder(CSlTreeNode *parent, const SubfolderRecord &record)
{
    auto node = MakeFolderNode(ChildPrefix(parent->strPath), record);
    Adopt(parent, *node);
    return node;
}

void CSlTreeModel::Adopt(CSlTreeNode *parent, CSlTreeNode &node)
{
    node.pParent = parent;
    // Ids only increase, so an id a worker kept for a removed node finds nothing in NodeById
    // rather than a different node.
    node.nId = m_nNextId++;
    if (parent) {
        // Root and network flag come from the parent, overriding whatever a node made off-thread
        // carried.
        node.nRoot = parent->nRoot;
        node.bNetwork = parent->bNetwork;
    }
    m_nodesById.insert(node.nId, &node);
}

void CSlTreeModel::Drop(CSlTreeNode *node)
{
    // Depth first: the children are reported and unregistered before their parent. Nothing is
    // freed here; the caller still owns the unique_ptrs.
    for (const auto &child : node->aChildren)
        Drop(child.get());
    if (m_fnDropped)
        m_fnDropped(node);
    m_nodesById.remove(node->nId);
}

QModelIndex CSlTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    // Top-level rows are the roots; a valid parent index carries its node as the internal pointer.
    const auto &list = parent.isValid() ? NodeOf(parent)->aChildren : m_aRoots;
    if (size_t(row) >= list.size())
        return {};
    // The internal pointer is the node itself, so it is only valid while the node is in the tree.
    // This is why every removal is wrapped in begin/end calls.
    return createIndex(row, 0, list[size_t(row)].get());
}

QModelIndex CSlTreeModel::parent(const QModelIndex &child) const
{
    const CSlTreeNode *node = NodeOf(child);
    // A root's pParent is null, which gives the invisible top index.
    return node ? IndexOf(node->pParent) : QModelIndex();
}

int CSlTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return int(parent.isValid() ? NodeOf(parent)->aChildren.size() : m_aRoots.size());
}

int CSlTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool CSlTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return true;
    const CSlTreeNode *node = NodeOf(parent);
    // An unread folder shows the expand button on the listing's hint alone, so it can be expanded
    // and then read. Once read, only real children count.
    return !node->aChildren.empty() || (node->bHasChildren && !node->bEnumerated);
}

QVariant CSlTreeModel::data(const QModelIndex &index, int role) const
{
    const CSlTreeNode *node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Only the displayed text masks control characters; the edit role and the tooltip keep the
        // exact name and path.
        return DisplayName(node->strName);
    case Qt::ToolTipRole:
        return node->strPath;
    case Qt::EditRole: // folder operations: the name as it is on disk
        return node->strName;
    case Qt::DecorationRole:
        return IconOf(node);
    }
    return {};
}

QIcon CSlTreeModel::IconOf(const CSlTreeNode *node) const
{
    QFileIconProvider provider;
    switch (node->nKind) {
    case CSlTreeNode::KIND_ROOT:
        return node->nRoot == DriveRoot::Computer
            ? QIcon::fromTheme(u"computer"_s, provider.icon(QFileIconProvider::Computer))
            : QIcon::fromTheme(u"network-workgroup"_s, provider.icon(QFileIconProvider::Network));
    case CSlTreeNode::KIND_DRIVE:
        // A drive's own icon from SetDriveIcons comes first, with the folder icon when the theme
        // lacks it.
        if (!node->strIcon.isEmpty())
            return QIcon::fromTheme(node->strIcon, provider.icon(QFileIconProvider::Folder));
        if (node->bNetwork)
            return QIcon::fromTheme(u"folder-remote"_s, provider.icon(QFileIconProvider::Network));
        return QIcon::fromTheme(node->bRemovable ? u"drive-removable-media"_s : u"drive-harddisk"_s,
                                provider.icon(QFileIconProvider::Drive));
    case CSlTreeNode::KIND_FOLDER:
        break;
    }
    if (node->bArchive) { // archives: the icon of their type
        // Matched by extension only, so the file is never opened. The fallbacks go from the type's
        // icon to its generic icon to a plain file icon.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(node->strName, QMimeDatabase::MatchExtension);
        return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), provider.icon(QFileIconProvider::File)));
    }
    return node->bLink ? m_iconFolderLink : m_iconFolder;
}

CSlTreeNode *CSlTreeModel::NodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<CSlTreeNode *>(index.internalPointer()) : nullptr;
}

QModelIndex CSlTreeModel::IndexOf(const CSlTreeNode *node) const
{
    // The row comes from the cached nRow, so it is right only if every change renumbered the
    // siblings.
    return node ? createIndex(node->Row(), 0, const_cast<CSlTreeNode *>(node)) : QModelIndex();
}

CSlTreeNode *CSlTreeModel::NodeById(quint64 id) const
{
    return m_nodesById.value(id, nullptr);
}

CSlTreeNode *CSlTreeModel::Root(DriveRoot root) const
{
    // Row 0 or 1, following the constructor's order.
    return m_aRoots[root == DriveRoot::Computer ? 0 : 1].get();
}

void CSlTreeModel::SetDrives(DriveRoot root, const QList<DriveItem> &items)
{
    CSlTreeNode *parent = Root(root);
    // Goes backwards, so a removal does not shift the rows still to be visited.
    for (size_t i = parent->aChildren.size(); i-- > 0;) {
        CSlTreeNode *node = parent->aChildren[i].get();
        // Drives are matched by path alone: a kept drive whose name or flags changed keeps its old
        // node and values.
        const bool kept = std::any_of(items.begin(), items.end(),
                                      [node](const DriveItem &item) { return item.strPath == node->strPath; });
        if (!kept)
            RemoveNode(node);
    }
    // New drives are built first and then inserted together, so views get a single insert for all
    // of them.
    std::vector<std::unique_ptr<CSlTreeNode>> added;
    for (const DriveItem &item : items) {
        const bool known = std::any_of(parent->aChildren.begin(), parent->aChildren.end(),
                                       [&item](const auto &node) { return node->strPath == item.strPath; });
        if (known)
            continue;
        auto node = NewNode(parent, CSlTreeNode::KIND_DRIVE);
        node->strName = item.strName;
        node->strPath = item.strPath;
        node->bRemovable = item.bRemovable;
        node->bNetwork = item.bNetwork;
        node->bHasChildren = item.strPath != TRASH_URI; // the Trash lists its items, not folders
        added.push_back(std::move(node));
    }
    if (added.empty())
        return;
    // New drives are appended after the kept ones. For example, with 3 kept and 2 new, rows 3 to 4
    // are inserted.
    const int first = int(parent->aChildren.size());
    beginInsertRows(IndexOf(parent), first, first + int(added.size()) - 1);
    for (auto &node : added)
        parent->aChildren.push_back(std::move(node));
    Renumber(parent->aChildren, size_t(first));
    endInsertRows();
}

void CSlTreeModel::SetDriveIcons(DriveRoot root, const QHash<QString, QString> &icons)
{
    for (const auto &node : Root(root)->aChildren) {
        const QString icon = icons.value(node->strPath);
        // A drive missing from icons gets an empty name, which clears an earlier icon; only
        // changed drives emit dataChanged.
        if (icon == node->strIcon)
            continue;
        node->strIcon = icon;
        const QModelIndex index = IndexOf(node.get());
        Q_EMIT dataChanged(index, index, {Qt::DecorationRole});
    }
}

void CSlTreeModel::SetFolderChildren(CSlTreeNode *node, std::vector<std::unique_ptr<CSlTreeNode>> children)
{
    // The old children are removed, unregistered and announced before the new ones arrive.
    DiscardChildren(node);
    node->bEnumerated = true;
    if (children.empty()) {
        // An empty listing also clears the expand button, through SetHasChildren's layout change.
        SetHasChildren(node, false);
        return;
    }
    // Set directly, with no layout signal, because rows are inserted right after.
    node->bHasChildren = true;
    PutFolders(node, std::move(children));
}

void CSlTreeModel::ReplaceFolders(CSlTreeNode *node, std::vector<std::unique_ptr<CSlTreeNode>> folders)
{
    auto &children = node->aChildren;
    // Folders always come before archive items, so the first archive gives the number of folder
    // rows. For example, [a, b, x.zip] gives oldFolders 2.
    const auto archives = std::find_if(children.begin(), children.end(), [](const auto &child) { return child->bArchive; });
    const int oldFolders = int(archives - children.begin());
    if (oldFolders > 0) {
        beginRemoveRows(IndexOf(node), 0, oldFolders - 1);
        // Unregistered while the nodes are still owned by children, so the drop handler sees them
        // intact.
        for (auto it = children.begin(); it != archives; ++it)
            Drop(it->get());
        // The folder nodes are moved out before erase, so they can be freed after endRemoveRows,
        // possibly on a worker. Erase then removes the emptied slots.
        std::vector<std::unique_ptr<CSlTreeNode>> doomed(std::make_move_iterator(children.begin()),
                                                         std::make_move_iterator(archives));
        children.erase(children.begin(), children.begin() + oldFolders);
        // The archives now start at row 0.
        Renumber(children);
        endRemoveRows();
        Free(std::move(doomed));
    }
    node->bEnumerated = true;
    if (!folders.empty()) {
        if (!node->bHasChildren)
            SetHasChildren(node, true);
        PutFolders(node, std::move(folders));
    } else if (children.empty()) {
        SetHasChildren(node, false);
    }
}

void CSlTreeModel::PutFolders(CSlTreeNode *node, std::vector<std::unique_ptr<CSlTreeNode>> folders)
{
    // Reserved once, so thousands of inserts do not keep rehashing.
    m_nodesById.reserve(m_nodesById.size() + qsizetype(folders.size()));
    // Adopted before beginInsertRows, so ids and parents are set when views first see the rows.
    for (const auto &child : folders)
        Adopt(node, *child);
    // Callers pass a non-empty list. The new rows are 0 to n-1, ahead of any archive items.
    beginInsertRows(IndexOf(node), 0, int(folders.size()) - 1);
    node->aChildren.insert(node->aChildren.begin(), std::make_move_iterator(folders.begin()),
                           std::make_move_iterator(folders.end()));
    Renumber(node->aChildren);
    endInsertRows();
}

void CSlTreeModel::DiscardChildren(CSlTreeNode *node)
{
    // Cleared even with no children, so the next expansion reads the folder again.
    node->bEnumerated = false;
    if (node->aChildren.empty())
        return;
    beginRemoveRows(IndexOf(node), 0, int(node->aChildren.size()) - 1);
    for (const auto &child : node->aChildren)
        Drop(child.get());
    // Free takes the vector by value; clear() then gives the moved-from member a defined empty
    // state before endRemoveRows.
    Free(std::move(node->aChildren));
    node->aChildren.clear();
    endRemoveRows();
}

void CSlTreeModel::Free(std::vector<std::unique_ptr<CSlTreeNode>> nodes)
{
    // Freeing a few thousand nodes takes longer than starting a thread.
    constexpr size_t FREE_HERE_MAX = 2000;
    // Up to 2000 nodes are destroyed when the parameter goes out of scope on return. For example,
    // 5000 nodes are moved into a shared vector whose last reference is dropped on a new thread.
    if (nodes.size() <= FREE_HERE_MAX)
        return;
    auto doomed = std::make_shared<std::vector<std::unique_ptr<CSlTreeNode>>>(std::move(nodes));
    StartWorkerThread(u"sl-tree-free"_s, [doomed]() mutable { doomed.reset(); });
}

CSlTreeNode *CSlTreeModel::InsertFolder(CSlTreeNode *parent, const SubfolderRecord &record)
{
    // A duplicate name returns the existing node and inserts nothing.
    if (CSlTreeNode *existing = parent->FindChild(record.strName))
        return existing;
    auto &children = parent->aChildren;
    // Folders come before archive items.
    const auto folders = std::find_if(children.begin(), children.end(), [](const auto &node) { return node->bArchive; });
    // A binary search among the folders only, which stay sorted by NameLess. For example, "b"
    // inserted into [a, c, x.zip] lands at row 1.
    const auto at = std::lower_bound(children.begin(), folders, record.strName,
                                     [](const auto &node, const QString &name) { return NameLess(node->strName, name); });
    const int row = int(at - children.begin());
    beginInsertRows(IndexOf(parent), row, row);
    // NewFolder adopts the node under parent before it enters children.
    CSlTreeNode *node = children.insert(at, NewFolder(parent, record))->get();
    Renumber(children, size_t(row));
    endInsertRows();
    if (!parent->bHasChildren)
        SetHasChildren(parent, true);
    return node;
}

// Archives.
CSlTreeNode *CSlTreeModel::InsertArchive(CSlTreeNode *parent, const QString &name)
{
    if (CSlTreeNode *existing = parent->FindChild(name))
        return existing;
    auto &children = parent->aChildren;
    // An archive goes after every folder, in name order among the archives: the first archive
    // whose name sorts after name marks the place, else the end. For example, "b.zip" into [a,
    // m.zip] goes to row 1.
    const auto at = std::find_if(children.begin(), children.end(), [&name](const auto &node) {
        return node->bArchive && NameLess(name, node->strName);
    });
    const int row = int(at - children.begin());
    auto node = NewNode(parent, CSlTreeNode::KIND_FOLDER);
    node->strName = name;
    node->strPath = parent->ChildPath(name);
    node->bArchive = true;
    node->bHasChildren = false;
    node->bEnumerated = true; // nothing to read: its entries are the list's
    node->bNetwork = parent->bNetwork;
    beginInsertRows(IndexOf(parent), row, row);
    CSlTreeNode *inserted = children.insert(at, std::move(node))->get();
    Renumber(children, size_t(row));
    endInsertRows();
    if (!parent->bHasChildren)
        SetHasChildren(parent, true);
    return inserted;
}

void CSlTreeModel::RemoveNode(CSlTreeNode *node)
{
    CSlTreeNode *parent = node->pParent;
    if (!parent)
        return; // the roots stay
    const int row = node->Row();
    beginRemoveRows(IndexOf(parent), row, row);
    // Dropped before erase, so the handler sees the subtree still attached; erase then destroys
    // it.
    Drop(node);
    parent->aChildren.erase(parent->aChildren.begin() + row);
    Renumber(parent->aChildren, size_t(row));
    endRemoveRows();
    // Roots keep their expand button even when they have no children.
    if (parent->aChildren.empty() && parent->nKind != CSlTreeNode::KIND_ROOT)
        SetHasChildren(parent, false);
}

void CSlTreeModel::SetHasChildren(CSlTreeNode *node, bool has)
{
    // Does nothing when the value is unchanged, which avoids a needless layout change.
    if (node->bHasChildren == has)
        return;
    node->bHasChildren = has;
    // Views keep the expand button from their last layout; only a layout change asks again.
    const QModelIndex index = IndexOf(node);
    // The parent's index is passed because the changed row lies under it.
    Q_EMIT layoutAboutToBeChanged({index.parent()});
    Q_EMIT layoutChanged({index.parent()});
}

// Folder operations: renaming folder items in place.
Qt::ItemFlags CSlTreeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    const CSlTreeNode *node = NodeOf(index);
    // Every item except a root can be dragged.
    if (node && node->nKind != CSlTreeNode::KIND_ROOT)
        flags |= Qt::ItemIsDragEnabled;
    // Folders and archive items are both KIND_FOLDER; they become editable only once a rename
    // handler is set.
    if (node && node->nKind == CSlTreeNode::KIND_FOLDER && m_fnRename)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CSlTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    CSlTreeNode *node = NodeOf(index);
    if (role != Qt::EditRole || !node || !m_fnRename)
        return false;
    // The handler does the rename and decides the result; the model changes no text itself here.
    return m_fnRename(node, value.toString());
}
