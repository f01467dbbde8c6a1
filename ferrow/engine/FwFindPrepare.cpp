// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwFind.h"

#include "common/PathText.h"
#include "common/PromptHandler.h"
#include "common/platform/FileSystem.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/engine/RunRoots.h"
#include "ferrow/engine/RunWindow.h"
#include "ferrow/engine/TargetLister.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Largest copy buffer in KB: the byte size must fit the buffer's size type.
constexpr quint64 MAX_BUFFER_KB = 1024 * 1024;

// The path with links resolved as far as it exists, the missing tail appended as written, so a
// root that a run is about to create still compares with the other root.
QString ResolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString tail;
    for (;;) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return tail.isEmpty() ? canonical : JoinPath(false, canonical, tail);
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        const QString name = existing.mid(slash + 1);
        tail = tail.isEmpty() ? name : name + u'/' + tail;
        existing.truncate(slash);
    }
}

// inner relative to outer when inner lies strictly below outer, else empty.
QString RelativeBelow(const QString &inner, const QString &outer)
{
    const QString prefix = outer.endsWith(u'/') ? outer : outer + u'/';
    if (inner.size() <= prefix.size() || !inner.startsWith(prefix))
        return {};
    return inner.mid(prefix.size());
}

} // namespace

CFwFind::CFwFind(CRunWindow &window)
    : m_pInfo(window.m_pInfo)
    , m_pLogDlg(&window)
    , m_nRunMode(window.m_nRunMode)
{
}

CFwFind::~CFwFind() = default;

bool CFwFind::Prepare()
{
    const int op = m_pInfo->m_nOpMode;
    const quint32 options = m_pInfo->m_nOptions;
    m_strOpName = CFwInfo::OpName(op);
    m_bHasTarget = op != OP_DELETE && op != OP_FIND;
    m_strSrcRoot = ExpandEnvVars(m_pInfo->m_strSrcPath, true);
    m_strDstRoot = ExpandEnvVars(m_pInfo->m_strDstPath, m_bHasTarget);
    // The user has been told; going on would write to a folder named "%%" wherever the
    // program happens to run.
    if (m_strSrcRoot == ENV_EXPAND_FAILED || (m_bHasTarget && m_strDstRoot == ENV_EXPAND_FAILED))
        return false;
    // However the run was started: an empty or relative root, or one folder on both sides.
    if (!AcceptRunRoots(op, m_strSrcRoot, m_strDstRoot))
        return false;
    AnchorRoots();

    m_nMaskFlags = 0;
    if (options & OPT_INCLUDE)
        ParseMasks(m_pInfo->m_strInclude, true);
    if (options & OPT_EXCLUDE)
        ParseMasks(m_pInfo->m_strExclude, false);

    // Renaming works within one file system; drive letters mean nothing here.
    m_nMoveFlags = 0;
    if (op == OP_MOVE && !(options & OPT_FTP_ANY) && !m_strSrcRoot.isEmpty() && !m_strDstRoot.isEmpty()
        && Platform::IsSameFileSystem(m_strSrcRoot, m_strDstRoot))
        m_nMoveFlags = MOVE_BY_RENAME;

    if (m_nRunMode != Listing) {
        // A whole sub-folder may be renamed only when the walk would have taken every entry
        // of it: any mask or filter that leaves files behind rules the shortcut out.
        constexpr quint32 narrowingMasks = MF_INCL_FILES | MF_EXCL_FILES | MF_INCL_DIRS | MF_EXCL_DIRS
            | MF_EXCL_PATHS;
        constexpr quint32 narrowingOptions = OPT_MODIFIED_AFTER | OPT_BY_SIZE | OPT_OVERWRITE_ONLY;
        if (m_nMoveFlags == MOVE_BY_RENAME && !(m_nMaskFlags & narrowingMasks)
            && !(options & narrowingOptions) && (options & OPT_HIDDEN))
            m_nMoveFlags |= MOVE_TREES;
        if (op == OP_DELETE && (options & OPT_SUBDIRS) && m_pLogDlg->IsMainWindowVisible()) {
            const QString question = FormatFwString(IDS_CONFIRM_DELETE, {m_strSrcRoot});
            if (!GetPromptHandler()->ConfirmOkCancel(u"Delete"_s, question))
                return false;
        }
    }

    if ((options & OPT_BY_TARGET_SUBDIR) && !ListTargetRootFolders())
        return false;

    m_bProgress = op != OP_DELETE && op != OP_FIND && !(m_nMoveFlags & MOVE_BY_RENAME);
    m_bCounting = false;
    m_bRemoving = false;
    m_nCount = 0;
    constexpr quint32 listingOptions = OPT_NO_OVERWRITE | OPT_OVERWRITE_ONLY | OPT_MODIFIED_AFTER
        | OPT_BY_SIZE | OPT_FTP_SRC | OPT_FTP_DST;
    m_bListAll = op == OP_UPDATE || op == OP_SYNC || op == OP_FIND || (m_nMaskFlags & MF_INCL_FILES)
        || (options & listingOptions);
    m_strMarker = (options & OPT_FTP_ANY) ? u" (B) "_s : QString();

    ResetTotals();
    m_bIgnoreErrors = options & OPT_IGNORE_ERROR;

    m_nSizeLimit = m_pInfo->m_nBySize;
    if (m_pInfo->m_nBySizeMode & BYSIZE_KB)
        m_nSizeLimit *= 1024;
    else if (m_pInfo->m_nBySizeMode & BYSIZE_MB)
        m_nSizeLimit *= 1048576;

    if (m_bHasTarget)
        FindOverlappingRoots();
    return true;
}

// By Target Subdir: the run covers the source sub-folders named like a folder directly in the
// target root, and not the source root's own files.
bool CFwFind::ListTargetRootFolders()
{
    while (!m_dstList.ListFolder(m_strDstRoot, m_dst.m_hConnect, FF_DIRS, &m_pLogDlg->m_nCancel)) {
        if (PromptRetry(m_strDstRoot) != IDRETRY)
            return false;
    }
    for (const CFwEntry &entry : std::as_const(m_dstEntries))
        m_aInclPaths.append(m_dstEntries.GetName(entry));
    // Set even without folders: then nothing at all is processed.
    m_nMaskFlags |= MF_INCL_PATHS | MF_SKIP_ROOT_FILES;
    m_dstList.Reset();
    return true;
}

// Everything below the roots is reached through open folders from here on, so a link inside
// a tree (or a folder swapped for one while the run goes on) never leads the run elsewhere. A
// root that cannot be opened is left to the listing, which reports it.
void CFwFind::AnchorRoots()
{
    if (!(m_pInfo->m_nOptions & OPT_FTP_SRC))
        m_src.SetRoot(m_strSrcRoot);
    if (m_bHasTarget && !(m_pInfo->m_nOptions & OPT_FTP_DST))
        m_dst.SetRoot(m_strDstRoot);
    m_pAnchor = m_src.Anchor();
    m_dstList.m_pAnchor = m_dst.Anchor();
}

// A run must never feed on its own output (a target inside the source tree) nor write into or
// remove its own source (a source inside the target tree).
void CFwFind::FindOverlappingRoots()
{
    m_strTargetInSource.clear();
    m_strSourceInTarget.clear();
    m_strDstRootName.clear();
    if (m_src.m_hConnect || m_dst.m_hConnect || m_strSrcRoot.isEmpty() || m_strDstRoot.isEmpty())
        return;
    const QString src = ResolvedPath(m_strSrcRoot);
    const QString dst = ResolvedPath(m_strDstRoot);
    m_strTargetInSource = RelativeBelow(dst, src);
    m_strSourceInTarget = RelativeBelow(src, dst);
    QString cleanDst = QDir::cleanPath(m_strDstRoot);
    m_strDstRootName = cleanDst.mid(cleanDst.lastIndexOf(u'/') + 1);
}

void CFwFind::Cancel()
{
    m_pLogDlg->m_nCancel = 1;
}

bool CFwFind::IsCanceled()
{
    return m_pLogDlg->m_nCancel.load() != 0;
}

int CFwFind::Confirm(int kind, const QString &srcPath, const QString &dstPath,
                     const CFindData *srcEntry, const CFindData *dstEntry)
{
    if (kind == FO_COMPARE)
        return CompareFiles(srcPath, dstPath, srcEntry, dstEntry);
    return 1;
}

bool CFwFind::AllocBuffer()
{
    const bool compare = m_pInfo->m_nOpMode == OP_COMPARE;
    if (m_pBuf.isEmpty()) {
        const CFwSettings &settings = FwSettings();
        quint64 kb = (m_pInfo->m_nOptions & OPT_FTP_ANY) ? settings.m_nBufferSizeFTP : settings.m_nBufferSize;
        // 0 would never reach the end of a file, and the byte size must not wrap.
        kb = qBound(quint64(1), kb, MAX_BUFFER_KB);
        m_nBufSize = quint32(kb * 1024);
        m_pBuf.resize(qsizetype(m_nBufSize));
    }
    if (compare && m_pBuf2.size() < m_pBuf.size())
        m_pBuf2.resize(m_pBuf.size());
    const bool ok = !m_pBuf.isEmpty() && (!compare || !m_pBuf2.isEmpty());
    if (!ok)
        Platform::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return ok;
}

void CFwFind::Log(const QString &text)
{
    m_pLogDlg->AppendLine(text);
}

void CFwFind::Progress(quint64 bytes)
{
    if (m_bCounting || !m_bProgress)
        return;
    CRunWindow &window = *m_pLogDlg;
    if (m_nGrandTotal != 0) {
        const quint64 done = (m_nClusterSize ? m_nAllocDone : m_nBytesDone) + bytes;
        window.m_nTotalBytes = m_nGrandTotal;
        window.m_nDoneBytes = done;
        window.SetProgress(m_nGrandTotal, done, m_nGrandFiles, m_nFilesDone);
        return;
    }
    const quint64 done = m_nDirBytesDone + bytes;
    if (!(m_pInfo->m_nOptions & OPT_SUBDIRS)) {
        window.m_nTotalBytes = m_nDirBytes;
        window.m_nDoneBytes = done;
    }
    window.SetProgress(m_nDirBytes, done, m_nDirFiles, m_nDirFilesDone);
}
