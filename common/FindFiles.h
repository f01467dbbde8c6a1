// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FindData.h"
#include "common/platform/FileSystem.h"

#include <QString>
#include <atomic>
#include <vector>

// Listing flags. A link to a folder counts as a file, as every walk handles it: listed with
// FF_FILES, never with FF_DIRS alone.
constexpr quint32 FF_FILES = 0x01; // entries that are not folders
constexpr quint32 FF_DIRS = 0x02;  // folders
constexpr quint32 FF_DOTS = 0x04;  // "." and ".."
constexpr quint32 FF_RAW = 0x10;   // path is the search pattern as is, no built-in filter, AcceptEntry fills the entry

// The record DoFindFirst/DoFindNext fill and TakeEntry reads; one per thread.
extern thread_local Platform::FindRecord g_findData;

// An array of entries that lists one folder (or, with m_strSubPath set, adds a sub-folder of
// it to what earlier listings gathered). Subclasses enumerate something else by overriding the
// DoFind hooks and filter by overriding AcceptEntry.
//
// Pointers returned by FindFirst/FindNext/FindPath, and the sort chain, stay valid only until
// the next entry is appended or the array is emptied.
class CFindFiles
{
public:
    static constexpr qsizetype GROW_BY = 1024;

    CFindFiles() = default;
    virtual ~CFindFiles();
    CFindFiles(const CFindFiles &) = delete;
    CFindFiles &operator=(const CFindFiles &) = delete;

    // First accepted entry of the folder path, or null (the last error tells why; 18 when the
    // folder was read but nothing was accepted).
    CFindData *FindFirst(const QString &path, quintptr connection, quint32 flags);
    // Next accepted entry, or null at the end or after a failed lookup.
    CFindData *FindNext();
    // Reads the whole folder. False only when the folder cannot be read (last error kept);
    // an empty folder and a cancelled listing are successful.
    bool ListFolder(const QString &path, quintptr connection, quint32 flags,
                    const std::atomic_int *cancel = nullptr);
    // The entry of that one path (files, folders and dots all accepted), or null. Empties the
    // array and sets GetPath() to the folder that holds the path.
    CFindData *FindPath(const QString &path, quintptr connection);
    void EndFind();
    // Empties the array and m_strSubPath, closes any open enumeration.
    void Reset();

    const QString &GetPath() const { return m_strPath; }
    quintptr GetConnection() const { return m_hConnect; }
    quint32 GetFlags() const { return m_nFlags; }
    QString GetFullPath(qsizetype index) const { return GetFullPath(m_aData[size_t(index)]); }
    QString GetFullPath(const CFindData &entry) const;
    // Index of the entry whose full path equals path; an exact match wins over one that differs
    // only in ASCII case (both can exist here). -1 when none.
    qsizetype FindByFullPath(const QString &path) const;
    void ClearMarks();
    // Sets the thread's sort settings and links the entries into m_pSortHead.
    void SortBy(int key, bool descending);
    // Reorders the array itself by CompareNames (then by sub-path), so a walk reports in the
    // same order whatever order the file system lists in. Pointers into the array and the
    // sort chain become invalid.
    void SortByName();
    // Gives back the room the array grew into (up to half its size); for a listing that is
    // kept after it is read. Pointers into the array and the sort chain become invalid.
    void ShrinkToFit();
    // Moves the entries of other that take accepts (all without take) to the end of this
    // array and empties other: a gathered listing handed over in parts from another thread.
    void TakeEntries(CFindFiles &other, bool (*take)(const CFindData &) = nullptr);
    // Room for count entries without moving the array (address space only until used).
    void Reserve(qsizetype count) { m_aData.reserve(size_t(count)); }
    // Entries the array holds without moving.
    qsizetype Capacity() const { return qsizetype(m_aData.capacity()); }
    // Makes this array a copy of other's entries, folder and flags, with room for at least room
    // entries. Only reads other, so other threads may read it meanwhile (none may change it):
    // a growing listing gets its bigger array made off the thread that shows it.
    void CopyEntries(const CFindFiles &other, qsizetype room);

    qsizetype GetCount() const { return qsizetype(m_aData.size()); }
    bool IsEmpty() const { return m_aData.empty(); }
    CFindData &GetAt(qsizetype index) { return m_aData[size_t(index)]; }
    const CFindData &GetAt(qsizetype index) const { return m_aData[size_t(index)]; }
    CFindData &operator[](qsizetype index) { return GetAt(index); }
    const CFindData &operator[](qsizetype index) const { return GetAt(index); }
    auto begin() { return m_aData.begin(); }
    auto end() { return m_aData.end(); }
    auto begin() const { return m_aData.begin(); }
    auto end() const { return m_aData.end(); }

    CFindData *m_pSortHead = nullptr;
    // Not owned. When set, local folders below its root are listed through open folder handles
    // and never through a link (a job's walk); see Platform::PathAnchor.
    Platform::PathAnchor *m_pAnchor = nullptr;
    // Non-empty: the next FindFirst lists this sub-folder of its path, keeps the entries
    // already gathered and stamps this prefix on the new ones.
    QString m_strSubPath;

protected:
    virtual Platform::FindHandle DoFindFirst(const QString &pattern, quintptr connection,
                                             Platform::FindRecord &record);
    virtual bool DoFindNext(Platform::FindHandle handle, quintptr connection,
                            Platform::FindRecord &record);
    virtual void DoFindClose(Platform::FindHandle handle, quintptr connection);
    virtual bool AcceptEntry(CFindData &entry);
    // Where accepted entries go: the array by default. A subclass that keeps its entries in a
    // store of its own returns an entry valid until the next one is taken (what FindFirst and
    // FindNext hand out), and empties that store in ClearEntries, which Reset calls.
    virtual CFindData *KeepEntry(CFindData &&entry);
    virtual void ClearEntries();
    // Whether folder is the root of a mounted file system, where desktops keep their trash.
    virtual bool IsMountRootFolder(const QString &folder);

    Platform::FindHandle m_hFind = 0;
    quintptr m_hConnect = 0; // 0: local
    quint32 m_nFlags = 0;
    QString m_strPath;

private:
    CFindData *TakeEntry();
    bool IsSkipped(const Platform::FindRecord &record);
    bool IsMountTrash(const Platform::FindRecord &record);
    QString ListedFolder() const;
    void Append(CFindData &&entry);

    std::vector<CFindData> m_aData;
    enum class MountRoot : quint8 { Unknown, Yes, No };
    MountRoot m_mountRoot = MountRoot::Unknown; // asked once per enumeration
    // The open handle came from the local enumeration, so the destructor may close it even
    // though the subclass's DoFindClose is out of reach there.
    bool m_bLocalFind = false;
};
