// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlListModel.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlStrings.h"

#include <QDateTime>
#include <QFileIconProvider>
#include <QLocale>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Seconds between the FILETIME epoch and the Unix epoch; FormatFileTime takes them away, in
// milliseconds.
constexpr quint64 FILETIME_UNIX_OFFSET_S = 11644473600ULL;
// Listings with more entries than this are freed on a detached thread instead of the UI thread.
constexpr qsizetype RELEASE_ON_THREAD_MIN = 20000;

// A content sniff's tag: the entry, and the row that showed it when it was asked for, so the
// answer finds its row without a map of every row (rows may have moved since: then it is
// looked up).
qint64 SniffTag(qint64 entry, int row)
{
    // The row is stored plus one in the high half, so row -1 leaves it zero; the entry fills the
    // low 32 bits. Example: entry 5 shown at row 2 gives 5 | (3 << 32).
    return entry | (qint64(row + 1) << 32);
}
qint64 SniffedEntry(qint64 tag)
{
    return tag & 0xffffffff;
}
int SniffedRow(qint64 tag)
{
    // Takes away the one added in SniffTag, so a tag made with row -1 gives -1 back.
    return int(tag >> 32) - 1;
}

QIcon DriveIcon(const DriveItem &item)
{
    // Network takes precedence over removable. The theme icon is tried first, and the icon
    // provider's drive or network icon is used when the theme has none.
    const QString name = item.bNetwork ? u"folder-remote"_s
        : item.bRemovable ? u"drive-removable-media"_s : u"drive-harddisk"_s;
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        icon = QFileIconProvider().icon(item.bNetwork ? QAbstractFileIconProvider::Network
                                                      : QAbstractFileIconProvider::Drive);
    return icon;
}

} // namespace

// Each tested bit adds one letter, always in the order R, H, S, A, C; other bits are ignored and
// zero gives an empty string.
QString FormatAttributes(quint32 attributes)
{
    QString text;
    if (attributes & 0x1)
        text += u'R';
    if (attributes & 0x2)
        text += u'H';
    if (attributes & 0x4)
        text += u'S';
    if (attributes & 0x20)
        text += u'A';
    if (attributes & 0x800)
        text += u'C';
    return text;
}

QString FormatFileTime(quint64 fileTime)
{
    // fileTime counts 100-nanosecond ticks: dividing by 10000 gives milliseconds, then the epoch
    // offset in milliseconds is taken away. Times before the Unix epoch give negative
    // milliseconds.
    const qint64 ms = qint64(fileTime / 10000) - qint64(FILETIME_UNIX_OFFSET_S) * 1000;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    // Date and time both use the default locale's short format, joined by a space.
    const QLocale locale;
    return locale.toString(local.date(), QLocale::ShortFormat) + u' '
        + locale.toString(local.time(), QLocale::ShortFormat);
}

// The sniffer answers through OnSniffed, passing back as its second argument the tag given to
// Request.
CSlListModel::CSlListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_pSniffer(std::make_unique<CContentSniffer>(
          this, [this](const QString &path, qint64 entry, const QString &mime) { OnSniffed(path, entry, mime); }))
{
}

CSlListModel::~CSlListModel() = default;

void CSlListModel::ReplaceListing(std::shared_ptr<const CSlFindFiles> list)
{
    // No model reset and no change to the row order or shell info: the new listing must still fit
    // them entry for entry.
    if (g_fileList && g_fileList->GetCount() > RELEASE_ON_THREAD_MIN)
        std::thread([old = std::move(g_fileList)]() mutable { old.reset(); }).detach();
    g_fileList = std::move(list);
}

void CSlListModel::ReleaseListing()
{
    // Pending content sniffs are given up before the entries they refer to go.
    m_pSniffer->Abandon();
    // A large listing is freed on a thread of its own: a million entries take longer than a
    // frame to free.
    if (g_fileList && g_fileList->GetCount() > RELEASE_ON_THREAD_MIN) {
        // The listing, the row order and the shell info move into the thread and are freed there;
        // the members are left moved-from and are cleared below in either case.
        std::thread([list = std::move(g_fileList), order = std::move(m_aOrder),
                     info = std::move(g_shellInfo)]() mutable {
            list.reset();
            SlRowOrder().swap(order);
            std::vector<ShellInfo>().swap(info);
        }).detach();
    }
    g_fileList.reset();
    m_aOrder.clear();
    g_shellInfo.clear();
    // icons and thumbnails: the images belong to the listing
    m_aImages.clear();
    m_typeTiles.clear();
    m_aRowOf.clear();
}

void CSlListModel::SetKind(int kind)
{
    // The kind decides the columns (ColumnKey and columnCount read m_nKind), so the whole model is
    // reset.
    beginResetModel();
    m_nKind = kind;
    ReleaseListing();
    g_shellInfo.clear();
    m_aOrder.clear();
    m_aDrives.clear();
    m_bPlaceholder = false;
    endResetModel();
}

int CSlListModel::ColumnKey(int column) const
{
    const std::span<const int> keys = ColumnKeysOfKind(m_nKind);
    // A column outside the kind's keys gives -1, which headerData turns into no header.
    return column >= 0 && size_t(column) < keys.size() ? keys[size_t(column)] : -1;
}

void CSlListModel::Clear()
{
    beginResetModel();
    ReleaseListing();
    g_shellInfo.clear();
    m_aOrder.clear();
    m_aDrives.clear();
    m_bPlaceholder = false;
    endResetModel();
}

void CSlListModel::SetListing(std::shared_ptr<const CSlFindFiles> list, SlRowOrder order,
                              std::vector<ShellInfo> info)
{
    beginResetModel();
    ReleaseListing();
    g_shellInfo = std::move(info);
    // Shell info is padded to one per entry so that InfoOf can index it by entry; entries beyond
    // the given info get default-constructed ShellInfo.
    g_shellInfo.resize(size_t(list ? list->GetCount() : 0));
    g_fileList = std::move(list);
    m_aOrder = std::move(order);
    m_aDrives.clear();
    m_bPlaceholder = false;
    endResetModel();
}

void CSlListModel::SetDrives(const QList<DriveItem> &drives)
{
    beginResetModel();
    ReleaseListing();
    g_shellInfo.clear();
    m_aOrder.clear();
    m_aDrives.clear();
    for (const DriveItem &item : drives)
        m_aDrives.append(DriveRow{item, {}, {}, {}});
    m_bPlaceholder = false;
    endResetModel();
}

void CSlListModel::SetDriveSpace(int index, const QString &total, const QString &free, const QString &cluster)
{
    // An index outside the drive rows is ignored.
    if (index < 0 || index >= m_aDrives.size())
        return;
    DriveRow &row = m_aDrives[index];
    row.strTotal = total;
    row.strFree = free;
    row.strCluster = cluster;
    // Only that drive's row is refreshed, across all its columns.
    Q_EMIT dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
}

void CSlListModel::SetOrder(SlRowOrder order)
{
    beginResetModel();
    m_aOrder = std::move(order);
    m_aRowOf.clear(); // icons and thumbnails
    endResetModel();
}

void CSlListModel::AppendListingRows()
{
    const size_t count = g_fileList ? size_t(g_fileList->GetCount()) : 0;
    // Returns when the order already covers every entry, or while a placeholder row is shown.
    // Example: 100 rows and 150 entries insert rows 100 to 149, showing entries 100 to 149 in
    // listing order.
    if (count <= m_aOrder.size() || m_bPlaceholder)
        return;
    beginInsertRows({}, int(m_aOrder.size()), int(count) - 1);
    for (size_t entry = m_aOrder.size(); entry < count; ++entry)
        m_aOrder.push_back(quint32(entry));
    g_shellInfo.resize(count);
    endInsertRows();
}

const CFindData *CSlListModel::EntryAt(int row) const
{
    const qint64 entry = EntryIndex(row);
    // A negative index covers no listing and any row outside the order, the placeholder row
    // included.
    return entry < 0 ? nullptr : &g_fileList->GetAt(entry);
}

const DriveItem *CSlListModel::DriveAt(int row) const
{
    return row >= 0 && row < m_aDrives.size() ? &m_aDrives[row].item : nullptr;
}

qint64 CSlListModel::EntryIndex(int row) const
{
    if (!g_fileList || row < 0 || size_t(row) >= m_aOrder.size())
        return -1;
    return m_aOrder[size_t(row)];
}

std::vector<qint32> CSlListModel::RowsOfEntries() const
{
    std::vector<qint32> rows(m_aOrder.size(), -1);
    // Inverts m_aOrder into entry-to-row; entries that no row shows keep -1.
    for (size_t row = 0; row < m_aOrder.size(); ++row)
        rows[m_aOrder[row]] = qint32(row);
    return rows;
}

QString CSlListModel::FullPath(int row) const
{
    if (const DriveItem *drive = DriveAt(row))
        return drive->strPath;
    const qint64 entry = EntryIndex(row);
    return entry < 0 ? QString() : g_fileList->GetFullPath(entry);
}

QString CSlListModel::MimeName(int row) const
{
    const qint64 entry = EntryIndex(row);
    return entry < 0 ? QString() : m_types.At(InfoOf(entry, row).iconIndex).strMimeName;
}

int CSlListModel::RowOfName(const QString &name) const
{
    // An exact match returns at once; otherwise the first row that CompareNames finds equal is
    // returned, else -1.
    int folded = -1;
    for (int row = 0; row < EntryRowCount(); ++row) {
        const QStringView own = EntryAt(row)->GetNameView();
        if (own == name)
            return row;
        if (folded < 0 && CompareNames(own, name) == 0)
            folded = row;
    }
    return folded;
}

int CSlListModel::EntryRowCount() const
{
    // The placeholder row is not counted here; rowCount adds it.
    return m_nKind == LK_DRIVES ? int(m_aDrives.size()) : int(m_aOrder.size());
}

int CSlListModel::AddPlaceholder(bool folder)
{
    // There is at most one placeholder: a second call returns the row already shown.
    if (m_bPlaceholder)
        return PlaceholderRow();
    // The placeholder goes after the last entry row and starts with an empty name.
    const int row = EntryRowCount();
    beginInsertRows({}, row, row);
    m_bPlaceholder = true;
    m_bPlaceholderFolder = folder;
    m_strPlaceholderName.clear();
    endInsertRows();
    return row;
}

void CSlListModel::RemovePlaceholder()
{
    if (!m_bPlaceholder)
        return;
    const int row = PlaceholderRow();
    beginRemoveRows({}, row, row);
    m_bPlaceholder = false;
    endRemoveRows();
}

int CSlListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : EntryRowCount() + (m_bPlaceholder ? 1 : 0);
}

int CSlListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnKeysOfKind(m_nKind).size());
}

const ShellInfo &CSlListModel::InfoOf(qint64 entryIndex, int row) const
{
    // The icon index is resolved on first use and then kept. When Lookup needs the file's content,
    // the sniffer is asked, and OnSniffed sets the final index later.
    ShellInfo &info = g_shellInfo[size_t(entryIndex)];
    if (info.iconIndex < 0) {
        bool needsContent = false;
        info.iconIndex = m_types.Lookup(g_fileList->GetAt(entryIndex), needsContent);
        // Never read here: a file on a share that stops answering would freeze the window.
        if (needsContent)
            m_pSniffer->Request(g_fileList->GetFullPath(entryIndex), SniffTag(entryIndex, row));
    }
    return info;
}

void CSlListModel::OnSniffed(const QString &path, qint64 tag, const QString &mimeName)
{
    const qint64 entryIndex = SniffedEntry(tag);
    // The listing may have changed since the request: the entry must still be that file.
    if (!g_fileList || entryIndex >= qint64(g_shellInfo.size()) || g_fileList->GetFullPath(entryIndex) != path)
        return;
    // The sniffed MIME type's index replaces the one Lookup gave.
    g_shellInfo[size_t(entryIndex)].iconIndex = m_types.ByMimeName(mimeName);
    // Not the name's column: a change there resets an open rename editor to the old name.
    const int shown = SniffedRow(tag);
    // The row in the tag is used while it still shows the entry; otherwise the entry's current row
    // is looked up, and -1 means no row shows it.
    const qint32 row = shown >= 0 && EntryIndex(shown) == entryIndex ? shown : RowOfEntry(entryIndex);
    if (row >= 0 && columnCount() > 1)
        Q_EMIT dataChanged(index(row, 1), index(row, columnCount() - 1));
}

QVariant CSlListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int key = ColumnKey(index.column());
    // Alignment is answered for every row, placeholder included, before any row check.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(GetColumnInfo(key).align);
    if (row == PlaceholderRow())
        return PlaceholderData(index.column(), role);
    if (m_nKind == LK_DRIVES) {
        // A row beyond the drive list gives no data.
        if (row >= m_aDrives.size())
            return {};
        if (role == Qt::DisplayRole)
            return DriveText(m_aDrives[row], key);
        if (role == Qt::DecorationRole && index.column() == 0)
            return DriveIcon(m_aDrives[row].item);
        return {};
    }
    const qint64 entryIndex = EntryIndex(row);
    if (entryIndex < 0)
        return {};
    const CFindData &entry = g_fileList->GetAt(entryIndex);
    switch (role) {
    case Qt::DisplayRole:
        // The use column has text only for walkable folders, and only when a use callback is set.
        if (key == CK_USE)
            return m_fnUseText && entry.IsWalkableDir() ? m_fnUseText(entryIndex) : QString();
        if (key == CK_SIZE && entry.IsDirectory()) // a folder's size is known beside the listing
            return m_nKind == LK_FILES_WITH_USE && m_fnFolderSizeText ? m_fnFolderSizeText(entryIndex) : QString();
        return EntryText(entry, key, InfoOf(entryIndex, row));
    // The plain name is the value an edit of the name column starts from.
    case Qt::EditRole:
        return entry.GetName();
    case Qt::DecorationRole:
        if (index.column() == 0)
            return EntryDecoration(entryIndex, row);
        break;
    case Qt::ToolTipRole:
        if (index.column() == 0)
            return entry.GetName();
        break;
    }
    return {};
}

QVariant CSlListModel::PlaceholderData(int column, int role) const
{
    if (role == Qt::DecorationRole && column == 0)
        return m_types.At(m_types.Generic(m_bPlaceholderFolder)).icon;
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && column == 0)
        return m_strPlaceholderName;
    // Other columns of the placeholder show empty text rather than no value.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString();
    return {};
}

QString CSlListModel::EntryText(const CFindData &entry, int key, const ShellInfo &info) const
{
    switch (key) {
    case CK_NAME:
        // With or without Real Name (VIEWSTYLE_REAL_NAME) the entry's own name: here the
        // desktop's display name of a file is that name, extension included.
        return entry.GetName();
    case CK_SIZE:
        // Folders get no size text from here.
        return entry.IsDirectory() ? QString() : FormatNumber(entry.m_nFileSize);
    case CK_TYPE:
        return m_types.At(info.iconIndex).strTypeName;
    case CK_DATE:
        return FormatFileTime(entry.m_ftLastWrite);
    case CK_ATTRIBUTES:
        return FormatAttributes(entry.m_dwAttributes);
    case CK_FOLDER:
        if (entry.m_strSubPath.isEmpty())
            return u"."_s;
        return EndsWithSlash(entry.m_strSubPath) ? entry.m_strSubPath : entry.m_strSubPath + u'/';
    case CK_PACKED:
        // All bits set in m_nAuxSize mark an unknown packed size; otherwise its low 32 bits are
        // the packed size and its high 32 bits feed the ratio.
        if (entry.m_nAuxSize == ~quint64(0))
            return {}; // archives: the format does not tell the packed size
        return FormatNumber(entry.m_nAuxSize & 0xFFFFFFFFu);
    case CK_RATIO:
        if (entry.m_nAuxSize == ~quint64(0))
            return {};
        // The high half divided by 10 is shown with a percent sign. Example: 455 in the high half
        // shows 45%.
        return FormatPrintf(u"%d%%"_s, {QString::number(int(entry.m_nAuxSize >> 32) / 10)});
    }
    return {};
}

QString CSlListModel::DriveText(const DriveRow &row, int key) const
{
    switch (key) {
    case CK_DRIVE_NAME: return row.item.strName;
    case CK_DRIVE_TYPE: return row.item.strType;
    case CK_TOTAL: return row.strTotal;
    case CK_FREE: return row.strFree;
    case CK_CLUSTER: return row.strCluster;
    }
    return {};
}

QVariant CSlListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const int key = ColumnKey(section);
    if (key < 0)
        return {};
    if (role == Qt::DisplayRole)
        return LoadSlString(GetColumnInfo(key).nHeaderId);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(GetColumnInfo(key).align);
    return {};
}

Qt::ItemFlags CSlListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only the name column is editable, and never in the drives list.
    if (index.column() == 0 && m_nKind != LK_DRIVES)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CSlListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || !m_fnCommit)
        return false;
    // The commit callback decides the outcome; without one, setData refuses the edit.
    return m_fnCommit(index.row(), value.toString());
}
