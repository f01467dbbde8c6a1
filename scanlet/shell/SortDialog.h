// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class CSortDialog;
}

// Organize Favorites: reorder and delete the entries of a list; OK writes the list back,
// Cancel leaves it as it was.
class CSortDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CSortDialog(QStringList &list, QWidget *parent = nullptr);
    ~CSortDialog() override;

    void DeleteSelected();
    void MoveSelected(int step);
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList &m_list;
    std::unique_ptr<Ui::CSortDialog> m_ui;
};
