// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <atomic>
#include <memory>

class CSlFileOp;
class QThread;
struct FileOpRequest;

// The total of a copy or move, counted on a thread of its own while the operation already
// runs: the count walks the items exactly as the operation does, without acting, and never
// asks the user anything (a folder it cannot read leaves the total unknown). Made, asked and
// destroyed on the operation's worker thread; the destructor stops the count and waits for it.
class CSlFileOpCount
{
public:
    // Starts counting request's items (dropped files or marked entries of its listing) as op
    // would walk them. The count ends early once cancel is raised.
    CSlFileOpCount(const CSlFileOp &op, const FileOpRequest &request, const std::atomic_int &cancel);
    ~CSlFileOpCount();
    CSlFileOpCount(const CSlFileOpCount &) = delete;
    CSlFileOpCount &operator=(const CSlFileOpCount &) = delete;

    // The count has ended, with or without a total.
    bool HasEnded() const { return m_state.load(std::memory_order_acquire) != COUNTING; }
    // After HasEnded: true with the total (allocated bytes when the operation counts clusters)
    // and the number of files; false when it could not be counted.
    bool Total(quint64 &bytes, quint32 &files) const;

private:
    enum State : int { COUNTING, COUNTED, FAILED };
    struct Result {
        quint64 nBytes = 0;
        quint32 nFiles = 0;
    };

    std::atomic_int m_state{COUNTING};
    std::atomic_int m_stop{0};
    Result m_result; // written by the count before m_state leaves COUNTING
    QThread *m_pThread = nullptr;
};
