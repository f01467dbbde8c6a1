// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/sizes/TreeSize.h"

#include "common/FindFiles.h"

#include <QList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Length of the part of path that mount covers, or -1 when mount is no leading folder of it.
qsizetype CoveredLength(QStringView path, QStringView mount)
{
    // An empty mount covers nothing. A bare prefix match would also let "/mnt" match "/mnt2", so
    // the check below also requires a component boundary.
    if (mount.isEmpty() || !path.startsWith(mount))
        return -1;
    // Covered when the path is the mount itself, or the mount ends in a slash (so "/" covers
    // "/home"), or the path goes on with a slash. For example, "/mnt" covers "/mnt/a" with length
    // 4 but does not cover "/mnt2".
    if (path.size() == mount.size() || mount.endsWith(u'/') || path[mount.size()] == u'/')
        return mount.size();
    return -1;
}

} // namespace

QString UseTextOf(quint64 allocated, quint64 data)
{
    // Nothing allocated gives empty text instead of a division by zero.
    if (allocated == 0)
        return {};
    // Truncated integer percentage: 3000 data bytes over 4096 allocated gives "73%". It can exceed
    // 100 when data is larger than allocated.
    return QString::number(data * 100 / allocated) + u'%';
}

QString CTreeNode::UseText() const
{
    return UseTextOf(nAllocated, nData);
}

const CTreeLevelSums::Item *CTreeLevelSums::Find(QStringView name) const
{
    // A binary search that relies on aItems being in exact code-unit order, as copied from a
    // sorted tree level. The equality test rejects the next larger name.
    const auto it = std::lower_bound(aItems.begin(), aItems.end(), name,
                                     [](const Item &item, QStringView key) { return QStringView(item.strName) < key; });
    return it != aItems.end() && it->strName == name ? &*it : nullptr;
}

CFolderSizeRows CTreeLevelSums::RowsOf(const CFindFiles &list) const
{
    CFolderSizeRows rows;
    const size_t count = size_t(list.GetCount());
    // Every entry gets a value so that indexes match the listing. Files keep 0, empty text and -1.
    rows.aFolderKB.assign(count, 0);
    rows.aUseTexts.assign(count, QString());
    rows.aUsePercents.assign(count, -1);
    for (size_t i = 0; i < count; ++i) {
        const CFindData &entry = list.GetAt(qsizetype(i));
        // Links to folders also keep the defaults, even when a folder of that name has sums.
        if (!entry.IsDirectory() || entry.IsLink())
            continue;
        const Item *item = Find(entry.GetNameView());
        if (!item)
            continue;
        rows.aFolderKB[i] = DataKBOf(item->nData);
        rows.nTotalKB += rows.aFolderKB[i];
        // The unreadable mark stays only when nothing is allocated. Otherwise the percentage set
        // below takes its place.
        if (item->bUnreadable)
            rows.aUsePercents[i] = USE_UNREADABLE;
        if (item->nAllocated == 0)
            continue;
        rows.aUseTexts[i] = UseTextOf(item->nAllocated, item->nData);
        // Clamped so that an extreme data-to-allocation ratio still fits in qint32.
        rows.aUsePercents[i] = qint32(std::min<quint64>(item->nData * 100 / item->nAllocated, INT32_MAX));
    }
    return rows;
}

std::shared_ptr<const CTreeLevelSums> CTreeSize::CopyLevel(const QString &folder) const
{
    const CTreeNode *node = FindNode(folder);
    if (!node)
        return nullptr;
    // Only names and sums are copied, so the snapshot holds no pointer into the tree.
    auto sums = std::make_shared<CTreeLevelSums>();
    if (node->pChildren) {
        sums->aItems.reserve(node->pChildren->m_aNodes.size());
        for (const CTreeNode &child : node->pChildren->m_aNodes)
            sums->aItems.push_back({child.strName, child.nAllocated, child.nData, child.bUnreadable});
    }
    return sums;
}

CTreeSize::~CTreeSize() = default;

CTreeNode *CTreeSize::FindChild(QStringView name)
{
    const auto it = std::lower_bound(m_aNodes.begin(), m_aNodes.end(), name,
                                     [](const CTreeNode &node, QStringView key) { return QStringView(node.strName) < key; });
    return it != m_aNodes.end() && it->strName == name ? &*it : nullptr;
}

void CTreeSize::SortByName()
{
    std::sort(m_aNodes.begin(), m_aNodes.end(),
              [](const CTreeNode &a, const CTreeNode &b) { return a.strName < b.strName; });
}

CTreeNode *CTreeSize::DriveOf(QStringView path, qsizetype &covered)
{
    CTreeNode *drive = nullptr;
    covered = -1;
    for (CTreeNode &node : m_aNodes) {
        const qsizetype length = CoveredLength(path, node.strName);
        // Strictly greater keeps the longest mount: for "/home/a", "/" covers 1 and "/home" covers
        // 5, so "/home" wins. On equal lengths the first node wins.
        if (length > covered) {
            covered = length;
            drive = &node;
        }
    }
    return drive;
}

CTreeNode *CTreeSize::FindNode(const QString &path)
{
    qsizetype covered = -1;
    CTreeNode *node = DriveOf(path, covered);
    if (!node)
        return nullptr;
    // Empty components are skipped, so doubled or trailing slashes don't matter. Each component
    // needs its level sorted for FindChild.
    for (QStringView part : QStringView(path).sliced(covered).split(u'/', Qt::SkipEmptyParts)) {
        if (!node->pChildren)
            return nullptr;
        node = node->pChildren->FindChild(part);
        if (!node)
            return nullptr;
    }
    return node;
}

const CTreeNode *CTreeSize::FindNode(const QString &path) const
{
    return const_cast<CTreeSize *>(this)->FindNode(path);
}

std::unique_ptr<CTreeNode> CTreeSize::ReplaceDrive(CTreeNode &&node)
{
    // The top level is unsorted, in computation order, so it is searched linearly.
    for (CTreeNode &old : m_aNodes) {
        if (old.strName == node.strName) {
            // The old tree moves to the heap for the caller to free; the new node takes its slot.
            auto replaced = std::make_unique<CTreeNode>(std::move(old));
            old = std::move(node);
            return replaced;
        }
    }
    m_aNodes.push_back(std::move(node));
    return nullptr;
}

void CTreeSize::SubtractDeleted(const QString &folder, quint64 allocBytes, quint64 dataBytes)
{
    qsizetype covered = -1;
    if (!DriveOf(folder, covered))
        return;
    // The folder and each one above it, up to the drive's own node; folders made after the
    // sizes were computed are not in the tree and are passed over.
    QStringView path = folder;
    for (;;) {
        if (CTreeNode *node = FindNode(path.toString())) {
            // std::min keeps the unsigned sums from wrapping below zero.
            node->nAllocated -= std::min(node->nAllocated, allocBytes);
            node->nData -= std::min(node->nData, dataBytes);
        }
        // Trailing slashes are dropped, but never into the mount's own length.
        while (path.size() > covered && path.endsWith(u'/'))
            path.chop(1);
        // The drive's own node has been updated, so the walk ends.
        if (path.size() <= covered)
            break;
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash < 0)
            break;
        // Cuts at the last slash but never below the mount. With mount "/home" (covered 5),
        // "/home/a/b" becomes "/home/a", then "/home". With mount "/", "/a" becomes "/".
        path.truncate(std::max(slash, covered));
    }
}
