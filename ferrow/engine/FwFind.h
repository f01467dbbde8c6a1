// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FTPFileOp.h"
#include "common/FTPFindFiles.h"
#include "ferrow/engine/FwListing.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CFwInfo;
class CRunWindow;
class CTargetLister;

// m_nMaskFlags: one bit per non-empty mask list. The kinds MatchMasks takes are the include
// bits of each pair (the exclude bit is twice the kind).
constexpr quint32 MF_INCL_FILES = 0x01;
constexpr quint32 MF_EXCL_FILES = 0x02;
constexpr quint32 MF_INCL_DIRS = 0x04;
constexpr quint32 MF_EXCL_DIRS = 0x08;
constexpr quint32 MF_INCL_PATHS = 0x10;
constexpr quint32 MF_EXCL_PATHS = 0x20;
constexpr quint32 MF_SKIP_ROOT_FILES = 0x80;

// m_nMoveFlags.
constexpr quint32 MOVE_BY_RENAME = 0x1; // same file system: files are renamed
constexpr quint32 MOVE_TREES = 0x2;     // whole sub-folders are renamed in one step

// Pairs names with the entries of a target listing. Each name takes its exact namesake first;
// only a name without one then takes an entry whose name differs only in ASCII case and that
// is no name's exact namesake, so "Log" never takes the "LOG" that belongs to "LOG". Where
// several names could take several such entries, they pair in code unit order on both sides:
// the result never depends on the order of either listing. Both sides come in CompareNames
// order, which keeps names that differ only in case together, so one pass over the two pairs
// them without an index of its own.
//
// count names, nameAt(i, buffer) the i-th in CompareNames order (in buffer, or elsewhere as long
// as the source lives); list sorted by SortByName. Returns for each name the index of its
// partner in list, or -1.
using CFwNameSource = std::function<QStringView(qsizetype, CFwNameBuffer &)>;
std::vector<qint32> PairSortedNames(qsizetype count, const CFwNameSource &nameAt, const CFwEntryList &list);
// The same for the entries of a sorted source listing followed by names its filters dropped
// (sorted here): the partner of entry i at i, of dropped name k at the listing's count plus k.
std::vector<qint32> PairSortedNames(const CFwEntryList &source, QStringList &dropped, const CFwEntryList &list);

// Runs one sheet: walks the source tree, lists the target folder beside each source folder,
// pairs entries by name, acts on the selected files and reports through the run window. Built,
// used and destroyed by the run's worker thread, which owns every member; the state it shares
// with the window (cancel flag, byte counters) lives in the window.
class CFwFind : public CFwListing, public CFTPFileOp
{
public:
    explicit CFwFind(CRunWindow &window);
    ~CFwFind() override;

    // False ends the run before anything is listed.
    bool Prepare();
    // The counting pass (nothing without Subdirectories or with NoCalcTotal).
    void PrePass();
    void Run();
    // False when there is nothing to report (a run cancelled before it did anything).
    bool Finish();
    // What the counting pass had to say (a folder it could not list), once the header stands.
    void WritePendingLines();
    // After the counting pass of a Sync: a removal of most of the target, or of everything
    // because the source root is empty (an unmounted disk), goes ahead only with the user's Yes.
    void GuardRemovals();
    // A Sync whose removals the guard has to allow first.
    bool GuardsRemovals() const;

    // Masks and filters.
    void ParseMasks(const QString &text, bool include);
    // kind: MF_INCL_FILES (file names), MF_INCL_DIRS (folder names) or MF_INCL_PATHS
    // (sub-paths below the source root, '/'-separated).
    bool MatchMasks(const QString &name, quint32 kind) const;
    // The listing filter of the source side; the target listing has none.
    bool AcceptEntry(CFindData &entry) override;
    // -1, 0 or 1; with RoundFileTime, times less than two seconds apart are equal.
    int CompareTimes(quint64 a, quint64 b) const;

    // Hooks of the file operations.
    void Cancel() override;
    bool IsCanceled() override;
    int Confirm(int kind, const QString &srcPath, const QString &dstPath,
                const CFindData *srcEntry, const CFindData *dstEntry) override;
    bool AllocBuffer() override;
    void Log(const QString &text) override;
    void Progress(quint64 bytes) override;

    // The compare decision for one pair of files: 1, or 0 when the contents could not be read.
    int CompareFiles(const QString &srcPath, const QString &dstPath, const CFindData *srcEntry,
                     const CFindData *dstEntry);
    int CompareLinks(const QString &srcPath, const QString &dstPath, const CFindData &srcEntry,
                     const CFindData &dstEntry);

    CFwInfo *m_pInfo;         // the sheet; its options change only inside Run's root-files call
    CRunWindow *m_pLogDlg;    // the window that started the run
    int m_nRunMode;
    QString m_strSrcRoot;
    QString m_strDstRoot;
    int m_nCount = 0;         // mismatches (Compare), removals (Sync), moved trees (Move)
    bool m_bCounting = false;
    bool m_bProgress = false;
    CFwListing m_dstList;
    // The source side's entries of the folder listed now (this object lists the source).
    CFwEntryList &m_srcEntries = m_entries;
    CFwEntryList &m_dstEntries = m_dstList.m_entries;
    bool m_bHasTarget = false;
    bool m_bListAll = false;
    quint32 m_nMoveFlags = 0;
    QString m_strNote;
    bool m_bRemoving = false;
    // A Sync without a counting pass: target-only entries are removed once the whole run has
    // counted the target and the guard allows it.
    bool m_bDeferRemovals = false;

    QStringList m_aInclFiles;
    QStringList m_aExclFiles;
    QStringList m_aInclDirs;
    QStringList m_aExclDirs;
    QStringList m_aInclPaths;
    QStringList m_aExclPaths;
    quint32 m_nMaskFlags = 0;
    quint64 m_nSizeLimit = 0;

private:
    // What one ProcessFolder call has written so far.
    struct FolderReport {
        const QString &srcDir;
        const QString &dstDir;
        bool bHeaderWritten = false;
    };

    void AnchorRoots();
    bool ListTargetRootFolders();
    void FindOverlappingRoots();
    void ProcessFolder(const QString &rel);
    bool ListSource(const QString &srcDir);
    // False: stop this folder (cancelled, or Compare without a target folder). pair becomes
    // false when the target folder does not exist. aside: StartTargetListing began it.
    bool ListTarget(const QString &dstDir, bool &pair, bool aside);
    quint32 TargetListFlags() const;
    // Lists the target folder on the lister's thread; false when it is to be listed here.
    bool StartTargetListing(const QString &dstDir);
    void PairEntries();
    bool IsSelectedFile(const CFwEntry &entry, bool pair, bool skipFiles) const;
    bool IsSkippedSubFolder(const QString &subRel, QStringView name);
    bool HandleFiles(FolderReport &report, bool pair, bool skipFiles);
    void ListSyncRemovals(FolderReport &report, const QString &rel, QStringList &removeDirs);
    void RemoveTargetFile(FolderReport &report, const CFindData &entry);
    void DeferRemovals(const FolderReport &report, const QString &rel);
    void RemoveDeferred();
    void CountDeferred();
    bool ContainsSourceRoot(const QString &targetRel) const;
    void ListOneSideEntries(FolderReport &report);
    void RemoveStaleTemporaries(const QString &dstDir);
    void FolderError(const QString &folder, quint32 error);
    void StopAtListing(const QString &folder, quint32 error);
    void LogOrKeep(const QString &line);
    void ShowSilentErrors();
    void CountForGuard(const QString &rel);
    bool PrepareTargetFolder(const QString &dstSub);
    void WalkSubFolders(const QString &rel, const QStringList &subDirs);
    void RemoveTargetFolder(const QString &subRel);
    int RunFileOp(int operation, const QString &srcDir, const QString &dstDir,
                  const CFindData *srcEntry, const CFindData *dstEntry);
    bool RunListedFileOp(int operation, const FolderReport &report, const CFindData &src, qint32 partner);
    void WriteHeaderOnce(FolderReport &report, bool target);
    QString FileLine(QStringView name) const;
    void WriteNote(const QString &note);
    void DropEntry(const CFindData &entry);
    void RecordRun(const QString &summary, bool canceled);

    // Target-only entries of one folder whose removal waits for the guard.
    struct DeferredRemovals {
        QString srcDir;
        QString dstDir;
        bool bSubFolder;          // gets its source's state again once emptied
        std::vector<CFindData> files;
        QStringList subRels;      // target-only folders, relative to the target root
    };

    void WalkRoots();

    QString m_strMarker;          // " (B) " for a remote sheet, else empty
    std::vector<DeferredRemovals> m_aDeferred;
    std::unique_ptr<CTargetLister> m_pLister; // made for the first folder listed beside
    QStringList m_aPendingLines;  // lines of the counting pass, written after the header
    quint64 m_nTargetFiles = 0;   // counting pass of a Sync: files in the target's folders
    bool m_bSourceRootEmpty = false;
    bool m_bTargetRootFilled = false;
    bool m_bKeepTargetOnly = false; // a Sync that may not remove
    QStringList m_aDroppedNames;  // source names the filters dropped in this folder
    std::vector<qint32> m_aPartner; // source entry -> paired target entry, -1 for none
    // '/'-separated, empty when the roots do not nest: the target root relative to the source
    // root when it lies inside the source tree, and the source root relative to the target
    // root when it lies inside the target tree.
    QString m_strTargetInSource;
    QString m_strSourceInTarget;
    QString m_strDstRootName;     // last component of the target root, for the inode check
};

// Kilobytes of a byte count for the summaries: rounded down, but 1 for any byte.
quint64 SummaryKilobytes(quint64 bytes);
