// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/sizes/TreeSizeCalc.h"

#include "common/platform/FolderUsage.h"

#include <QMutex>
#include <QWaitCondition>
#include <atomic>
#include <deque>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// One folder under way. Its node belongs to the worker that reads it until the folder's own
// entries are summed; the children's totals arrive through the atomics from any worker.
struct Task {
    CTreeNode *pNode = nullptr;
    Task *pParent = nullptr;
    QString strPath;                    // emptied once read
    std::atomic<int> nPending{1};       // this folder's own reading + its unfinished subfolders
    std::atomic<quint64> nChildData{0};
    std::atomic<quint64> nChildAlloc{0};
};

} // namespace

struct CTreeSizeCalc::Shared {
    QMutex mutex;
    QWaitCondition wake;
    std::shared_ptr<CWorkerTicket> pTicket; // the result goes to the owner through it
    std::function<void(std::shared_ptr<CTreeNode>)> fnFinished; // runs on the owner's thread
    std::deque<Task> aTasks;            // under mutex; never shrinks, so tasks stay in place
    std::vector<Task *> aStack;         // under mutex: folders waiting to be read
    int nBusy = 0;                      // under mutex: workers reading a folder
    bool bDone = false;                 // under mutex
    std::atomic<bool> bStop{false};
    std::shared_ptr<CTreeNode> pRoot;
    quint64 nDevice = 0;                // written by the first worker before any other reads
    Platform::CLinkSet links;
    QString strCurrent;                 // under mutex
    int nThreadsLeft = 0;               // under mutex

    void Work();
    void Read(Task *task);
    void Complete(Task *task);
    void Finish();
};

void CTreeSizeCalc::Shared::Work()
{
    QMutexLocker lock(&mutex);
    for (;;) {
        while (aStack.empty() && !bDone && !bStop.load())
            wake.wait(&mutex);
        if (bDone || bStop.load())
            break;
        Task *task = aStack.back();
        aStack.pop_back();
        ++nBusy;
        strCurrent = task->strPath;
        lock.unlock();
        Read(task);
        lock.relock();
        --nBusy;
    }
    if (--nThreadsLeft == 0)
        Finish();
    else
        wake.wakeAll();
}

void CTreeSizeCalc::Shared::Read(Task *task)
{
    Platform::FolderUsage usage;
    // A folder that cannot be read counts as empty, and is marked so.
    const bool read = Platform::ReadFolderUsage(task->strPath, nDevice, links, bStop, usage);
    if (bStop.load())
        return;
    CTreeNode &node = *task->pNode;
    node.bUnreadable = !read;
    node.nData = usage.nDataBytes;
    node.nAllocated = usage.nAllocBytes;
    if (!usage.aFolders.empty()) {
        std::sort(usage.aFolders.begin(), usage.aFolders.end());
        node.pChildren = std::make_unique<CTreeSize>();
        std::vector<CTreeNode> &children = node.pChildren->m_aNodes;
        children.resize(usage.aFolders.size());
        const QString prefix = task->strPath.endsWith(u'/') ? task->strPath : task->strPath + u'/';
        std::vector<Task *> created;
        created.reserve(children.size());
        QMutexLocker lock(&mutex);
        task->nPending.fetch_add(int(children.size()));
        for (size_t i = 0; i < children.size(); ++i) {
            children[i].strName = std::move(usage.aFolders[i]);
            Task &child = aTasks.emplace_back();
            child.pNode = &children[i];
            child.pParent = task;
            child.strPath = prefix + children[i].strName;
            created.push_back(&child);
        }
        // Reversed, so the stack hands out the first name first.
        aStack.insert(aStack.end(), created.rbegin(), created.rend());
        wake.wakeAll();
    }
    task->strPath.clear();
    Complete(task);
}

void CTreeSizeCalc::Shared::Complete(Task *task)
{
    // The last of a folder's pending parts adds the children's totals and hands the folder's
    // own totals to its parent; the root's completion ends the calculation.
    while (task && task->nPending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        CTreeNode &node = *task->pNode;
        node.nData = Platform::SaturatingAdd(node.nData, task->nChildData.load());
        node.nAllocated = Platform::SaturatingAdd(node.nAllocated, task->nChildAlloc.load());
        Task *parent = task->pParent;
        if (!parent) {
            QMutexLocker lock(&mutex);
            bDone = true;
            wake.wakeAll();
            return;
        }
        Platform::SaturatingAdd(parent->nChildData, node.nData);
        Platform::SaturatingAdd(parent->nChildAlloc, node.nAllocated);
        task = parent;
    }
}

void CTreeSizeCalc::Shared::Finish()
{
    // Called by the last worker, under mutex. An unfinished tree is freed here, off the UI
    // thread.
    aTasks.clear();
    aStack.clear();
    std::shared_ptr<CTreeNode> root = std::move(pRoot);
    if (!bDone || bStop.load())
        root.reset();
    pTicket->Post([finished = fnFinished, root] { finished(root); });
}

CTreeSizeCalc::CTreeSizeCalc(QObject *parent)
    : QObject(parent)
{
}

CTreeSizeCalc::~CTreeSizeCalc()
{
    StopShared(); // the mailbox drops its Finished
}

void CTreeSizeCalc::StopShared()
{
    if (!m_pShared)
        return;
    QMutexLocker lock(&m_pShared->mutex);
    m_pShared->bStop.store(true);
    m_pShared->wake.wakeAll();
}

void CTreeSizeCalc::Start(const QString &mountPoint, int threads)
{
    StopShared();
    if (threads <= 0)
        threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    auto shared = std::make_shared<Shared>();
    shared->pTicket = m_mailbox.Open(); // the older calculation's Finished is never delivered
    shared->fnFinished = [this](std::shared_ptr<CTreeNode> root) {
        m_pShared.reset();
        Q_EMIT Finished(root);
    };
    shared->pRoot = std::make_shared<CTreeNode>();
    shared->pRoot->strName = mountPoint;
    Task &root = shared->aTasks.emplace_back();
    root.pNode = shared->pRoot.get();
    root.strPath = mountPoint;
    // The root is read first, alone, so its device is known before any other folder is read.
    shared->nThreadsLeft = 1;
    StartWorkerThread(u"sl-tree-size"_s, [shared, threads] {
        Task *rootTask = &shared->aTasks.front();
        {
            QMutexLocker lock(&shared->mutex);
            shared->strCurrent = rootTask->strPath;
        }
        shared->Read(rootTask);
        {
            QMutexLocker lock(&shared->mutex);
            shared->nThreadsLeft += threads - 1;
        }
        for (int i = 1; i < threads; ++i)
            StartWorkerThread(u"sl-tree-size"_s, [shared] { shared->Work(); });
        shared->Work();
    });
    m_pShared = std::move(shared);
}

void CTreeSizeCalc::Stop()
{
    StopShared();
}

QString CTreeSizeCalc::CurrentFolder() const
{
    if (!m_pShared)
        return {};
    QMutexLocker lock(&m_pShared->mutex);
    return m_pShared->strCurrent;
}
