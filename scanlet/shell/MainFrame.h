// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/ListHost.h"
#include "scanlet/shell/BrowsePath.h"
#include "scanlet/shell/NavigationHistory.h"
#include "scanlet/shell/TreeHost.h"
#include "scanlet/shell/WindowSnap.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <optional>

struct BrowserSettings;
class CComboToolBar;
class CSlListView;
class CSlTreeView;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class CSlTrashView;
class QTimer;

// The browser's window: menu, toolbar with the path combo, the tree and the list side by side,
// the status bar. It owns what belongs to no single view: the current folder, the history, the
// title, the routing of commands, and the timer that lets the list notice changes on disk.
class CMainFrame : public QMainWindow, public IListHost, public ITreeHost
{
    Q_OBJECT
public:
    CMainFrame(BrowserSettings &settings, QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Runs on "OK" and Enter in pick mode with the current folder; never in stand-alone mode.
    void SetPickHandler(std::function<void(const QString &folder)> fn) { m_fnPick = std::move(fn); }
    void SetHelpHandler(std::function<void()> fn) { m_fnHelp = std::move(fn); }
    // Error boxes; tests record them instead.
    void SetErrorHandler(std::function<void(const QString &)> fn) { m_fnError = std::move(fn); }

    // Fills the tree's roots and locates the start folder.
    void InitialUpdate();
    void OpenPath(const QString &text);
    void CaptureWindowState();

    const QString &CurrentFolder() const { return m_strCurrentFolder; }
    const CNavigationHistory &History() const { return m_history; }
    CSlTreeView *Tree() const { return m_pTree; }
    CSlListView *List() const { return m_pList; }
    CSlTrashView *Trash() const { return m_pTrash; }
    CComboToolBar *ToolBar() const { return m_pToolBar; }
    QAction *Action(int id) const { return m_actions.value(id); }
    QMenu *FavoritesMenu() const { return m_pFavoritesMenu; }
    QString FreeSpaceText() const;
    void RunCommand(int id);

    // IListHost
    void NavigateTo(const QString &path) override;
    void SetTitle(const std::optional<QString> &folder, bool withMask) override;
    void ShowStatus(const QString &text) override;
    void ShowFreeSpace(const QString &text) override;
    void FocusPathCombo(bool clearText) override;
    void FocusTree() override;
    void UpdateCommands() override;
    bool RefreshAfterFileOp() override;

    // ITreeHost
    void SetCurrentFolder(const QString &path) override;
    void ShowError(const QString &text) override;
    void ClearPathCombo() override;
    void FocusListView() override;
    void FocusPathCombo() override { FocusPathCombo(false); }
    void ListFolder(const QString &path, bool byPath) override;
    void ListDrives(DriveRoot root) override;
    void ClearList() override;
    void SetListSelectName(const QString &name) override;
    void FolderChanged(const QString &path) override;
    void UpdateListStatus() override;
    void ExtractArchive(const QString &archive) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateAccelerators();
    void AddAccelerator(QWidget *view, const QKeySequence &key, int id);
    void ApplyPlacement();
    void OnSplitterMoved();
    void OnFocusChanged(QWidget *now);
    bool IsListActive() const;
    // The Trash takes the list's place while the tree's Trash item is selected.
    void ShowTrash(bool show);
    bool IsTrashShown() const;
    void GoBack();
    void GoForward();
    // What a typed text opens: a folder, a mask or both; an archive path stays a folder.
    PathAndMask ResolveTypedPath(const QString &text) const;
    void OpenTarget(const PathAndMask &target);
    void OpenComboText();
    // Opens the path box's text; pick: hands back the folder once the tree shows it.
    void OpenFromPathBox(bool pick);
    void OnPathBoxArrival(const QString &path);
    // The current folder, and an active mask after it, as the path box shows them.
    QString PathBoxText() const;
    void ShowPathInBox();
    // An active mask is shown in the path box and the status bar whenever it changes.
    void ShowMaskState();
    void SelectAndExit();
    void HandBack(const QString &folder);
    void CopyToClipboard(const QString &text);
    void SetViewMode(int mode);
    void ToggleRealName();
    void ToggleHiddenFiles();
    void FocusNextPane(bool next);
    void ShowAbout();
    // Favorites (MainFrameFavorites.cpp).
    void CreateFavoritesMenu();
    void RebuildFavoritesMenu();
    void AddToFavorites();
    void OrganizeFavorites();
    // Placement and snapping (MainFramePlacement.cpp).
    bool CanSnap() const;
    void SnapAfterMove();
    void KeepOnScreen();
    void FitOnScreen();
    // Errors reported before the window was placed, shown over it once it is.
    void ShowHeldErrors();
    QRect PlaceForPick(const QRect &wanted, bool placeSaved) const;
    void FitFirstColumns(int paneWidth);
    void OnScreenAreaChanged(const QRect &area);

    BrowserSettings &m_settings;
    CSlTreeView *m_pTree = nullptr;
    CSlListView *m_pList = nullptr;
    CSlTrashView *m_pTrash = nullptr;
    QStackedWidget *m_pListStack = nullptr; // the list, or the Trash in its place
    QSplitter *m_pSplitter = nullptr;
    CComboToolBar *m_pToolBar = nullptr;
    QLabel *m_pFreePane = nullptr;
    QLabel *m_pMaskPane = nullptr;
    QTimer *m_pPollTimer = nullptr;
    QHash<int, QAction *> m_actions;
    QMenu *m_pFavoritesMenu = nullptr;
    QTimer *m_pSnapTimer = nullptr;
    bool m_bSnapMoving = false; // our own move, not the user's
    // Until the first check after showing: the edges the saved place sticks to; -1 after it.
    int m_nPlaceEdges = -1;

    QStringList m_aHeldErrors;

    QString m_strTitleFolder;
    QString m_strCurrentFolder;
    QString m_strPathBoxShown; // the text the frame last put into the path box
    QString m_strMaskShown;    // the active mask last shown; empty: none
    CNavigationHistory m_history;
    // A folder opened from the path box that the tree has yet to show: on arrival it may be
    // handed back, so a pick is always a folder the user saw.
    struct PathBoxOpen
    {
        QString strFolder;
        bool bPick = false;
    };
    std::optional<PathBoxOpen> m_pathBoxOpen;
    bool m_bListActive = false;

    std::function<void(const QString &)> m_fnPick;
    std::function<void()> m_fnHelp;
    std::function<void(const QString &)> m_fnError;
};
