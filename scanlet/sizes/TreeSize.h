// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>
#include <vector>

class CFindFiles;
class CTreeSize;

// Data bytes in kilobytes, rounded up: what the Size column shows for a folder.
inline quint64 DataKBOf(quint64 data) { return (data + 1023) / 1024; }
// The use percentage of a folder that could not be read: its size is not known.
constexpr qint32 USE_UNREADABLE = -2;
// "%u%%" of data bytes over allocated bytes; empty when nothing is allocated.
QString UseTextOf(quint64 allocated, quint64 data);

// One folder of the folder-size tree. The sums cover the folder and everything below it.
struct CTreeNode {
    std::unique_ptr<CTreeSize> pChildren; // none until the first subfolder; owned
    QString strName;            // the folder's own name; for a top-level node its mount point
    quint64 nAllocated = 0;     // st_blocks * 512 of the files
    quint64 nData = 0;          // the files' sizes
    bool bUnreadable = false;   // the folder could not be read: its own sums are not known

    // Data bytes in kilobytes, rounded up: what the Size column shows for a folder.
    quint64 DataKB() const { return DataKBOf(nData); }
    // "%u%%" of data bytes over allocated bytes; empty when nothing is allocated.
    QString UseText() const;
};

// What a listing shows of its folders' sizes, one value per entry of the listing (files
// included, so an entry's index finds its values). A folder's kilobytes live here, not in its
// entry: the entry's size field keeps the bytes the listing read. Made by the listing worker,
// read-only once handed over.
struct CFolderSizeRows {
    std::vector<quint64> aFolderKB;   // a folder's data kilobytes; 0 for files, links, folders not in the tree
    std::vector<QString> aUseTexts;   // "%u%%" of a folder; empty where there is none
    std::vector<qint32> aUsePercents; // -1 where there is none, USE_UNREADABLE for an unreadable folder
    quint64 nTotalKB = 0;             // all folders' kilobytes together

    // entry has values here (the rows belong to a listing of at least that many entries).
    bool Has(qint64 entry) const { return entry >= 0 && size_t(entry) < aFolderKB.size(); }
};

// The sums of one folder's subfolders, copied off the tree so that a listing worker can read
// them while the tree changes on the user-interface thread. Sorted by name as the tree is.
struct CTreeLevelSums {
    struct Item {
        QString strName;
        quint64 nAllocated = 0;
        quint64 nData = 0;
        bool bUnreadable = false;
    };
    std::vector<Item> aItems;

    // The item called name, or none.
    const Item *Find(QStringView name) const;
    // Any thread. What a listing of the folder these sums belong to shows of its folders: each
    // folder's data kilobytes (a link to a folder and a folder not in the tree get 0), use text
    // and percentage (empty and -1 for files and links, USE_UNREADABLE for a folder that could
    // not be read). The listing itself is left as it is.
    CFolderSizeRows RowsOf(const CFindFiles &list) const;
};

// The nodes of one level. The children of a finished node are sorted by name (exact, by code
// unit) so a path is found by one binary search per component. The top level (one node per
// computed file system) is kept in the order the drives were computed.
class CTreeSize
{
public:
    CTreeSize() = default;
    CTreeSize(CTreeSize &&) = default;
    CTreeSize &operator=(CTreeSize &&) = default;
    virtual ~CTreeSize();

    std::vector<CTreeNode> m_aNodes;

    // The node of path: the top-level node whose mount point is the longest leading part of
    // path, then one child per further component. None when a component is not in the tree.
    // Paths compare exactly (Linux names are case-sensitive).
    const CTreeNode *FindNode(const QString &path) const;
    CTreeNode *FindNode(const QString &path);
    // Puts node in place of the top-level node of the same mount point (or appends it). The
    // replaced node is returned, so the caller may free a large tree off its thread.
    std::unique_ptr<CTreeNode> ReplaceDrive(CTreeNode &&node);
    // After a Delete in folder: folder and every folder above it in the tree lose the freed
    // amounts (never below zero).
    void SubtractDeleted(const QString &folder, quint64 allocBytes, quint64 dataBytes);
    // The sums of folder's subfolders, for a listing worker; none when folder is not in the tree.
    std::shared_ptr<const CTreeLevelSums> CopyLevel(const QString &folder) const;
    // Sorts the nodes of this level by name (children of a finished node).
    void SortByName();
    // The child called name of this (sorted) level, or none.
    CTreeNode *FindChild(QStringView name);

private:
    // The top-level node whose mount point covers the most of path; covered is its length.
    CTreeNode *DriveOf(QStringView path, qsizetype &covered);
};
