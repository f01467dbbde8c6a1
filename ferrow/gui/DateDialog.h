// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QtGlobal>
#include <memory>

namespace Ui {
class CDateDialog;
}

// Sets a sheet's Modified-After moment: a date and a time of day, edited in local time.
// The members count seconds since 1970; SetFileTime and GetFileTime convert from and to the
// sheet's UTC file time.
class CDateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDateDialog(QWidget *parent = nullptr);
    ~CDateDialog() override;

    // Both members take ft, or the current time when ft is 0.
    void SetFileTime(quint64 ft);
    // The day of m_date and the time of day of m_time, read as local time, as a UTC file time.
    quint64 GetFileTime() const;

    void accept() override;

    qint64 m_date = 0;
    qint64 m_time = 0; // only its time of day counts

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OnNow();
    void OnClear();
    void UpdateControls();

    std::unique_ptr<Ui::CDateDialog> m_ui;
};
