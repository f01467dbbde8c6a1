// SPDX-License-Identifier: GPL-3.0-or-later
// The list model's own images: icons and thumbnails found by the loader.
#include "scanlet/list/SlListModel.h"

#include "scanlet/thumbs/SlThumbMaker.h"

#include <QPainter>

void CSlListModel::SetThumbnailMode(bool on, const QColor &tileColor)
{
    // Returning early when neither the mode nor the colour changes avoids a model reset, which
    // would make every view drop and re-ask all its data.
    if (on == m_bThumbnails && tileColor == m_tileColor)
        return;
    beginResetModel();
    m_bThumbnails = on;
    m_tileColor = tileColor;
    // Type tiles are painted in the tile colour, so forgetting them makes TypeTile paint new ones;
    // the reset makes the views ask for decorations again.
    m_typeTiles.clear();
    endResetModel();
}

int CSlListModel::AddImage(const QIcon &image)
{
    m_aImages.push_back(image);
    // The returned index is the image's position, so the third image added gets 2.
    return int(m_aImages.size()) - 1;
}

void CSlListModel::SetEntryImage(qint64 entry, int image)
{
    if (!g_fileList || entry < 0 || size_t(entry) >= g_shellInfo.size())
        return;
    g_shellInfo[size_t(entry)].imageIndex = image;
    const qint32 row = RowOfEntry(entry);
    if (row >= 0) {
        const QModelIndex index = this->index(row, 0);
        Q_EMIT dataChanged(index, index, {Qt::DecorationRole});
    }
}

void CSlListModel::DropEntryImage(qint64 entry)
{
    if (!g_fileList || entry < 0 || size_t(entry) >= g_shellInfo.size())
        return;
    qint32 &image = g_shellInfo[size_t(entry)].imageIndex;
    if (image >= 0 && size_t(image) < m_aImages.size())
        m_aImages[size_t(image)] = QIcon();
    image = -1;
    const qint32 row = RowOfEntry(entry);
    if (row >= 0) {
        const QModelIndex index = this->index(row, 0);
        Q_EMIT dataChanged(index, index, {Qt::DecorationRole});
    }
}

qint32 CSlListModel::RowOfEntry(qint64 entry) const
{
    // The entry-to-row table is rebuilt whenever its size stops matching the row order, for
    // example after rows are appended.
    if (m_aRowOf.size() != m_aOrder.size())
        m_aRowOf = RowsOfEntries();
    return entry >= 0 && size_t(entry) < m_aRowOf.size() ? m_aRowOf[size_t(entry)] : -1;
}

QVariant CSlListModel::EntryDecoration(qint64 entryIndex, int row) const
{
    const ShellInfo &info = InfoOf(entryIndex, row);
    // An entry's own image comes first, then its type tile in thumbnail mode, then its plain type
    // icon.
    if (info.imageIndex >= 0 && size_t(info.imageIndex) < m_aImages.size())
        return m_aImages[size_t(info.imageIndex)];
    if (m_bThumbnails)
        return m_aImages[size_t(TypeTile(info.iconIndex))];
    return m_types.At(info.iconIndex).icon;
}

int CSlListModel::TypeTile(int typeIndex) const
{
    const auto found = m_typeTiles.constFind(typeIndex);
    if (found != m_typeTiles.cend())
        return *found;
    // The type's icon, 48 x 48, on a window-coloured tile: made once per type, not per entry.
    QPixmap tile(SlThumb::TILE_WIDTH, SlThumb::TILE_HEIGHT);
    tile.fill(m_tileColor);
    QPainter painter(&tile);
    // The icon is centred on the 96 x 80 tile: (96 - 48) / 2 = 24 across and (80 - 48) / 2 = 16
    // down.
    m_types.At(typeIndex).icon.paint(&painter, QRect(24, 16, 48, 48));
    painter.end();
    m_aImages.push_back(QIcon(tile));
    const int image = int(m_aImages.size()) - 1;
    m_typeTiles.insert(typeIndex, image);
    return image;
}
