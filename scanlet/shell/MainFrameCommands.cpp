// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's commands: actions, menus, toolbar, accelerators, their states and their routing.
#include "scanlet/shell/MainFrame.h"

#include "common/ui/HistComboBox.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/list/SlStrings.h"
#include "scanlet/list/SlTrashView.h"
#include "common/ui/AboutDlg.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/ShellStrings.h"
#include "scanlet/shell/SlTreeView.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Compress has no action of its own yet: shown, but disabled.
constexpr int LATER_COMMANDS[] = {ID_COMPRESS};

// Tells whether an id is in LATER_COMMANDS; UpdateCommands keeps such actions disabled whatever
// their state would be.
bool IsLater(int id)
{
    return std::find(std::begin(LATER_COMMANDS), std::end(LATER_COMMANDS), id)
        != std::end(LATER_COMMANDS);
}

} // namespace

void CMainFrame::CreateActions()
{
    // Ids not in this list (for example ID_NEXT_PANE or ID_OPEN_COMBO) get no action; they run
    // only through shortcuts.
    const int ids[] = {ID_UP, ID_NEW_FOLDER, ID_BACK, ID_FORWARD, ID_NEW_FILE, ID_DELETE, ID_DELETE_FOR_GOOD, ID_EMPTY_TRASH,
                       ID_RENAME, ID_EXTRACT, ID_COMPRESS, ID_INVERT_SELECT, ID_FILE_MASK,
                       ID_COPY_PATH, ID_REFRESH, ID_TREE_SIZE, ID_REAL_NAME, ID_LARGE_ICONS,
                       ID_DETAILS, ID_THUMBNAILS, ID_EXPAND_SUBFOLDERS, ID_STOP,
                       ID_SELECT_DUPLICATES, ID_COPY_TITLE, ID_SELECT_ALL, ID_ABOUT, ID_EXIT,
                       ID_HELP, ID_VIEW_TOOLBAR, ID_VIEW_STATUSBAR, ID_EDIT_CUT, ID_EDIT_COPY,
                       ID_EDIT_PASTE, ID_GO_HOME, ID_SHOW_HIDDEN};
    for (int id : ids) {
        const CommandInfo info = FindCommand(id);
        auto *action = new QAction(this);
        // Object names follow the id, for example "action32770" for ID_UP.
        action->setObjectName(u"action%1"_s.arg(id));
        // A command without menu text takes its tool tip as text; a missing tool tip falls back to
        // the status prompt.
        action->setText(info.strMenu.isEmpty() ? info.strTip : info.strMenu);
        action->setToolTip(info.strTip.isEmpty() ? info.strPrompt : info.strTip);
        action->setStatusTip(info.strPrompt);
        action->setIconText(info.strName); // a toolbar button's accessible name
        if (!info.strThemeIcon.isEmpty())
            action->setIcon(QIcon::fromTheme(info.strThemeIcon, style()->standardIcon(info.fallbackIcon)));
        // Every action, whether from a menu, the toolbar or a shortcut, goes through RunCommand,
        // which refreshes all states afterwards.
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_actions.insert(id, action);
    }
    for (int id : std::initializer_list<int>{ID_FILE_MASK, ID_REAL_NAME, ID_EXPAND_SUBFOLDERS, ID_VIEW_TOOLBAR, ID_VIEW_STATUSBAR,
                                             ID_SHOW_HIDDEN})
        m_actions[id]->setCheckable(true);
    // A QActionGroup is exclusive by default, so exactly one of the three view modes is checked.
    auto *modes = new QActionGroup(this);
    for (int id : std::initializer_list<int>{ID_LARGE_ICONS, ID_DETAILS, ID_THUMBNAILS}) {
        m_actions[id]->setCheckable(true);
        // Styles draw an icon in place of the radio mark; the menu shows the mark.
        m_actions[id]->setIconVisibleInMenu(false);
        modes->addAction(m_actions[id]);
    }
}

void CMainFrame::CreateMenus()
{
    auto add = [this](QMenu *menu, std::initializer_list<int> ids) {
        for (int id : ids) {
            // Id 0 marks a separator in these lists; no command uses 0.
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_actions[id]);
        }
    };
    add(menuBar()->addMenu(tr("&File")), {ID_NEW_FOLDER, ID_NEW_FILE, 0, ID_DELETE, ID_DELETE_FOR_GOOD, ID_RENAME, 0,
                                         ID_EMPTY_TRASH, 0, ID_EXIT});
    add(menuBar()->addMenu(tr("&Edit")), {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_SELECT_ALL,
                                         ID_INVERT_SELECT, 0, ID_SELECT_DUPLICATES, 0, ID_FILE_MASK,
                                         ID_COPY_PATH, ID_COPY_TITLE});
    add(menuBar()->addMenu(tr("&View")), {ID_REFRESH, 0, ID_DETAILS, ID_LARGE_ICONS, ID_THUMBNAILS, 0,
                                         ID_TREE_SIZE, ID_EXPAND_SUBFOLDERS, 0, ID_REAL_NAME, ID_SHOW_HIDDEN, 0,
                                         ID_VIEW_TOOLBAR, ID_VIEW_STATUSBAR});
    QMenu *go = menuBar()->addMenu(tr("&Go"));
    go->setObjectName(u"menuGo"_s);
    add(go, {ID_BACK, ID_FORWARD, ID_UP, ID_GO_HOME, 0, ID_STOP});
    // The favorites menu comes between Go and Help.
    CreateFavoritesMenu();
    add(menuBar()->addMenu(tr("&Help")), {ID_HELP, 0, ID_ABOUT});
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new CComboToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    CHistComboBox *combo = m_pToolBar->PathCombo();
    // The combo's history lives in the settings, so it is kept with them.
    combo->m_pHistory = &m_settings.m_aBrowse;
    // Leaving the box therefore adds nothing; a folder enters the history only once it has opened.
    combo->m_bAddOnFocusOut = false; // only folders that opened (OnPathBoxArrival)
    // A count of 0 or less keeps the combo's own maximum.
    if (m_settings.m_nHistoryCount > 0)
        combo->m_nMaxHistory = m_settings.m_nHistoryCount;
    for (int id : std::initializer_list<int>{ID_BACK, ID_FORWARD, ID_UP, 0, ID_NEW_FOLDER, ID_NEW_FILE, 0, ID_DELETE, 0,
                   ID_SELECT_ALL, ID_FILE_MASK, ID_EXPAND_SUBFOLDERS, ID_EXTRACT, ID_COMPRESS,
                   ID_STOP, 0}) {
        if (id == 0)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(m_actions[id]);
    }
    // In pick mode "OK" stands where Refresh would; F5 still refreshes.
    if (m_settings.IsPickMode()) {
        // The OK button gets the tip and prompt of ID_SELECT_AND_EXIT, though that command has no
        // action.
        QPushButton *ok = m_pToolBar->AddOkButton();
        ok->setToolTip(FindCommand(ID_SELECT_AND_EXIT).strTip);
        ok->setStatusTip(FindCommand(ID_SELECT_AND_EXIT).strPrompt);
        connect(ok, &QPushButton::clicked, this, &CMainFrame::SelectAndExit);
    } else {
        m_pToolBar->addAction(m_actions[ID_REFRESH]);
    }
    m_pToolBar->addAction(m_actions[ID_DETAILS]);
    m_pToolBar->addAction(m_actions[ID_THUMBNAILS]);
    // The setting is an integer; any nonzero value means flat.
    m_pToolBar->SetFlat(m_settings.m_bFlatToolBar != 0);

    connect(m_pToolBar, &CComboToolBar::openPathRequested, this, &CMainFrame::OpenComboText);
    connect(m_pToolBar, &CComboToolBar::pickRequested, this, &CMainFrame::SelectAndExit);
    connect(m_pToolBar, &CComboToolBar::focusTreeRequested, this, &CMainFrame::FocusTree);
    connect(m_pToolBar, &CComboToolBar::focusListRequested, this, &CMainFrame::FocusListView);
    connect(m_pToolBar, &CComboToolBar::focusViewRequested, this, [this] {
        // Esc gives up the typed text.
        ShowPathInBox();
        if (IsListActive())
            FocusListView();
        else
            FocusTree();
    });
}

void CMainFrame::CreateStatusBar()
{
    m_pFreePane = new QLabel(this);
    m_pFreePane->setObjectName(u"freeSpacePane"_s);
    // The free-space pane is at least as wide as a sample string, so it does not jump as the text
    // changes.
    m_pFreePane->setMinimumWidth(fontMetrics().horizontalAdvance(LoadSlString(IDS_SL_FREE_PANE_WIDTH)));
    m_pMaskPane = new QLabel(this);
    m_pMaskPane->setObjectName(u"maskPane"_s);
    m_pMaskPane->setVisible(false);
    statusBar()->addPermanentWidget(m_pMaskPane);
    statusBar()->addPermanentWidget(m_pFreePane);
    // When a menu or tool tip prompt ends, the list's own text comes back instead of nothing.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            m_pList->UpdateStatus();
    });
}

void CMainFrame::CreateAccelerators()
{
    // Keys act only while the tree or the list itself has the focus; in the path combo and in
    // an editor they keep their ordinary meaning.
    QList<QWidget *> views{m_pTree};
    // Header views are item views too; they are skipped so keys go only to the list's item views.
    for (QAbstractItemView *view : m_pList->findChildren<QAbstractItemView *>())
        if (!qobject_cast<QHeaderView *>(view))
            views.append(view);
    for (QWidget *view : views)
        for (const CommandKey &key : ViewKeys())
            AddAccelerator(view, key.key, key.nId);
    // Window keys: on their actions, so the menus show them; the rest as window shortcuts.
    for (const CommandKey &key : WindowKeys()) {
        // value returns null for an id that has no action; such keys become window-wide
        // QShortcuts.
        if (QAction *action = m_actions.value(key.nId)) {
            // The key is added to any the action already has, so an action can carry several keys.
            action->setShortcuts(action->shortcuts() << key.key);
            action->setShortcutContext(Qt::WindowShortcut);
            continue;
        }
        auto *shortcut = new QShortcut(key.key, this);
        const int id = key.nId;
        connect(shortcut, &QShortcut::activated, this, [this, id] { RunCommand(id); });
    }
    // The Trash in the list's place: its items go for good, either key.
    QWidget *trash = m_pTrash->ItemView();
    // These keys are bound on the Trash's item view itself, since that view sits outside the list
    // whose views got the ViewKeys.
    AddAccelerator(trash, QKeySequence(Qt::Key_Delete), ID_DELETE);
    AddAccelerator(trash, QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_DELETE_FOR_GOOD);
    AddAccelerator(trash, QKeySequence(Qt::Key_F5), ID_REFRESH);
}

void CMainFrame::AddAccelerator(QWidget *view, const QKeySequence &key, int id)
{
    // Qt::WidgetShortcut fires only while this very widget has the focus.
    auto *shortcut = new QShortcut(key, view, nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, id] {
        const QAction *action = m_actions.value(id);
        // A key honours its action's enabled state; an id with no action always runs.
        if (!action || action->isEnabled())
            RunCommand(id);
    });
}

void CMainFrame::RunCommand(int id)
{
    switch (id) {
    // Commands that touch files go to whichever view was active last, as decided by
    // OnFocusChanged.
    case ID_UP: m_pTree->GoUp(); break;
    case ID_BACK: GoBack(); break;
    case ID_FORWARD: GoForward(); break;
    case ID_NEW_FOLDER: FocusListView(); m_pList->NewItem(true); break;
    case ID_NEW_FILE: FocusListView(); m_pList->NewItem(false); break;
    case ID_RENAME:
        if (IsListActive())
            m_pList->StartRename();
        else
            m_pTree->StartRename(); // folder operations
        break;
    case ID_DELETE: // file operations
    case ID_DELETE_FOR_GOOD:
        // In the Trash both keys go to the same call: its items go for good either way.
        if (IsListActive() && IsTrashShown())
            m_pTrash->DeleteSelected();
        else if (IsListActive())
            m_pList->DeleteSelected(id == ID_DELETE_FOR_GOOD);
        else
            m_pTree->DeleteSelected(id == ID_DELETE_FOR_GOOD);
        break;
    case ID_EMPTY_TRASH: m_pTrash->EmptyTrash(); break;
    case ID_CONTEXT_MENU:
        if (IsListActive())
            m_pList->ShowContextMenu();
        else
            m_pTree->ShowContextMenu(); // folder operations
        break;
    case ID_OPEN_COMBO:
        // The popup opens on the history list with the focus already in the box.
        FocusPathCombo(false);
        m_pToolBar->PathCombo()->showPopup();
        break;
    case ID_SELECT_ALL: FocusListView(); m_pList->SelectAll(false); break;
    case ID_INVERT_SELECT: FocusListView(); m_pList->SelectAll(true); break;
    case ID_FILE_MASK: m_pList->ToggleMask(); break;
    case ID_EXTRACT: m_pList->ExtractHere(); break; // archives
    case ID_COPY_PATH: CopyToClipboard(m_pToolBar->PathCombo()->currentText()); break;
    case ID_COPY_TITLE: CopyToClipboard(m_pList->GetCopyTitle()); break;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
        if (IsListActive())
            m_pList->CutOrCopySelection(id == ID_EDIT_CUT);
        else
            m_pTree->CutOrCopySelected(id == ID_EDIT_CUT);
        break;
    case ID_EDIT_PASTE:
        if (IsListActive())
            m_pList->Paste();
        else
            m_pTree->PasteIntoSelected();
        break;
    // Home is reached through the tree like any other path, so the history and the path box
    // follow.
    case ID_GO_HOME: NavigateTo(QDir::homePath()); break;
    case ID_FOCUS_PATH: FocusPathCombo(false); break;
    case ID_NEXT_PANE:
    case ID_PREV_PANE: FocusNextPane(id == ID_NEXT_PANE); break;
    case ID_SHOW_HIDDEN: ToggleHiddenFiles(); break;
    case ID_REFRESH: m_pTree->RefreshSelected(); break;
    case ID_REAL_NAME: ToggleRealName(); break;
    // Modes 0, 1 and 2 match the consecutive ids ID_LARGE_ICONS, ID_DETAILS and ID_THUMBNAILS,
    // which UpdateCommands relies on.
    case ID_LARGE_ICONS: SetViewMode(0); break;
    case ID_DETAILS: SetViewMode(1); break;
    case ID_THUMBNAILS: SetViewMode(2); break;
    case ID_OPEN_PATH: OpenComboText(); break;
    case ID_SELECT_AND_EXIT: SelectAndExit(); break;
    case ID_CLOSE_PICK: // Esc: an active mask goes first
        // Esc first drops an active mask; only a further Esc closes the pick window, and outside
        // pick mode it does nothing more.
        if (m_pList->IsMaskActive())
            m_pList->ToggleMask();
        else if (m_settings.IsPickMode())
            close();
        break;
    case ID_OPEN_OR_SELECT:
        if (IsListActive())
            m_pList->OpenFocusedItem();
        else
            HandBack(m_strCurrentFolder); // the tree's selection, which the user sees
        break;
    case ID_ABOUT: ShowAbout(); break;
    case ID_EXIT: close(); break;
    case ID_HELP:
        if (m_fnHelp)
            m_fnHelp();
        break;
    case ID_VIEW_TOOLBAR: m_pToolBar->setVisible(!m_pToolBar->isVisible()); break;
    case ID_VIEW_STATUSBAR: statusBar()->setVisible(!statusBar()->isVisible()); break;
    // Folder sizes, Expand Subfolders, duplicates.
    case ID_TREE_SIZE: m_pList->TreeSize(); break;
    case ID_EXPAND_SUBFOLDERS: m_pList->ToggleExpandSubfolders(); break;
    case ID_STOP: m_pList->Stop(); break;
    case ID_SELECT_DUPLICATES: FocusListView(); m_pList->SelectDuplicates(); break;
    default: break;
    }
    // Every command, even an unknown id, ends with the states refreshed.
    UpdateCommands();
}

// File operations: the list's operation changed the shown folder; the tree reads it again,
// which lists it again. Posted, as the refresh command would be.
bool CMainFrame::RefreshAfterFileOp()
{
    // Queued so that the refresh runs after the list's operation has returned; true tells the list
    // that a refresh is coming.
    QMetaObject::invokeMethod(this, [this] { RunCommand(ID_REFRESH); }, Qt::QueuedConnection);
    return true;
}

void CMainFrame::SetViewMode(int mode)
{
    m_pList->SetViewMode(mode);
}

void CMainFrame::ToggleRealName()
{
    // XOR flips the one bit and leaves the other view-style bits alone; the list is then shown
    // again with it.
    m_settings.m_nViewStyle ^= VIEWSTYLE_REAL_NAME;
    m_pList->ShowFolder();
}

void CMainFrame::ToggleHiddenFiles()
{
    m_settings.m_nViewStyle ^= VIEWSTYLE_SHOW_HIDDEN;
    m_pList->ShowFolder();
}

// F6: tree, list, path box, round and round (Shift+F6 the other way).
void CMainFrame::FocusNextPane(bool next)
{
    QWidget *combo = m_pToolBar->PathCombo();
    const QList<QWidget *> panes{m_pTree, m_pList->ItemView(), combo};
    QWidget *focus = QApplication::focusWidget();
    // Finds which pane holds the focus, counting children such as the combo's line edit.
    qsizetype at = 0;
    while (at < panes.size() && !(focus && (focus == panes[at] || panes[at]->isAncestorOf(focus))))
        ++at;
    // With the focus in none of them, next starts from the combo and previous from the tree.
    if (at == panes.size())
        at = next ? panes.size() - 1 : 0;
    // Adding size-1 steps back without going negative. For example, with the focus in the list (at
    // 1), next gives (1+1)%3 = 2, the combo, and previous gives (1+2)%3 = 0, the tree; with no
    // pane focused, next lands on the tree.
    QWidget *target = panes[(at + (next ? 1 : panes.size() - 1)) % panes.size()];
    // The combo goes through FocusPathCombo so its text is selected.
    if (target == combo)
        FocusPathCombo(false);
    else
        target->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::ShowAbout()
{
    // The dialog is modal and destroyed when exec returns.
    CAboutDlg(ShellText(ABOUT_CAPTION), ABOUT_VERSION, this).exec();
}

void CMainFrame::UpdateCommands()
{
    // Calls that arrive before CreateActions and CreateToolBar have run return here without
    // touching m_actions.
    if (m_actions.isEmpty() || !m_pToolBar)
        return;
    // A negative kind counts as no folder listed: the New, Folder size and Expand commands stay
    // disabled for it.
    const int kind = m_pList->Kind();
    const bool drives = kind == LK_DRIVES;
    // Every state set through this lambda is also forced off for LATER_COMMANDS.
    auto set = [this](int id, bool enabled) { m_actions[id]->setEnabled(enabled && !IsLater(id)); };
    set(ID_BACK, m_history.CanGoBack());
    set(ID_FORWARD, m_history.CanGoForward());
    set(ID_NEW_FOLDER, !drives && kind >= 0);
    set(ID_NEW_FILE, !drives && kind >= 0);
    set(ID_FILE_MASK, !drives);
    set(ID_RENAME, IsListActive() ? m_pList->CanRename() : m_pTree->CanRename()); // folder operations
    set(ID_REAL_NAME, !drives);
    set(ID_EXTRACT, m_pList->CanExtractHere()); // archives
    set(ID_DELETE, IsListActive() ? m_pList->CanDelete() : m_pTree->CanDelete()); // file operations
    // With the Trash shown and active, Delete depends on the Trash alone: something selected and
    // no operation running.
    if (IsTrashShown() && IsListActive())
        set(ID_DELETE, m_pTrash->HasSelection() && !m_pTrash->IsBusy());
    set(ID_DELETE_FOR_GOOD, m_actions[ID_DELETE]->isEnabled());
    set(ID_EMPTY_TRASH, IsTrashShown() && !m_pTrash->IsEmpty() && !m_pTrash->IsBusy());
    for (int id : LATER_COMMANDS)
        set(id, false);
    // Folder sizes, Expand Subfolders, duplicates.
    const bool stoppable = m_pList->IsStoppable();
    // In an archive it sizes the file system that holds the archive, for the folders around it.
    set(ID_TREE_SIZE, kind >= 0 && !drives && !stoppable);
    set(ID_EXPAND_SUBFOLDERS, kind >= 0 && !drives && kind != LK_ARCHIVE);
    set(ID_STOP, stoppable);
    set(ID_SELECT_DUPLICATES, m_pList->CanSelectDuplicates());
    m_actions[ID_FILE_MASK]->setChecked(m_pList->IsMaskActive());
    ShowMaskState();
    m_actions[ID_REAL_NAME]->setChecked(m_settings.m_nViewStyle & VIEWSTYLE_REAL_NAME);
    m_actions[ID_SHOW_HIDDEN]->setChecked(m_settings.m_nViewStyle & VIEWSTYLE_SHOW_HIDDEN);
    set(ID_SHOW_HIDDEN, !drives);
    m_actions[ID_EXPAND_SUBFOLDERS]->setChecked(m_pList->IsExpandSubfolders());
    // Any mode above 2 checks the Thumbnails entry. For example, mode 1 checks ID_LARGE_ICONS + 1,
    // which is ID_DETAILS.
    const int mode = std::min(m_pList->ViewMode(), 2);
    m_actions[ID_LARGE_ICONS + mode]->setChecked(true);
    // isVisibleTo reports the bar's own setting even while the window itself is hidden.
    m_actions[ID_VIEW_TOOLBAR]->setChecked(m_pToolBar->isVisibleTo(this));
    m_actions[ID_VIEW_STATUSBAR]->setChecked(statusBar()->isVisibleTo(this));
}
