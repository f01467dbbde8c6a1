// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwFind.h"

#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunWindow.h"

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
// Both sides listed locally as regular files of one size: their type needs no second look.
bool ComparesListedFiles(const CFindData &a, const CFindData &b)
{
    const auto regular = [](const CFindData &entry) {
        return S_ISREG(entry.m_nMode) && !(entry.m_dwAttributes & FILE_ATTRIBUTE_DEVICE);
    };
    return regular(a) && regular(b) && a.m_nFileSize == b.m_nFileSize;
}
} // namespace

int CFwFind::CompareFiles(const QString &srcPath, const QString &dstPath, const CFindData *srcEntry,
                          const CFindData *dstEntry)
{
    if (!srcEntry || !dstEntry)
        return 1;
    const quint32 settings = FwSettings().m_nCompare;
    const quint64 srcSize = srcEntry->m_nFileSize;
    const quint64 dstSize = dstEntry->m_nFileSize;
    // Files of different size are not examined further.
    if (srcSize != dstSize) {
        if (settings & CMP_SIZE) {
            WriteNote(srcSize < dstSize ? u"  <<< Shorter >>>"_s : u"  <<< Longer >>>"_s);
            ++m_nCount;
        }
        return 1;
    }
    int result = 1;
    // Two empty files are never read.
    if (srcSize != 0 && (settings & CMP_CONTENT)) {
        const int same = (srcEntry->IsLink() || dstEntry->IsLink())
            ? CompareLinks(srcPath, dstPath, *srcEntry, *dstEntry)
            : CompareContents(srcPath, dstPath, ComparesListedFiles(*srcEntry, *dstEntry) ? qint64(srcSize) : -1);
        if (same < 0) {
            WriteNote(u"  <<< Mismatch >>>"_s);
            ++m_nCount;
            return 1;
        }
        if (same == 0)
            result = 0;
    }
    if (settings & CMP_TIME) {
        const int order = CompareTimes(srcEntry->m_ftLastWrite, dstEntry->m_ftLastWrite);
        if (order != 0) {
            WriteNote(order > 0 ? u"  < newer >"_s : u"  < older >"_s);
            ++m_nCount;
        }
    }
    return result;
}

// Links are never read through: two links are the same when they point at the same text.
int CFwFind::CompareLinks(const QString &srcPath, const QString &dstPath, const CFindData &srcEntry,
                          const CFindData &dstEntry)
{
    if (srcEntry.IsLink() != dstEntry.IsLink())
        return -1;
    QByteArray ours, theirs;
    if (!m_src.ReadLink(srcPath, ours) || !m_dst.ReadLink(dstPath, theirs))
        return 0;
    return ours == theirs ? 1 : -1;
}

void CFwFind::WriteNote(const QString &note)
{
    m_pLogDlg->ShowLog(true);
    m_strNote = note;
}

// Compare: entries that exist on one side only, source side first, each in listing order.
// Folders carry the separator in front of their name.
void CFwFind::ListOneSideEntries(FolderReport &report)
{
    const quint32 settings = FwSettings().m_nCompare;
    const auto line = [](QStringView side, const CFwEntryList &list, const CFwEntry &entry) {
        QString text = side.toString();
        if (entry.IsWalkableDir())
            text += u'/';
        text += list.GetName(entry);
        return text;
    };
    if (settings & CMP_SRC_ALONE) {
        for (qsizetype i = 0; i < m_srcEntries.GetCount(); ++i) {
            const CFwEntry &s = m_srcEntries.GetAt(i);
            // A file whose twin was not compared (No Overwrite) still exists on both sides.
            if ((s.m_dwAttributes & ATTR_MARK) || m_aPartner[size_t(i)] >= 0)
                continue;
            WriteHeaderOnce(report, false);
            Log(line(u"  < Source > ", m_srcEntries, s));
        }
    }
    if (settings & CMP_DST_ALONE) {
        for (const CFwEntry &t : std::as_const(m_dstEntries)) {
            if (t.m_dwAttributes & ATTR_MARK)
                continue;
            WriteHeaderOnce(report, true);
            Log(line(u"  < Target > ", m_dstEntries, t));
        }
    }
}
