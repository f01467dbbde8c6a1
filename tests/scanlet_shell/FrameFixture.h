// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ui/HistComboBox.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/MainFrame.h"

#include <QAction>
#include <QStringList>
#include <QTest>
#include <memory>

// A shown main window on a start folder; its errors and hand-backs are recorded, not shown.
struct FrameFixture
{
    explicit FrameFixture(const QString &start, int id = 0, const QString &caption = {})
    {
        settings.m_strBrowseFolder = start;
        settings.m_nId = id;
        settings.m_strCaption = caption;
        frame = std::make_unique<CMainFrame>(settings);
        frame->SetErrorHandler([this](const QString &text) { errors.append(text); });
        frame->SetPickHandler([this](const QString &folder) { picked.append(folder); });
        frame->show();
        frame->InitialUpdate();
    }
    CSlListView *List() const { return frame->List(); }
    CHistComboBox *Combo() const { return frame->ToolBar()->PathCombo(); }
    QAction *Action(int id) const { return frame->findChild<QAction *>(QStringLiteral("action%1").arg(id)); }
    // The list's names in row order.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < List()->Model()->rowCount(); ++row)
            names.append(List()->Model()->index(row, 0).data().toString());
        return names;
    }
    // folder is the frame's current folder and its listing is done.
    bool Opened(const QString &folder, int timeoutMs = 5000) const
    {
        return QTest::qWaitFor([&] { return frame->CurrentFolder() == folder && !List()->IsBusy(); }, timeoutMs);
    }

    BrowserSettings settings;
    std::unique_ptr<CMainFrame> frame;
    QStringList errors;
    QStringList picked;
};
