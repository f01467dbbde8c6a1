// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/DriveRoots.h"
#include "scanlet/archive/SlFindFiles.h"
#include "scanlet/list/SlRowSort.h"
#include "scanlet/list/SlShellInfo.h"
#include "scanlet/list/SlTypeCache.h"
#include "common/ContentSniffer.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <functional>
#include <memory>
#include <vector>

// The list's rows over one listing, without a stored text per row: row r shows entry
// aOrder[r] of g_fileList; texts are made when a view asks. Kind 3 shows drive items instead.
// An optional placeholder row at the end stands for an item being created in place.
class CSlListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Called when an edited name is committed; true when it was accepted.
    using CommitFn = std::function<bool(int row, const QString &text)>;

    explicit CSlListModel(QObject *parent = nullptr);
    ~CSlListModel() override;

    // Columns of kind; empties the rows.
    void SetKind(int kind);
    int Kind() const { return m_nKind; }
    int ColumnKey(int column) const;
    void Clear();
    // info: one record per entry (made by the worker, so the swap costs nothing here).
    void SetListing(std::shared_ptr<const CSlFindFiles> list, SlRowOrder order, std::vector<ShellInfo> info);
    void SetDrives(const QList<DriveItem> &drives);
    void SetDriveSpace(int index, const QString &total, const QString &free, const QString &cluster);
    // A new order of the same entries; the caller keeps the selection.
    void SetOrder(SlRowOrder order);
    void SetCommit(CommitFn fn) { m_fnCommit = std::move(fn); }
    // Expand Subfolders: the owner appended entries to the end of g_fileList; they become rows
    // in listing order.
    void AppendListingRows();
    // Expand Subfolders: the same entries at the same indexes, copied into a list with more
    // room; the rows stay as they are. The old list is freed off this thread.
    void ReplaceListing(std::shared_ptr<const CSlFindFiles> list);
    // Folder sizes: the Use column's text of an entry (by its index in g_fileList).
    using UseTextFn = std::function<QString(qint64 entryIndex)>;
    void SetUseText(UseTextFn fn) { m_fnUseText = std::move(fn); }
    // Folder sizes: the Size text of a folder (a link to one included) in a listing with sizes.
    void SetFolderSizeText(UseTextFn fn) { m_fnFolderSizeText = std::move(fn); }

    // Null for the placeholder, drive rows and rows out of range.
    const CFindData *EntryAt(int row) const;
    const DriveItem *DriveAt(int row) const;
    // Entry index of a row, -1 when the row shows no entry.
    qint64 EntryIndex(int row) const;
    // entry index -> row, for finding many entries at once.
    std::vector<qint32> RowsOfEntries() const;
    QString FullPath(int row) const;
    // The MIME type name of a row's entry (empty for drive rows and the placeholder).
    QString MimeName(int row) const;
    // The row whose name equals name (an exact match first, else one differing in ASCII case).
    int RowOfName(const QString &name) const;
    int EntryRowCount() const;

    int AddPlaceholder(bool folder);
    void RemovePlaceholder();
    // The text an editor opened on the placeholder starts with: what a refused name kept.
    void SetPlaceholderName(const QString &name) { m_strPlaceholderName = name; }
    int PlaceholderRow() const { return m_bPlaceholder ? EntryRowCount() : -1; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Icons and thumbnails. The image list holds the entries' own images (the loader's
    // results); imageIndex of ShellInfo points into it. It is emptied with every listing. In
    // thumbnail mode every entry shows a 96 x 80 tile: its picture, or its type icon on a tile.
    void SetThumbnailMode(bool on, const QColor &tileColor);
    bool IsThumbnailMode() const { return m_bThumbnails; }
    int AddImage(const QIcon &image);
    int ImageCount() const { return int(m_aImages.size()); }
    // entry shows image from now on.
    void SetEntryImage(qint64 entry, int image);
    // Frees the entry's own image; it shows its generic one again.
    void DropEntryImage(qint64 entry);
    // The row showing entry, -1 when none.
    qint32 RowOfEntry(qint64 entry) const;
    const SlRowOrder &RowOrder() const { return m_aOrder; }

    // The listing shown and the display data parallel to it (entry i belongs to entry i).
    std::shared_ptr<const CSlFindFiles> g_fileList;
    mutable std::vector<ShellInfo> g_shellInfo;

private:
    struct DriveRow {
        DriveItem item;
        QString strTotal;
        QString strFree;
        QString strCluster;
    };

    void ReleaseListing();
    QString EntryText(const CFindData &entry, int key, const ShellInfo &info) const;
    QString DriveText(const DriveRow &row, int key) const;
    // row: the row showing the entry, when the caller knows it.
    const ShellInfo &InfoOf(qint64 entryIndex, int row = -1) const;
    void OnSniffed(const QString &path, qint64 tag, const QString &mimeName);
    QVariant PlaceholderData(int column, int role) const;
    QVariant EntryDecoration(qint64 entryIndex, int row) const;
    int TypeTile(int typeIndex) const;

    int m_nKind = -1;
    SlRowOrder m_aOrder;
    QList<DriveRow> m_aDrives;
    bool m_bPlaceholder = false;
    bool m_bPlaceholderFolder = false;
    QString m_strPlaceholderName;
    CommitFn m_fnCommit;
    UseTextFn m_fnUseText;
    UseTextFn m_fnFolderSizeText;
    mutable CSlTypeCache m_types;
    // Types by content: read off this thread, shown when they arrive.
    std::unique_ptr<CContentSniffer> m_pSniffer;

    // icons and thumbnails
    mutable std::vector<QIcon> m_aImages;
    mutable QHash<int, int> m_typeTiles;   // type record -> its tile in m_aImages
    mutable std::vector<qint32> m_aRowOf;  // entry -> row, made when first needed
    bool m_bThumbnails = false;
    QColor m_tileColor;
};

// The texts of one entry as the columns show them.
QString FormatAttributes(quint32 attributes);
QString FormatFileTime(quint64 fileTime);
