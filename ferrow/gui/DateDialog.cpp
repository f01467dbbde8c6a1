// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/DateDialog.h"

#include "common/platform/FileTime.h"
#include "ui_DateDialog.h"

#include <QDateTime>
#include <QShowEvent>

namespace {

// Seconds since 1970 as a local date and time, the form the edits show.
QDateTime LocalMoment(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
}

} // namespace

CDateDialog::CDateDialog(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CDateDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->nowButton, &QPushButton::clicked, this, &CDateDialog::OnNow);
    connect(m_ui->clearButton, &QPushButton::clicked, this, &CDateDialog::OnClear);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CDateDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CDateDialog::reject);
}

CDateDialog::~CDateDialog() = default;

void CDateDialog::SetFileTime(quint64 ft)
{
    if (ft == 0) {
        m_date = m_time = QDateTime::currentSecsSinceEpoch();
        return;
    }
    // The file time counts 100-nanosecond ticks: dividing by 10,000,000 gives seconds, and
    // subtracting the epoch offset gives seconds since 1970, with any fraction dropped.
    m_date = m_time = qint64(ft / 10000000ULL) - qint64(Platform::FILETIME_UNIX_EPOCH_SECONDS);
}

quint64 CDateDialog::GetFileTime() const
{
    // Only the hour, minute and second of m_time join the day of m_date, so the result is in whole
    // seconds.
    const QTime time = LocalMoment(m_time).time();
    const QDateTime moment(LocalMoment(m_date).date(),
                           QTime(time.hour(), time.minute(), time.second()));
    return Platform::FileTimeFromUnix(moment.toSecsSinceEpoch(), 0);
}

void CDateDialog::showEvent(QShowEvent *event)
{
    // Shows started by the program fill the edits from the members; a show sent by the window
    // system, such as a restore, keeps the user's edits.
    if (!event->spontaneous())
        UpdateControls();
    QDialog::showEvent(event);
}

void CDateDialog::UpdateControls()
{
    m_ui->dateEdit->setDate(LocalMoment(m_date).date());
    m_ui->timeEdit->setTime(LocalMoment(m_time).time());
}

void CDateDialog::OnNow()
{
    m_date = m_time = QDateTime::currentSecsSinceEpoch();
    UpdateControls();
}

// Resets only the time of day; the chosen day stays, including an edit not yet confirmed.
void CDateDialog::OnClear()
{
    m_date = m_time = QDateTime(m_ui->dateEdit->date(), QTime(0, 0)).toSecsSinceEpoch();
    UpdateControls();
}

void CDateDialog::accept()
{
    const QDate day = m_ui->dateEdit->date();
    // m_date becomes midnight of the chosen day and m_time the chosen time on that day, so
    // GetFileTime returns what was confirmed.
    m_date = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
    m_time = QDateTime(day, m_ui->timeEdit->time()).toSecsSinceEpoch();
    QDialog::accept();
}
