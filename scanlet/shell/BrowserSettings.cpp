// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/BrowserSettings.h"

#include "common/HistoryList.h"
#include "common/ProfileKeys.h"
#include "common/platform/ProfileStore.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// S is the settings section that every non-placement key below is read from and written to.
const QString &S = PROFILE_SECTION_SETTINGS;
const QString LIST_BROWSE = u"Browse"_s;
const QString LIST_FAVOR = u"Favor"_s;
const QString LIST_THUMB = u"Thumb"_s;

} // namespace

QString BrowserSettings::PlacementSection() const
{
    // Id 0 gives "Frame0", and a field id such as 2 gives "Frame2".
    return u"Frame%1"_s.arg(m_nId);
}

void BrowserSettings::Load(const CProfileStore &store)
{
    m_strBrowseFolder = store.GetString(S, u"BrowseFolder"_s);
    // The defaults here match the members' initialisers, so a missing key leaves the same value as
    // a fresh record.
    m_nBufferSize = store.GetInt(S, PROFILE_BUFFER_SIZE, 1024);
    m_nBufferSizeFTP = store.GetInt(S, PROFILE_BUFFER_SIZE_FTP, 32);
    m_nHistoryCount = store.GetInt(S, PROFILE_HISTORY_COUNT, 10);
    m_nViewStyle = store.GetInt(S, u"ViewStyle"_s, 1);
    m_bFlatToolBar = store.GetInt(S, u"FlatToolBar"_s, 1);
    m_nNetWalk = store.GetInt(S, u"NetWalk"_s, 0);
    m_nSnap = store.GetInt(S, u"Snap"_s, 10);
    LoadHistoryList(store, LIST_BROWSE, m_aBrowse);
    LoadHistoryList(store, LIST_FAVOR, m_aFavor);
    LoadHistoryList(store, LIST_THUMB, m_aThumb);
    LoadColumns(store);
}

void BrowserSettings::LoadPlacement(const CProfileStore &store)
{
    const QString section = PlacementSection();
    // Stored numbers are outside input: a rectangle beyond any screen would overflow QRect's
    // edges; the frame fits what is left to its screen.
    constexpr int MAX_COORD = 32767;
    auto read = [&](const QString &key, int fallback, int low) {
        // Each value is clamped to [low, 32767]: a stored width of -5 becomes 0, and an x of
        // 100000 becomes 32767.
        return std::clamp(store.GetInt(section, key, fallback), low, MAX_COORD);
    };
    const int left = read(u"XPos"_s, 0, -MAX_COORD);
    const int top = read(u"YPos"_s, 0, -MAX_COORD);
    const int width = read(u"Width"_s, 0, 0);
    const int height = read(u"Height"_s, 0, 0);
    m_rcWindow = QRect(left, top, width, height);
    m_nSplitPos = read(u"SplitPos"_s, 200, 0);
    // Maximized, BarState and SnapFlag are read as stored, without clamping.
    m_bMaximized = store.GetInt(section, u"Maximized"_s, 0);
    m_nBarState = store.GetInt(section, u"BarState"_s, 3);
    m_nSnapFlag = store.GetInt(section, u"SnapFlag"_s, 0);
}

namespace {

// mine merged with what the store holds now; written when that differs. limit 0: no limit.
void SaveMergedList(CProfileStore &store, const QString &name, QStringList &mine,
                    const QStringList &base, int limit)
{
    QStringList theirs;
    // theirs is what the store holds now, which may include changes from other windows or the copy
    // tool since load.
    LoadHistoryList(store, name, theirs);
    // base, the list as this window last loaded or saved it, is passed along with mine and theirs
    // to MergeHistoryList.
    QStringList merged = MergeHistoryList(mine, base, theirs);
    // Truncation keeps the first limit entries: with limit 10 and 12 merged entries, the last 2
    // are dropped.
    if (limit > 0 && merged.size() > limit)
        merged.resize(limit);
    if (merged != theirs)
        SaveHistoryList(store, name, merged);
    // mine takes the merged list even when nothing was written, so the window shows the other
    // writers' entries too.
    mine = merged;
}

} // namespace

void BrowserSettings::Save(CProfileStore &store, BrowserSettings &stored)
{
    // The write lock is held until the function returns, covering both syncs and every write in
    // between.
    CStoreWriteLock lock(store);
    store.Sync(); // what other windows and the copy tool wrote meanwhile
    // Each value is compared with stored, not with the store's current value, so a key this window
    // left alone is never overwritten even if another writer changed it.
    auto writeInt = [&store](const QString &section, const QString &key, int value, int was) {
        if (value != was)
            store.WriteInt(section, key, value);
    };
    // A pick never changes where the stand-alone browser opens.
    if (!IsPickMode() && m_strBrowseFolder != stored.m_strBrowseFolder)
        store.WriteString(S, u"BrowseFolder"_s, m_strBrowseFolder);
    writeInt(S, u"ViewStyle"_s, m_nViewStyle, stored.m_nViewStyle);
    writeInt(S, u"FlatToolBar"_s, m_bFlatToolBar, stored.m_bFlatToolBar);
    writeInt(S, u"NetWalk"_s, m_nNetWalk, stored.m_nNetWalk);
    writeInt(S, u"Snap"_s, m_nSnap, stored.m_nSnap);

    const QString section = PlacementSection();
    const QRect &was = stored.m_rcWindow;
    writeInt(section, u"XPos"_s, m_rcWindow.left(), was.left());
    writeInt(section, u"YPos"_s, m_rcWindow.top(), was.top());
    writeInt(section, u"Width"_s, m_rcWindow.width(), was.width());
    writeInt(section, u"Height"_s, m_rcWindow.height(), was.height());
    writeInt(section, u"SplitPos"_s, m_nSplitPos, stored.m_nSplitPos);
    writeInt(section, u"Maximized"_s, m_bMaximized, stored.m_bMaximized);
    writeInt(section, u"BarState"_s, m_nBarState, stored.m_nBarState);
    writeInt(section, u"SnapFlag"_s, m_nSnapFlag, stored.m_nSnapFlag);

    SaveMergedList(store, LIST_BROWSE, m_aBrowse, stored.m_aBrowse, m_nHistoryCount);
    // Favorites pass limit 0 and are never truncated.
    SaveMergedList(store, LIST_FAVOR, m_aFavor, stored.m_aFavor, 0);
    SaveMergedList(store, LIST_THUMB, m_aThumb, stored.m_aThumb, m_nHistoryCount);
    // Widths and order are written together when either one differs.
    if (m_anColumnWidth != stored.m_anColumnWidth || m_anColumnOrder != stored.m_anColumnOrder)
        SaveColumns(store);
    store.Sync();

    const QString storedFolder = stored.m_strBrowseFolder;
    // After saving, stored mirrors this record. In pick mode the folder was not written, so stored
    // keeps its old folder and the next Save compares against what the store really holds.
    stored = *this;
    if (IsPickMode())
        stored.m_strBrowseFolder = storedFolder;
}
