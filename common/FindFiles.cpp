// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FindFiles.h"

#include <algorithm>

// Collects folder entries into a vector of CFindData through virtual hooks that a subclass may
// replace. FindFirst opens an enumeration with DoFindFirst, which fills the per-thread record
// g_findData. TakeEntry then reads records until one passes IsSkipped and AcceptEntry, and stores
// it with KeepEntry. FindNext goes on from the same handle until EndFind closes it. A non-empty
// m_strSubPath makes the next FindFirst add a sub-folder's entries to those already held, and the
// sort, move and copy helpers work on that same array.
thread_local Platform::FindRecord g_findData;

namespace {

bool IsValidHandle(Platform::FindHandle handle)
{
    return handle != 0 && handle != Platform::INVALID_FIND_HANDLE;
}

bool EndsWithSeparator(QStringView text)
{
    return !text.isEmpty() && (text.back() == u'/' || text.back() == u'\\');
}

void AppendPart(QString &path, QStringView part)
{
    if (!EndsWithSeparator(path))
        path += u'/';
    path += part;
}

bool IsDots(const Platform::FindRecord &record)
{
    const char16_t *name = record.cFileName;
    return (record.nNameLength == 1 && name[0] == u'.')
        || (record.nNameLength == 2 && name[0] == u'.' && name[1] == u'.');
}

// ".Trash" or ".Trash-" followed by digits (the per-user trash of a mounted file system).
bool IsTrashName(const Platform::FindRecord &record)
{
    const QStringView name(record.cFileName, record.nNameLength);
    constexpr QStringView trash = u".Trash";
    if (!name.startsWith(trash))
        return false;
    if (name.size() == trash.size())
        return true;
    if (name.size() < trash.size() + 2 || name[trash.size()] != u'-')
        return false;
    const QStringView digits = name.sliced(trash.size() + 1);
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// Consumes piece from the front of rest when it matches there.
bool ConsumePiece(QStringView &rest, QStringView piece, bool foldCase)
{
    if (rest.size() < piece.size())
        return false;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const char16_t a = rest[i].unicode();
        const char16_t b = piece[i].unicode();
        if (a != b && (!foldCase || FoldAscii(a) != FoldAscii(b)))
            return false;
    }
    rest = rest.sliced(piece.size());
    return true;
}

// The folder that holds path ("." for a bare name).
QString ContainingFolder(const QString &path)
{
    // Trailing slashes are dropped first, but never the leading one: "/home/a/" gives "/home",
    // "/a" gives "/", "/" stays "/", and "a" gives ".".
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/')
        --end;
    const qsizetype slash = path.lastIndexOf(u'/', end - 1);
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

CFindFiles::~CFindFiles()
{
    // A subclass's DoFindClose is out of reach here; subclasses with handles of their own end
    // their enumeration in their own destructor.
    if (IsValidHandle(m_hFind) && m_bLocalFind)
        Platform::FindClose(m_hFind);
}

CFindData *CFindFiles::FindFirst(const QString &path, quintptr connection, quint32 flags)
{
    if (m_strSubPath.isEmpty())
        Reset();
    else
        EndFind(); // a gathered listing keeps its entries, never a stale enumeration
    m_hConnect = connection;
    m_strPath = path;
    m_nFlags = flags;
    // Whether the listed folder is a mount root is asked again for each enumeration, since the
    // folder changes between calls.
    m_mountRoot = MountRoot::Unknown;
    if (path.isEmpty()) {
        // Appending the pattern would turn an empty folder name into the file system root.
        Platform::SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    QString pattern = ListedFolder();
    if (!(flags & FF_RAW))
        AppendPart(pattern, u"*");
    m_hFind = DoFindFirst(pattern, connection, g_findData);
    if (!IsValidHandle(m_hFind)) {
        // Kept as 0 so FindNext and EndFind treat a failed open as no enumeration; the platform's
        // error stays the last error.
        m_hFind = 0;
        return nullptr;
    }
    // May be null when every record was skipped or refused; the handle then stays open until
    // EndFind.
    return TakeEntry();
}

CFindData *CFindFiles::FindNext()
{
    if (!IsValidHandle(m_hFind)) {
        Platform::SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!DoFindNext(m_hFind, m_hConnect, g_findData))
        return nullptr;
    return TakeEntry();
}

bool CFindFiles::ListFolder(const QString &path, quintptr connection, quint32 flags,
                            const std::atomic_int *cancel)
{
    if (!FindFirst(path, connection, flags)) {
        // Closes a handle that FindFirst may have left open when it accepted nothing; EndFind
        // restores the last error, so the test below still sees the lookup's code.
        EndFind();
        // The whole code, not its low 16 bits: an errno passed through (0x20000000 | e) must
        // not pass for one of the codes that mean "nothing to list".
        const quint32 error = Platform::GetLastError();
        return error == ERROR_SUCCESS || error == ERROR_NO_MORE_FILES || error == ERROR_INVALID_HANDLE;
    }
    while (FindNext()) {
        // Checked after each accepted entry, so a cancelled listing keeps what it already took and
        // still reports success.
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
    }
    EndFind();
    return true;
}

CFindData *CFindFiles::FindPath(const QString &path, quintptr connection)
{
    Reset();
    m_hConnect = connection;
    m_nFlags = FF_FILES | FF_DIRS | FF_DOTS;
    // GetFullPath later joins this folder with the entry's name: for "/home/a.txt" the folder is
    // "/home".
    m_strPath = ContainingFolder(path);
    m_mountRoot = MountRoot::Unknown;
    if (path.isEmpty()) {
        Platform::SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    m_hFind = DoFindFirst(path, connection, g_findData);
    if (!IsValidHandle(m_hFind)) {
        m_hFind = 0;
        return nullptr;
    }
    CFindData *entry = TakeEntry();
    // Closing the handle leaves the array alone, so entry still points at the stored element.
    EndFind();
    return entry;
}

void CFindFiles::EndFind()
{
    if (IsValidHandle(m_hFind)) {
        // Callers read the error of the lookup after closing.
        const quint32 error = Platform::GetLastError();
        DoFindClose(m_hFind, m_hConnect);
        Platform::SetLastError(error);
    }
    m_hFind = 0;
    m_bLocalFind = false;
}

void CFindFiles::Reset()
{
    // ClearEntries is virtual, so a subclass's own store is emptied too; the sort chain pointed
    // into the emptied array and is dropped with it.
    ClearEntries();
    m_pSortHead = nullptr;
    m_strSubPath.clear();
    EndFind();
}

QString CFindFiles::GetFullPath(const CFindData &entry) const
{
    const QStringView name = entry.GetNameView();
    QString full;
    // The two extra units are for the separators AppendPart may add: "/home", "docs" and "a.txt"
    // give "/home/docs/a.txt", while a root "/" adds only one and gives "/docs/a.txt".
    full.reserve(m_strPath.size() + entry.m_strSubPath.size() + name.size() + 2);
    full += m_strPath;
    if (!entry.m_strSubPath.isEmpty())
        AppendPart(full, entry.m_strSubPath);
    AppendPart(full, name);
    return full;
}

qsizetype CFindFiles::FindByFullPath(const QString &path) const
{
    // Pieces as GetFullPath joins them, matched without building each entry's path.
    const auto matches = [&](const CFindData &entry, bool foldCase) {
        QStringView rest = path;
        if (!ConsumePiece(rest, m_strPath, foldCase))
            return false;
        if (!EndsWithSeparator(m_strPath) && !ConsumePiece(rest, u"/", false))
            return false;
        if (!entry.m_strSubPath.isEmpty()) {
            if (!ConsumePiece(rest, entry.m_strSubPath, foldCase))
                return false;
            if (!EndsWithSeparator(entry.m_strSubPath) && !ConsumePiece(rest, u"/", false))
                return false;
        }
        return ConsumePiece(rest, entry.GetNameView(), foldCase) && rest.isEmpty();
    };
    qsizetype firstFolded = -1;
    for (qsizetype i = 0; i < GetCount(); ++i) {
        // An exact match is also a folded one, so no entry before the first folded match can match
        // exactly, and the exact tests start there. With "Log" then "log" and a path ending in
        // "/log", index 0 is remembered and index 1 is returned.
        if (firstFolded < 0 && matches(m_aData[size_t(i)], true))
            firstFolded = i;
        if (firstFolded >= 0 && matches(m_aData[size_t(i)], false))
            return i;
    }
    return firstFolded;
}

void CFindFiles::ClearMarks()
{
    for (CFindData &entry : m_aData)
        entry.m_dwAttributes &= ~ATTR_MARK;
}

void CFindFiles::SortBy(int key, bool descending)
{
    // Stored in the thread-local sort settings before SortChain runs, so the chain is built with
    // this key and direction; an empty array gets no chain.
    g_nSortKey = key;
    g_bSortDescending = descending;
    m_pSortHead = m_aData.empty() ? nullptr : SortChain(m_aData.data(), GetCount());
}

void CFindFiles::SortByName()
{
    // std::sort moves entries inside the array, so the chain's pointers would name other entries,
    // and the chain is dropped first. Equal names are ordered by sub-path in code-unit order.
    m_pSortHead = nullptr;
    std::sort(m_aData.begin(), m_aData.end(), [](const CFindData &a, const CFindData &b) {
        const int byName = CompareNames(a.GetNameView(), b.GetNameView());
        return byName != 0 ? byName < 0 : a.m_strSubPath < b.m_strSubPath;
    });
}

void CFindFiles::ShrinkToFit()
{
    m_pSortHead = nullptr;
    m_aData.shrink_to_fit();
}

void CFindFiles::TakeEntries(CFindFiles &other, bool (*take)(const CFindData &))
{
    m_pSortHead = nullptr;
    // Into an empty array with no filter the vectors are swapped, which moves no entry and takes
    // over other's capacity.
    if (m_aData.empty() && !take) {
        m_aData.swap(other.m_aData);
    } else {
        const size_t needed = m_aData.size() + other.m_aData.size();
        if (m_aData.capacity() < needed)
            m_aData.reserve(std::max(needed, m_aData.capacity() * 2));
        for (CFindData &entry : other.m_aData)
            if (!take || take(entry))
                m_aData.push_back(std::move(entry));
    }
    other.m_aData.clear();
    other.m_pSortHead = nullptr;
}

void CFindFiles::CopyEntries(const CFindFiles &other, qsizetype room)
{
    Reset();
    // Reserved before assign, so the copy is made once into an array already of its final size;
    // the sort chain is not copied, and m_pSortHead stays null from Reset.
    m_aData.reserve(std::max(size_t(room), other.m_aData.size()));
    m_aData.assign(other.m_aData.begin(), other.m_aData.end());
    m_strPath = other.m_strPath;
    m_hConnect = other.m_hConnect;
    m_nFlags = other.m_nFlags;
}

Platform::FindHandle CFindFiles::DoFindFirst(const QString &pattern, quintptr connection,
                                             Platform::FindRecord &record)
{
    Q_UNUSED(connection);
    const Platform::FindHandle handle = Platform::FindFirstFile(pattern, record, m_pAnchor);
    m_bLocalFind = IsValidHandle(handle);
    return handle;
}

bool CFindFiles::DoFindNext(Platform::FindHandle handle, quintptr connection,
                            Platform::FindRecord &record)
{
    Q_UNUSED(connection);
    return Platform::FindNextFile(handle, record);
}

void CFindFiles::DoFindClose(Platform::FindHandle handle, quintptr connection)
{
    Q_UNUSED(connection);
    Platform::FindClose(handle);
}

bool CFindFiles::AcceptEntry(CFindData &entry)
{
    // The base class accepts every entry; with FF_RAW the entry arrives empty, so a subclass's
    // override must fill it from g_findData.
    Q_UNUSED(entry);
    return true;
}

CFindData *CFindFiles::KeepEntry(CFindData &&entry)
{
    Append(std::move(entry));
    return &m_aData.back();
}

void CFindFiles::ClearEntries()
{
    m_aData.clear();
}

bool CFindFiles::IsMountRootFolder(const QString &folder)
{
    return Platform::IsMountRoot(folder);
}

CFindData *CFindFiles::TakeEntry()
{
    // g_findData already holds a record from DoFindFirst or an earlier DoFindNext. Each skipped or
    // refused record is followed by reading the next one, and the loop ends at the first kept
    // entry or when DoFindNext fails.
    for (;;) {
        if (!IsSkipped(g_findData)) {
            CFindData entry;
            if (!(m_nFlags & FF_RAW)) {
                entry.SetFromRecord(g_findData);
                entry.SetName(g_findData.cFileName, g_findData.nNameLength);
                entry.m_strSubPath = m_strSubPath;
            }
            if (AcceptEntry(entry))
                return KeepEntry(std::move(entry));
        }
        if (!DoFindNext(m_hFind, m_hConnect, g_findData))
            return nullptr;
    }
}

bool CFindFiles::IsSkipped(const Platform::FindRecord &record)
{
    if (m_nFlags & FF_RAW)
        return false;
    // A link to a folder is never walked into, so it is listed with the files.
    const quint32 attributes = record.dwFileAttributes;
    // A link to a folder carries both bits, so isDir is false and it needs FF_FILES; "." and ".."
    // are folders, so they need FF_DIRS as well as FF_DOTS.
    const bool isDir = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (!(m_nFlags & (isDir ? FF_DIRS : FF_FILES)))
        return true;
    if (IsDots(record) && !(m_nFlags & FF_DOTS))
        return true;
    return IsMountTrash(record);
}

bool CFindFiles::IsMountTrash(const Platform::FindRecord &record)
{
    const quint32 attributes = record.dwFileAttributes;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        || !IsTrashName(record))
        return false;
    if (m_mountRoot == MountRoot::Unknown)
        m_mountRoot = IsMountRootFolder(ListedFolder()) ? MountRoot::Yes : MountRoot::No;
    return m_mountRoot == MountRoot::Yes;
}

QString CFindFiles::ListedFolder() const
{
    if (m_strSubPath.isEmpty())
        return m_strPath;
    QString folder = m_strPath;
    AppendPart(folder, m_strSubPath);
    return folder;
}

void CFindFiles::Append(CFindData &&entry)
{
    // Blocks of GROW_BY, but at least half the current size so a million entries are not
    // moved a thousand times.
    if (m_aData.size() == m_aData.capacity()) {
        // Rounded up to a multiple of GROW_BY: an empty array gets 1024, and a full 4096 grows by
        // 2048 to 6144. A full 1500 left by ShrinkToFit grows to (1500 + 1024 + 1023) / 1024 *
        // 1024 = 3072.
        const size_t block = size_t(GROW_BY);
        const size_t grow = std::max(block, m_aData.capacity() / 2);
        m_aData.reserve((m_aData.capacity() + grow + block - 1) / block * block);
    }
    m_aData.push_back(std::move(entry));
}
