// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/ListHost.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <memory>

// Records what the list asks of its frame.
class RecordingHost : public IListHost
{
public:
    // Each override only records the request in the public fields below, so a test can check what
    // the list asked for.
    void NavigateTo(const QString &path) override { navigated.append(path); }
    // The title is replaced only when a folder is given, but titleWithMask follows every call.
    void SetTitle(const std::optional<QString> &folder, bool withMask) override
    {
        if (folder)
            title = *folder;
        titleWithMask = withMask;
    }
    void ShowStatus(const QString &text) override { status = text; }
    void ShowFreeSpace(const QString &text) override { freeSpace = text; }
    // One entry per call, holding that call's clearText.
    void FocusPathCombo(bool clearText) override { comboFocus.append(clearText); }
    // treeFocus and commandUpdates count calls.
    void FocusTree() override { ++treeFocus; }
    void UpdateCommands() override { ++commandUpdates; }

    QStringList navigated;
    QString title;
    bool titleWithMask = false;
    QString status;
    QString freeSpace;
    QList<bool> comboFocus;
    int treeFocus = 0;
    int commandUpdates = 0;
};

// A list view in a shown window, with its desktop hooks recorded instead of acting.
struct ListWindow {
    // settings and host are declared before view, so they outlive it when ListWindow is destroyed;
    // the view is built from both.
    CListSettings settings;
    RecordingHost host;
    std::unique_ptr<CSlListView> view;
    QStringList errors;
    QStringList opened;      // by the desktop's default application
    QStringList openedAsText;
    bool desktopOpens = true; // the default application exists
    QStringList started;     // program + " @ " + folder
    bool programsStart = true; // a started program is found

    explicit ListWindow(int viewStyle = 1)
    {
        settings.m_nViewStyle = viewStyle;
        view = std::make_unique<CSlListView>(settings, host);
        // Starting from the view's current hooks keeps every hook not replaced here.
        CSlListView::Hooks hooks = view->CurrentHooks();
        // Errors are collected instead of shown, so no dialog blocks the test.
        hooks.showError = [this](QWidget *, const QString &text) { errors.append(text); };
        // With desktopOpens false, this plays a missing default application: it returns false and
        // records nothing.
        hooks.openFile = [this](const QString &path, const QString &) {
            if (desktopOpens)
                opened.append(path);
            return desktopOpens;
        };
        hooks.openAsText = [this](const QString &path) {
            openedAsText.append(path);
            return true;
        };
        hooks.startDetached = [this](const QString &program, const QString &folder) {
            started.append(program + QStringLiteral(" @ ") + folder);
            // Returns programsStart, so a test can play a program that is not found.
            return programsStart;
        };
        view->SetHooks(hooks);
        view->resize(800, 600);
        view->show();
    }

    // Lists folder and waits until it is shown (or failed).
    bool Show(const QString &folder)
    {
        // Show returns true once the view stops being busy, even if listing failed. It returns
        // false only when 10 s pass first.
        view->RefreshFolder(folder);
        return Settle();
    }
    bool Settle()
    {
        return QTest::qWaitFor([this] { return !view->IsBusy(); }, 10000);
    }
    CSlListModel &Model() const { return *view->Model(); }
    // Column texts of every row, one column by its header position.
    QStringList Column(int column) const
    {
        // Uses each cell's display text, one per row, in model order.
        QStringList texts;
        for (int row = 0; row < Model().rowCount(); ++row)
            texts.append(Model().index(row, column).data().toString());
        return texts;
    }
    QStringList Names() const { return Column(0); }
    int RowOf(const QString &name) const { return Model().RowOfName(name); }
    void Select(const QStringList &names)
    {
        // The selection is cleared first, so only the given names end up selected, each as a whole
        // row.
        auto *selection = view->ItemView()->selectionModel();
        selection->clearSelection();
        for (const QString &name : names)
            selection->select(Model().index(RowOf(name), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};
