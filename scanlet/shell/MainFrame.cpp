// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/MainFrame.h"

#include "common/PrintfText.h"
#include "common/ui/HistComboBox.h"
#include "scanlet/list/ColumnFit.h"
#include "scanlet/archive/SlArchivePath.h"
#include "scanlet/list/SlListArchives.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/list/SlStrings.h"
#include "scanlet/list/SlTrashView.h"
#include "scanlet/shell/BrowsePath.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/ShellStrings.h"
#include "scanlet/shell/SlTreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int POLL_INTERVAL_MS = 1000;

} // namespace

CMainFrame::CMainFrame(BrowserSettings &settings, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
{
    setObjectName(u"mainFrame"_s);
    setWindowTitle(tr("Browse"));
    // The box opens with open(), so this returns at once and the caller goes on; WA_DeleteOnClose
    // frees the box when it is dismissed. SetErrorHandler replaces this default.
    m_fnError = [this](const QString &text) {
        // Not modal to the whole program: the tree goes on with its walk meanwhile.
        auto *box = new QMessageBox(QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };

    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pSplitter->setObjectName(u"splitter"_s);
    m_pSplitter->setChildrenCollapsible(false);
    // Column widths are fitted to the font only when the settings hold none, and before the list
    // view is built from those settings.
    if (!m_settings.m_bColumnWidthsStored)
        FitDefaultColumnWidths(m_settings.m_anColumnWidth, fontMetrics());
    m_pTree = new CSlTreeView(*this, m_pSplitter);
    m_pListStack = new QStackedWidget(m_pSplitter);
    m_pList = new CSlListView(m_settings, *this, m_pListStack);
    m_pTrash = new CSlTrashView(m_pListStack);
    m_pListStack->addWidget(m_pList);
    m_pListStack->addWidget(m_pTrash);
    // The Trash reports every folder its operation touched; each one is passed on to the list,
    // which decides whether it concerns the folder it shows.
    connect(m_pTrash, &CSlTrashView::FoldersChanged, this, [this](const QStringList &folders) {
        for (const QString &folder : folders)
            FolderChanged(folder);
    });
    connect(m_pTrash, &CSlTrashView::Listed, this, &CMainFrame::UpdateCommands);
    connect(m_pTrash->ItemView(), &QTreeWidget::itemSelectionChanged, this, &CMainFrame::UpdateCommands);
    // Stretch 0 for the tree and 1 for the list: on a resize the tree keeps its width and the list
    // takes the gained or lost space.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    setCentralWidget(m_pSplitter);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateAccelerators();
    // Placement comes after the menus, toolbar and status bar exist, so the window's size is
    // computed with them in place.
    ApplyPlacement();
    connect(m_pSplitter, &QSplitter::splitterMoved, this, &CMainFrame::OnSplitterMoved);
    // Focus moves decide whether commands go to the tree or the list (m_bListActive), and they
    // refresh the commands' states.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { OnFocusChanged(now); });
    // An application-wide filter is needed because mouse presses go to whatever child is under the
    // cursor; eventFilter keeps only those aimed at this window.
    qApp->installEventFilter(this);
    // Only the screens present now are connected; each one's work-area change is passed to
    // OnScreenAreaChanged.
    for (QScreen *screen : QGuiApplication::screens())
        connect(screen, &QScreen::availableGeometryChanged, this, &CMainFrame::OnScreenAreaChanged);

    m_pPollTimer = new QTimer(this);
    // Once a second the list checks whether what it shows has changed on disk.
    connect(m_pPollTimer, &QTimer::timeout, this, [this] { m_pList->PollChanges(); });
    m_pPollTimer->start(POLL_INTERVAL_MS);
    // The first state of every action, once all actions and the toolbar exist.
    UpdateCommands();
}

CMainFrame::~CMainFrame()
{
    // Deleting the children moves the focus; by then this is no CMainFrame any more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The Trash and its item view are children that outlive this body, so their signals into this
    // frame are cut here too.
    disconnect(m_pTrash->ItemView(), nullptr, this, nullptr);
    disconnect(m_pTrash, nullptr, this, nullptr);
    // Without this, events arriving while the children are destroyed would still reach
    // eventFilter.
    qApp->removeEventFilter(this);
}

void CMainFrame::InitialUpdate()
{
    // The saved start folder is cleaned with no base folder to resolve it against; the tree fills
    // its roots and locates it.
    m_pTree->InitialUpdate(CleanBrowsePath(m_settings.m_strBrowseFolder, {}));
    m_pTree->setFocus();
}

void CMainFrame::OnSplitterMoved()
{
    // value(0) gives 0 if the splitter reports no sizes. The tree pane's width sets the path
    // combo's width, so the combo lines up with the tree, and it is saved as the split position.
    const int width = m_pSplitter->sizes().value(0);
    m_pToolBar->SetComboWidth(width);
    m_settings.m_nSplitPos = width;
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // The poll timer stops before the window state is captured, so no poll runs during shutdown.
    m_pPollTimer->stop();
    CaptureWindowState();
    QMainWindow::closeEvent(event);
}

// --- navigation ------------------------------------------------------------------------------

void CMainFrame::OpenPath(const QString &text)
{
    OpenTarget(ResolveTypedPath(text));
}

PathAndMask CMainFrame::ResolveTypedPath(const QString &text) const
{
    // The typed text resolves against the current folder first; an existing folder or an archive
    // path keeps the whole result as the folder with no mask.
    const QString path = CleanBrowsePath(text, m_strCurrentFolder);
    PathAndMask target{path, {}};
    // Archives: an archive (or a folder inside one) opens as a folder, not as a mask.
    QString archive;
    QString inside;
    if (!QFileInfo(path).isDir() && !SplitArchivePath(path, archive, inside))
        target = SplitPathAndMask(text.trimmed().isEmpty() ? QString() : text.trimmed());
    if (!target.strFolder.isEmpty())
        target.strFolder = CleanBrowsePath(target.strFolder, m_strCurrentFolder);
    return target;
}

void CMainFrame::OpenTarget(const PathAndMask &target)
{
    // The mask is set before navigating, so the new folder lists with it at once.
    if (!target.strMask.isEmpty())
        m_pList->SetMask(target.strMask);
    if (!target.strFolder.isEmpty())
        NavigateTo(target.strFolder);
    // With a mask and no folder there is no navigation to relist, so the current folder is listed
    // again with the new mask.
    if (!target.strMask.isEmpty())
        m_pList->ShowFolder();
}

void CMainFrame::OpenComboText()
{
    OpenFromPathBox(false);
}

void CMainFrame::OpenFromPathBox(bool pick)
{
    const QString text = m_pToolBar->PathCombo()->currentText();
    // An empty combo reopens the folder the list shows.
    const PathAndMask target =
        ResolveTypedPath(text.trimmed().isEmpty() ? m_settings.m_strBrowseFolder : text);
    // here: the target changes nothing about the folder. sameMask: no mask was typed, or it equals
    // the active one.
    const bool here = target.strFolder.isEmpty() || target.strFolder == m_strCurrentFolder;
    const bool sameMask = target.strMask.isEmpty()
                       || (m_pList->IsMaskActive() && target.strMask == m_pList->MaskText());
    // Any earlier open that is still waiting for the tree is dropped; only the latest typed text
    // may be handed back.
    m_pathBoxOpen.reset();
    // In pick mode, text that changes nothing hands back the folder already shown without waiting
    // for any arrival.
    if (pick && here && sameMask) {
        HandBack(m_strCurrentFolder);
        return;
    }
    // A typed mask changes the view; only a plain folder is a choice to hand back.
    if (!here)
        m_pathBoxOpen = PathBoxOpen{target.strFolder, pick && target.strMask.isEmpty()};
    else if (!m_strCurrentFolder.isEmpty())
        m_pToolBar->PathCombo()->AddToHistory(m_strCurrentFolder);
    OpenTarget(target);
    // Staying here: the box shows the folder and the mask now in force.
    if (here)
        ShowPathInBox();
}

void CMainFrame::OnPathBoxArrival(const QString &path)
{
    // The record is used once: it is cleared before the comparison, so an arrival at any other
    // folder (for example when the tree falls back elsewhere) cancels the hand-back.
    if (!m_pathBoxOpen)
        return;
    const PathBoxOpen opened = *m_pathBoxOpen;
    m_pathBoxOpen.reset();
    if (opened.strFolder != path)
        return;
    // The path history holds folders that opened, never text that was only typed.
    m_pToolBar->PathCombo()->AddToHistory(path);
    // After the list has been told too; the window closes outside the tree's selection change.
    if (opened.bPick)
        QMetaObject::invokeMethod(this, [this, path] { HandBack(path); }, Qt::QueuedConnection);
}

void CMainFrame::NavigateTo(const QString &path)
{
    // A path that cleans to empty navigates nowhere.
    const QString clean = CleanBrowsePath(path, m_strCurrentFolder);
    if (clean.isEmpty())
        return;
    // During Back or Forward the list is told ahead which item to select, so it comes back focused
    // on the entry the user came from.
    if (m_history.IsMoving())
        m_pList->PreselectFromPath(clean);
    // The tree's selection drives the rest: it calls SetCurrentFolder and ListFolder when it
    // arrives.
    m_pTree->SelectPath(clean);
}

void CMainFrame::SetCurrentFolder(const QString &path)
{
    // The order matters: the box shows the new folder, the history records it, a pending path-box
    // open is resolved, and the command states then see the new history.
    m_strCurrentFolder = path;
    ShowPathInBox();
    m_history.Add(path);
    OnPathBoxArrival(path);
    UpdateCommands();
}

QString CMainFrame::PathBoxText() const
{
    if (m_strMaskShown.isEmpty())
        return m_strCurrentFolder;
    return m_strCurrentFolder.endsWith(u'/') ? m_strCurrentFolder + m_strMaskShown
                                             : m_strCurrentFolder + u'/' + m_strMaskShown;
}

void CMainFrame::ShowPathInBox()
{
    m_strPathBoxShown = PathBoxText();
    m_pToolBar->PathCombo()->SetText(m_strPathBoxShown);
}

void CMainFrame::ShowMaskState()
{
    const QString mask = m_pList->IsMaskActive() ? m_pList->MaskText() : QString();
    // Returns before the status bar exists (m_pMaskPane is null) and when the mask has not
    // changed, so the box is not rewritten on every UpdateCommands.
    if (!m_pMaskPane || mask == m_strMaskShown)
        return;
    m_strMaskShown = mask;
    m_pMaskPane->setText(ShellText(MASK_PANE).arg(mask));
    // With no active mask the pane is hidden, not left showing empty text.
    m_pMaskPane->setVisible(!mask.isEmpty());
    // Unless the user is editing the box's text, or it shows no folder (a root).
    const QString shown = m_pToolBar->PathCombo()->currentText();
    // The box is rewritten only while it still holds exactly what the frame last put there.
    if (!shown.isEmpty() && shown == m_strPathBoxShown)
        ShowPathInBox();
}

void CMainFrame::GoBack()
{
    // Back returns an empty path when there is no earlier entry, and then nothing moves.
    const QString path = m_history.Back();
    if (!path.isEmpty())
        NavigateTo(path);
}

void CMainFrame::GoForward()
{
    const QString path = m_history.Forward();
    if (!path.isEmpty())
        NavigateTo(path);
}

// "OK" and Enter in the path box: what the box shows is what is handed back.
void CMainFrame::SelectAndExit()
{
    // Outside pick mode "OK" and Enter in the box do nothing here.
    if (m_settings.IsPickMode())
        OpenFromPathBox(true);
}

void CMainFrame::HandBack(const QString &folder)
{
    // The Trash is no folder the copy tool could use.
    if (!m_settings.IsPickMode() || IsTrashShown())
        return;
    // With no pick handler set the window still closes.
    if (m_fnPick)
        m_fnPick(folder);
    close();
}

// --- what the views ask ----------------------------------------------------------------------

void CMainFrame::SetTitle(const std::optional<QString> &folder, bool withMask)
{
    // nullopt keeps the folder of the last call, so the mask part can be refreshed alone.
    if (folder)
        m_strTitleFolder = *folder;
    // A caption from the settings replaces the program's title; for example "Caption - /home/u
    // (*.txt)" when a mask is active and withMask is set.
    QString title = m_settings.m_strCaption.isEmpty() ? LoadSlString(IDS_SL_APP_TITLE)
                                                      : m_settings.m_strCaption;
    title += u" - "_s + m_strTitleFolder;
    if (withMask && m_pList->IsMaskActive())
        title += u" ("_s + m_pList->MaskText() + u')';
    setWindowTitle(title);
}

void CMainFrame::ShowStatus(const QString &text)
{
    statusBar()->showMessage(text);
}

void CMainFrame::ShowFreeSpace(const QString &text)
{
    m_pFreePane->setText(text);
}

QString CMainFrame::FreeSpaceText() const
{
    return m_pFreePane->text();
}

void CMainFrame::ShowError(const QString &text)
{
    // An error cancels any pending path-box open, so a failed navigation is never handed back.
    m_pathBoxOpen.reset();
    // Before the window manager has placed the window, a box would open where the window is
    // not (the screen's corner): it waits until the window stands where it will stay.
    if (!isVisible() || m_nPlaceEdges >= 0) {
        m_aHeldErrors.append(text);
        return;
    }
    m_fnError(text);
}

void CMainFrame::ShowHeldErrors()
{
    // exchange leaves the held list empty before the boxes open, so each held error is shown only
    // once.
    for (const QString &text : std::exchange(m_aHeldErrors, {}))
        m_fnError(text);
}

void CMainFrame::ClearPathCombo()
{
    m_pToolBar->PathCombo()->SetText({});
}

void CMainFrame::FocusPathCombo(bool clearText)
{
    if (clearText)
        ClearPathCombo();
    m_pToolBar->PathCombo()->setFocus(Qt::TabFocusReason);
    // The whole text is selected so that typing replaces it.
    m_pToolBar->PathCombo()->lineEdit()->selectAll();
}

void CMainFrame::FocusTree()
{
    m_pTree->setFocus(Qt::TabFocusReason);
}

void CMainFrame::FocusListView()
{
    // The list stack shows either the Trash or the list; focus goes to whichever is visible.
    if (IsTrashShown())
        m_pTrash->setFocus(Qt::TabFocusReason);
    else
        m_pList->ItemView()->setFocus(Qt::TabFocusReason);
}

void CMainFrame::ListFolder(const QString &path, bool byPath)
{
    // A Trash URI switches the stack to the Trash; any other path brings the list back and lists
    // the path in it.
    ShowTrash(IsTrashUri(path));
    if (!IsTrashShown())
        m_pList->ShowFolder(path, byPath);
}

void CMainFrame::ListDrives(DriveRoot root)
{
    // Drives are always shown in the list, never in the Trash.
    ShowTrash(false);
    m_pList->ShowDrives(root);
}

void CMainFrame::ShowTrash(bool show)
{
    if (show) {
        // The hidden list offers no commands on the folder it showed before.
        m_pList->SetListKind(LK_NONE);
        SetTitle(LoadSlString(IDS_SL_TRASH), false);
        m_pTrash->Refresh();
    }
    // The cast gives the conditional operator one pointer type for both branches.
    m_pListStack->setCurrentWidget(show ? static_cast<QWidget *>(m_pTrash) : m_pList);
}

bool CMainFrame::IsTrashShown() const
{
    return m_pListStack->currentWidget() == m_pTrash;
}

void CMainFrame::ClearList()
{
    // The list kind is reset to plain files; the tree calls this before it lists again.
    m_pList->SetListKind(LK_FILES);
}

void CMainFrame::SetListSelectName(const QString &name)
{
    m_pList->SetSelectName(name);
}

void CMainFrame::FolderChanged(const QString &path)
{
    m_pList->FolderChanged(path);
}

void CMainFrame::UpdateListStatus()
{
    m_pList->UpdateStatus();
}

void CMainFrame::ExtractArchive(const QString &archive)
{
    m_pList->Archives()->StartExtract(archive);
}

void CMainFrame::CopyToClipboard(const QString &text)
{
    // Empty text leaves the clipboard as it was.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// --- focus and mouse -------------------------------------------------------------------------

void CMainFrame::OnFocusChanged(QWidget *now)
{
    // now is null when focus leaves the application; the last active view is then kept.
    if (!now)
        return;
    // Focus on the path combo or elsewhere leaves m_bListActive unchanged, so commands still go to
    // the view that last had the focus.
    if (m_pListStack->isAncestorOf(now))
        m_bListActive = true;
    else if (now == m_pTree || m_pTree->isAncestorOf(now))
        m_bListActive = false;
    UpdateCommands();
}

bool CMainFrame::IsListActive() const
{
    return m_bListActive;
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The mouse's back and forward buttons move through the history anywhere in the window.
    if (event->type() == QEvent::MouseButtonPress) {
        // watched can be any object; only widgets of this window count, so presses in dialogs or
        // other windows pass through.
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto button = static_cast<QMouseEvent *>(event)->button();
        if (widget && widget->window() == this
            && (button == Qt::BackButton || button == Qt::ForwardButton)) {
            RunCommand(button == Qt::BackButton ? ID_BACK : ID_FORWARD);
            // Returning true consumes the press, so the widget under the cursor never sees it.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
