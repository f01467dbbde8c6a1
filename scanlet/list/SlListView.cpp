// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlListView.h"

#include "scanlet/list/ListHost.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlDesktop.h"
#include "scanlet/list/SlListArchives.h"
#include "scanlet/list/SlListDragDrop.h"
#include "scanlet/list/SlListDuplicates.h"
#include "scanlet/list/SlListExpand.h"
#include "scanlet/list/SlIconDelegate.h"
#include "scanlet/list/SlListKeys.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlNameOnlySelection.h"
#include "scanlet/list/SlListThumbs.h"
#include "scanlet/list/SlListTreeSize.h"
#include "scanlet/list/SlStrings.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Up to this many entries a re-sort runs on the UI thread (a few milliseconds); larger
// listings are sorted on a worker and swapped in.
constexpr qsizetype INLINE_SORT_MAX = 20000;

// Builds the default hooks: modal message boxes for errors and information, the desktop's default
// app and text editor for opening files, and a detached start of a program with no arguments and
// folder as its working directory. SetHooks can replace the whole set.
CSlListView::Hooks DesktopHooks()
{
    CSlListView::Hooks hooks;
    // exec blocks until the box is dismissed, so the caller goes on only after the user has
    // pressed Ok.
    hooks.showError = [](QWidget *parent, const QString &text) {
        QMessageBox box(QMessageBox::Critical, LoadSlString(IDS_SL_APP_TITLE), text, QMessageBox::Ok, parent);
        box.exec();
    };
    hooks.openFile = OpenWithDefaultApp;
    hooks.openAsText = OpenWithTextEditor;
    // Returns whether the program could be started; the process is not waited for.
    hooks.startDetached = [](const QString &program, const QString &folder) {
        return QProcess::startDetached(program, {}, folder);
    };
    hooks.showInfo = [](QWidget *parent, const QString &text) {
        QMessageBox box(QMessageBox::Information, LoadSlString(IDS_SL_APP_TITLE), text, QMessageBox::Ok, parent);
        box.exec();
    };
    return hooks;
}

// A column order group is used when its first count slots are a permutation of 0..count-1.
bool IsValidOrder(const CListSettings::ColumnOrder &order, int count)
{
    // One flag per slot: a value outside 0..count-1 or seen twice rejects the group. Example:
    // count 3, {2,0,1} passes, while {0,0,1} fails at the second 0.
    std::array<bool, CListSettings::ORDER_SLOTS> seen{};
    for (int v = 0; v < count; ++v) {
        const int logical = order[size_t(v)];
        if (logical < 0 || logical >= count || seen[size_t(logical)])
            return false;
        seen[size_t(logical)] = true;
    }
    return true;
}

} // namespace

CSlListView::CSlListView(CListSettings &settings, IListHost &host, QWidget *parent)
    : QWidget(parent)
    , m_hooks(DesktopHooks())
    , m_settings(settings)
    , m_host(host)
{
    // Only bit 0 of the stored style is read (1 details, 0 large icons), so the view always starts
    // in one of the two plain modes and never in thumbnails.
    m_nViewMode = m_settings.m_nViewStyle & 0x1;
    m_pModel = new CSlListModel(this);
    // The model reports an ended inline edit through CommitLabel; the destructor clears this
    // callback before the view goes.
    m_pModel->SetCommit([this](int row, const QString &text) { return CommitLabel(row, text); });
    // One selection model is shared by both item views, so switching modes keeps the selection;
    // AttachModel hands it to whichever view is shown.
    m_pSelection = new QItemSelectionModel(m_pModel, this);
    m_pFileOpJob = new CSlFileOpJob(this);
    connect(m_pFileOpJob, &CSlFileOpJob::finished, this, &CSlListView::OnFileOpDone);

    // A table, not a tree: a tree view lays out every row when its model is reset, which
    // stalls the window for a quarter of a second at a million entries; a table's rows are
    // fixed-height header sections and cost nothing until drawn.
    m_pDetails = new QTableView(this);
    m_pDetails->setObjectName(u"listDetails"_s);
    m_pDetails->setAccessibleName(tr("Files"));
    m_pDetails->setShowGrid(false);
    m_pDetails->setWordWrap(false);
    m_pDetails->setCornerButtonEnabled(false);
    m_pDetails->setTabKeyNavigation(false);
    m_pDetails->setIconSize(QSize(16, 16));
    if (!(m_settings.m_nViewStyle & VIEWSTYLE_FULL_ROW))
        m_pDetails->setItemDelegate(new CSlNameOnlySelection(m_pDetails));
    QHeaderView *rowHeader = m_pDetails->verticalHeader();
    rowHeader->hide();
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setMinimumSectionSize(1);
    // Rows are as tall as the larger of the 16-pixel icon and the font's line height, plus 4; a
    // 19-pixel font gives 23-pixel rows. The fixed resize mode means no row is ever measured.
    rowHeader->setDefaultSectionSize(std::max(16, fontMetrics().height()) + 4);
    QHeaderView *header = m_pDetails->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    // Sorting is done by OnHeaderClicked and Resort, not by the table: the header only shows the
    // indicator that SetSortIndicator sets.
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sectionClicked, this, &CSlListView::OnHeaderClicked);

    m_pIcons = new QListView(this);
    m_pIcons->setObjectName(u"listIcons"_s);
    m_pIcons->setAccessibleName(tr("Files"));
    m_pIcons->setViewMode(QListView::IconMode);
    m_pIcons->setMovement(QListView::Static);
    m_pIcons->setResizeMode(QListView::Adjust);
    m_pIcons->setUniformItemSizes(true);
    // Batched layout places 2000 items per pass, so laying out a large listing in icon mode does
    // not block the UI in one go.
    m_pIcons->setLayoutMode(QListView::Batched);
    m_pIcons->setBatchSize(2000);
    m_pIcons->setWordWrap(true);
    m_pIcons->setIconSize(QSize(32, 32));
    m_pIcons->setGridSize(CSlIconDelegate::LargeIconGrid(fontMetrics()));
    m_pIcons->setItemDelegate(new CSlIconDelegate(m_pIcons));

    // Both views get the same setup, although only one of them is attached to the model at a time.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_pIcons),
                                    static_cast<QAbstractItemView *>(m_pDetails)})
        SetupView(view);
    // Only the view of the starting mode gets the model; the other stays detached until
    // SetViewMode switches.
    AttachModel(ItemView());

    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_pIcons);
    stack->addWidget(m_pDetails);
    // Stack index 0 is the icon view and 1 the details view, matching m_nViewMode, which is 0 or 1
    // at this point.
    stack->setCurrentIndex(m_nViewMode);

    connect(m_pSelection, &QItemSelectionModel::selectionChanged, this, [this] {
        UpdateStatus();
        m_host.UpdateCommands();
    });
    connect(&m_listing, &CSlListing::Listed, this, &CSlListView::OnListed);
    connect(&m_listing, &CSlListing::Sorted, this, &CSlListView::OnSorted);
    connect(&m_listing, &CSlListing::DriveSpace, this, &CSlListView::OnDriveSpace);

    // The features are made last, once the model, views and listing exist; CSlListTreeSize, for
    // one, connects to ListingArrived in its constructor.
    IListFeatureHost &features = *this;
    m_pThumbs = std::make_unique<CSlListThumbs>(*this, features);
    m_pArchives = std::make_unique<CSlListArchives>(features);
    connect(m_pArchives.get(), &CSlListArchives::ExtractDone, this, &CSlListView::ExtractDone);
    m_pTreeSize = std::make_unique<CSlListTreeSize>(*this, features);
    m_pExpand = std::make_unique<CSlListExpand>(*this, features);
    m_pDuplicates = std::make_unique<CSlListDuplicates>(features);
    m_pDragDrop = std::make_unique<CSlListDragDrop>(features);
}

CSlListView::~CSlListView()
{
    // Saved while the header still exists; SaveColumns does nothing without a kind or when the
    // stored style is not details.
    SaveColumns();
    // Clearing the callback keeps the model from calling CommitLabel on a view that is being
    // destroyed.
    m_pModel->SetCommit({});
    // ~QWidget lays out the item views once more while it deletes them: the features (which
    // follow their scroll bars) go first, so nothing calls into a half-destroyed view.
    m_pDragDrop.reset();
    m_pDuplicates.reset();
    m_pExpand.reset();
    m_pTreeSize.reset();
    m_pArchives.reset();
    m_pThumbs.reset();
    // Nor may an open editor, closed as the window goes.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_pIcons),
                                    static_cast<QAbstractItemView *>(m_pDetails)})
        disconnect(view->itemDelegate(), nullptr, this, nullptr);
}

void CSlListView::AttachModel(QAbstractItemView *view)
{
    // Only the shown view follows the model: a hidden one would lay out every row of each
    // new listing for nothing.
    // setModel gives a view a selection model of its own; the shared one replaces it.
    QAbstractItemView *other = view == m_pDetails ? static_cast<QAbstractItemView *>(m_pIcons) : m_pDetails;
    // setModel(nullptr) leaves the detached view's selection model in place; it is deleted unless
    // it is the shared one.
    QItemSelectionModel *stale = other->selectionModel();
    other->setModel(nullptr);
    if (stale != m_pSelection)
        delete stale;
    view->setModel(m_pModel);
    // setModel gave the view a fresh selection model; it is swapped for the shared one and then
    // deleted.
    QItemSelectionModel *made = view->selectionModel();
    view->setSelectionModel(m_pSelection);
    if (made != m_pSelection)
        delete made;
}

void CSlListView::SetupView(QAbstractItemView *view)
{
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // F2 and Enter are the frame's accelerators; editing starts only through StartRename/NewItem.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses arrive at the view, while mouse and drag events arrive at its viewport;
    // eventFilter sees both.
    view->installEventFilter(this);
    // File operations: the viewport is drag source and drop target.
    view->viewport()->installEventFilter(this);
    view->viewport()->setAcceptDrops(true);
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        OpenItem(index.row());
    });
    // No context menu on the drives listing or when nothing is selected.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        if (m_nKind != LK_DRIVES && SelectedCount() > 0)
            ShowMenuAt(view->viewport()->mapToGlobal(pos));
    });
    connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &CSlListView::OnEditorClosed);
}

QAbstractItemView *CSlListView::ItemView() const
{
    // Every mode other than exactly 1 (large icons 0, thumbnails 2 or 3) uses the icon view.
    return m_nViewMode == 1 ? static_cast<QAbstractItemView *>(m_pDetails) : m_pIcons;
}

bool CSlListView::eventFilter(QObject *watched, QEvent *event)
{
    // Drag and drop sees every event first; the null check matters because it is reset first
    // during destruction.
    if (m_pDragDrop && m_pDragDrop->Filter(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress && (watched == m_pDetails || watched == m_pIcons)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Tab can arrive as Backtab or as Tab with Shift, and is checked before plain Tab,
        // which would otherwise catch it. Both keys are consumed, so the table never moves between
        // its cells by Tab.
        if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier))) {
            m_host.FocusTree();
            return true;
        }
        if (key->key() == Qt::Key_Tab) {
            m_host.FocusPathCombo(false);
            return true;
        }
        if (HandleListKey(static_cast<QAbstractItemView *>(watched), *key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CSlListView::SetListKind(ListKind kind)
{
    // The same kind again only clears the rows: the columns, widths and sort column stay as they
    // are.
    if (kind == m_nKind) {
        m_pModel->Clear();
        SetSortIndicator();
        return;
    }
    // The sort follows its column key across kinds, not its position, so a Size sort stays a Size
    // sort when the column moves; std::max turns a negative position into the first column.
    int sortKey = CK_NAME;
    if (m_nKind >= 0) {
        // Must run before SetKind replaces the columns, and ColumnKey is read while the model
        // still has the old kind.
        SaveColumns();
        sortKey = m_pModel->ColumnKey(m_nSortColumn);
    }
    m_nKind = kind;
    m_pModel->SetKind(kind);
    ApplyColumns();
    m_nSortColumn = std::max(0, ColumnPosition(kind, sortKey));
    SetSortIndicator();
    m_host.UpdateCommands();
}

void CSlListView::ApplyColumns()
{
    const std::span<const int> keys = ColumnKeysOfKind(m_nKind);
    if (keys.empty())
        return;
    QHeaderView *header = m_pDetails->horizontalHeader();
    const int count = int(keys.size());
    for (int pos = 0; pos < count; ++pos)
        header->resizeSection(pos, m_settings.m_anColumnWidth[size_t(keys[size_t(pos)])]);
    CListSettings::ColumnOrder order = m_settings.m_anColumnOrder[size_t(m_nKind)];
    // A stored order that is not a permutation falls back to the first default order.
    if (!IsValidOrder(order, count))
        order = CListSettings::DefaultColumnOrders()[0];
    // Moves the section with logical index order[v] to visual position v, left to right, so each
    // move leaves the positions already placed alone. Example: {2,0,1} puts logical 2 first, then
    // 0, leaving 1 last.
    for (int v = 0; v < count; ++v)
        header->moveSection(header->visualIndex(order[size_t(v)]), v);
}

void CSlListView::SaveColumns()
{
    if (m_nKind < 0 || !(m_settings.m_nViewStyle & 0x1))
        return;
    const std::span<const int> keys = ColumnKeysOfKind(m_nKind);
    const QHeaderView *header = m_pDetails->horizontalHeader();
    // Bounded by both the kind's keys and the header's sections.
    const int count = std::min(int(keys.size()), header->count());
    CListSettings::ColumnOrder &order = m_settings.m_anColumnOrder[size_t(m_nKind)];
    for (int pos = 0; pos < count; ++pos) {
        // sectionSize takes a logical index and logicalIndex a visual one: widths are stored by
        // column, and the order by position, as ApplyColumns reads them.
        m_settings.m_anColumnWidth[size_t(keys[size_t(pos)])] = header->sectionSize(pos);
        order[size_t(pos)] = header->logicalIndex(pos);
    }
}

void CSlListView::SetViewMode(int mode)
{
    // 0 large icons, 1 details, 2 thumbnails (shown as 2 or 3: the mode it came from plus 0x2)
    if (mode < 0 || mode > 2 || mode == std::min(m_nViewMode, 2))
        return;
    const bool wasThumbnails = IsThumbnailMode();
    if (m_nViewMode == 1)
        SaveColumns();
    const bool hadFocus = ItemView()->hasFocus();
    // The settings keep only details or not: thumbnails store the same mode bits as large icons.
    m_settings.m_nViewStyle = (m_settings.m_nViewStyle & ~VIEWSTYLE_MODE_MASK) | (mode == 1 ? 1 : 0);
    // Thumbnails keep the mode they came from in bit 0: from details (1) the mode becomes 3, from
    // icons (0) it becomes 2.
    m_nViewMode = mode == 2 ? m_nViewMode | 0x2 : mode;
    AttachModel(ItemView());
    if (m_nViewMode == 1) {
        ApplyColumns();
        SetSortIndicator();
    }
    static_cast<QStackedLayout *>(layout())->setCurrentIndex(m_nViewMode == 1 ? 1 : 0);
    if (hadFocus)
        ItemView()->setFocus();
    const QModelIndex current = m_pSelection->currentIndex();
    // Keeps the current item visible in the newly shown view.
    if (current.isValid())
        ItemView()->scrollTo(current);
    if (wasThumbnails != IsThumbnailMode()) {
        // Entering or leaving thumbnails lists the folder again; large icons and details
        // only show the same items another way.
        Q_EMIT ThumbnailModeChanged();
        if (m_nKind != LK_DRIVES) // drive items have no pictures to load
            ShowFolder();
    }
    m_host.UpdateCommands();
}

void CSlListView::SetSortIndicator()
{
    QHeaderView *header = m_pDetails->horizontalHeader();
    // No indicator for drives, for no kind, or for a listing that is left unsorted.
    if (m_nKind == LK_DRIVES || m_nKind < 0 || m_bUnsorted) {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    // m_bDirection true means descending.
    header->setSortIndicator(m_nSortColumn, m_bDirection ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CSlListView::OnHeaderClicked(int column)
{
    if (m_nKind == LK_DRIVES || m_nKind < 0) {
        // The click has moved the header's own indicator, so it is reset to none.
        SetSortIndicator(); // drive items keep the mount table's order
        return;
    }
    // A new column, or the first sort of an unsorted listing, starts ascending; clicking the
    // sorted column again flips the direction.
    if (column != m_nSortColumn || m_bUnsorted) {
        m_nSortColumn = column;
        m_bDirection = false;
        m_bUnsorted = false;
    } else {
        m_bDirection = !m_bDirection;
    }
    SetSortIndicator();
    Resort();
}

void CSlListView::Resort()
{
    const std::shared_ptr<const CSlFindFiles> list = m_pModel->g_fileList;
    if (!list || m_pExpand->IsGrowing())
        return; // Expand Subfolders: a growing listing is sorted once it is complete
    // Each sort bumps the generation, so OnSorted drops any worker result from an earlier sort,
    // including one overtaken by an inline sort.
    ++m_nSortGeneration;
    const int key = m_pModel->ColumnKey(m_nSortColumn);
    // RowsOf is non-null only for the listing whose folder sizes were computed.
    auto folders = m_pTreeSize->RowsOf(list); // Size and Use order the folders by their sizes
    // Example: 20,000 entries sort inline, while 20,001 go to the worker.
    if (list->GetCount() <= INLINE_SORT_MAX)
        ApplyOrder(SortRows(*list, key, m_bDirection, folders.get()));
    else
        m_listing.StartSort(m_nSortGeneration, list, key, m_bDirection, std::move(folders));
}

void CSlListView::OnSorted(quint64 generation, const std::shared_ptr<const CSlFindFiles> &list,
                           const std::shared_ptr<SlRowOrder> &order)
{
    // Dropped when a later sort has started or the model shows another listing.
    if (generation == m_nSortGeneration && list == m_pModel->g_fileList)
        ApplyOrder(std::move(*order));
}

void CSlListView::ApplyOrder(SlRowOrder order)
{
    // The same entries in a new order: keep the selected entries and the current one.
    std::vector<qint64> selected;
    // The selection is kept by entry index, which does not change with the order, rather than by
    // row.
    for (int row : SelectedRows())
        selected.push_back(m_pModel->EntryIndex(row));
    const qint64 current = m_pModel->EntryIndex(m_pSelection->currentIndex().row());
    m_pModel->SetOrder(std::move(order));
    // rowOf maps each entry index to its row under the new order.
    const std::vector<qint32> rowOf = m_pModel->RowsOfEntries();
    std::vector<int> rows;
    for (qint64 entry : selected)
        if (entry >= 0)
            rows.push_back(rowOf[size_t(entry)]);
    SelectSortedRows(rows);
    if (current >= 0) {
        const QModelIndex index = m_pModel->index(rowOf[size_t(current)], 0);
        // NoUpdate moves the current index without touching the selection just restored.
        m_pSelection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        ItemView()->scrollTo(index);
    }
}

void CSlListView::SetBusy(bool busy)
{
    m_bBusy = busy;
    // Both viewports get the cursor, so it shows in whichever view is attached, even after a mode
    // switch.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_pIcons),
                                    static_cast<QAbstractItemView *>(m_pDetails)}) {
        if (busy)
            view->viewport()->setCursor(Qt::WaitCursor);
        else
            view->viewport()->unsetCursor();
    }
}

void CSlListView::ShowError(const QString &text)
{
    // Without a showError hook the message is dropped.
    if (m_hooks.showError)
        m_hooks.showError(this, text);
}
