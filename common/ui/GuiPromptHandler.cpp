// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/GuiPromptHandler.h"

#include "common/ui/ErrorDlg.h"

#include <QGuiApplication>
#include <QMessageBox>

CGuiPromptHandler::CGuiPromptHandler(QObject *parent) : QObject(parent) {}

void CGuiPromptHandler::SetParentWidget(QWidget *parent)
{
    m_pParent = parent;
}

int CGuiPromptHandler::ErrorPrompt(const QString &caption, const QString &fileName,
                                   const QString &message, bool errorMode)
{
    return OnUiThread<int>([&] {
        CErrorDlg dlg(m_pParent);
        dlg.m_strCaption = caption;
        dlg.m_strFileName = fileName;
        dlg.m_strMessage = message;
        dlg.m_bErrorMode = errorMode;
        return dlg.exec();
    });
}

int CGuiPromptHandler::RetryPrompt(const QString &caption, const QString &text)
{
    return OnUiThread<int>([&] {
        // The caption names a folder: a title bar would cut a long path short, so it goes into
        // the text whole and the box carries the program's name.
        QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                        caption + u'\n' + text, QMessageBox::Retry | QMessageBox::Cancel, m_pParent);
        return box.exec() == QMessageBox::Retry ? IDRETRY : IDCANCEL;
    });
}

void CGuiPromptHandler::ShowMessage(const QString &caption, const QString &text)
{
    // Today's callers report something that went wrong (a missing variable), hence the warning.
    OnUiThread<bool>([&] {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, m_pParent);
        box.exec();
        return true;
    });
}

bool CGuiPromptHandler::ConfirmYesNo(const QString &caption, const QString &text)
{
    return OnUiThread<bool>([&] {
        QMessageBox box(m_nYesNoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, m_pParent);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    });
}

bool CGuiPromptHandler::ConfirmOkCancel(const QString &caption, const QString &text)
{
    return OnUiThread<bool>([&] {
        QMessageBox box(QMessageBox::Question, caption, text,
                        QMessageBox::Ok | QMessageBox::Cancel, m_pParent);
        return box.exec() == QMessageBox::Ok;
    });
}
