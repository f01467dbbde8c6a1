// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <deque>
#include <vector>

// The order in which the loader serves entries: the entries on screen first, then the others
// row by row from below the screen, wrapping round to the top, each entry once. Not locked
// itself; the loader's threads share it under the loader's lock.
//
// Workers take by role: the screen's workers only entries on screen; the others the rest in
// that order, and nothing while an entry on screen still waits, so the screen has the cores.
class CSlThumbQueue
{
public:
    enum class Role { Any, Screen, Rest };

    // rows: the entry index shown in each row (all rows, or some of them); each entry once.
    explicit CSlThumbQueue(std::vector<qint32> rows = {});

    // The entries now on screen, in row order: served next, and the row sweep continues below
    // the last of them.
    void ServeFirst(const std::vector<qint32> &entries);
    // entry needs nothing (its image is known already).
    void MarkTaken(qint32 entry);
    // The next entry to serve for a worker of role; -1 when that role has nothing now (Any:
    // every entry has been taken; Screen: no entry on screen waits; Rest: one does, or the
    // sweep has been round).
    qint32 Take(Role role = Role::Any);
    // An entry on screen is waiting for a screen worker.
    bool ScreenWaiting();
    qsizetype Remaining() const { return qsizetype(m_aRows.size()) - m_nTaken; }

private:
    qint32 TakeScreen();
    qint32 TakeSwept();

    std::vector<qint32> m_aRows;
    std::vector<qint32> m_aRowOf;   // entry -> row
    std::vector<quint8> m_aTaken;   // by entry
    std::deque<qint32> m_aFirst;
    qsizetype m_nCursor = 0;        // next row of the sweep
    qsizetype m_nSwept = 0;         // rows looked at since the sweep (re)started
    qsizetype m_nTaken = 0;
};
