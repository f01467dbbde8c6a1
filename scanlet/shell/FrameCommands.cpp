// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/FrameCommands.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

constexpr auto NO_ICON = QStyle::SP_CustomBase;

// Prompt and tip come from one text, "prompt\ntip", as the commands' strings are stored.
CommandInfo Command(int id, const QString &menu, const QString &text, const QString &icon = {},
                    QStyle::StandardPixmap fallback = NO_ICON)
{
    const qsizetype lf = text.indexOf(u'\n');
    return {id, menu, text.left(lf), lf < 0 ? QString() : text.mid(lf + 1), icon, fallback};
}

const QList<CommandInfo> &Commands()
{
    static const QList<CommandInfo> commands = {
        Command(ID_UP, {}, u"１つ上のフォルダへ\n上へ(BS)"_s, u"go-up"_s, QStyle::SP_FileDialogToParent),
        Command(ID_NEW_FOLDER, u"&New Folder"_s, u"新しいフォルダの作成\n新しいフォルダの作成"_s,
                u"folder-new"_s, QStyle::SP_FileDialogNewFolder),
        Command(ID_BACK, {}, u"前のフォルダへ戻る\n戻る"_s, u"go-previous"_s, QStyle::SP_ArrowBack),
        Command(ID_FORWARD, {}, u"次のフォルダへ進む\n進む"_s, u"go-next"_s, QStyle::SP_ArrowForward),
        Command(ID_NEW_FILE, u"New &File"_s, u"新しいファイルの作成\n新しいファイルの作成"_s,
                u"document-new"_s, QStyle::SP_FileIcon),
        Command(ID_DELETE, u"&Delete"_s, u"選択されたオブジェクトの削除\n削除(Del)"_s,
                u"edit-delete"_s, QStyle::SP_TrashIcon),
        Command(ID_DELETE_FOR_GOOD, u"Delete for &Good\tShift+Del"_s,
                u"Delete the selected items without the trash\nDelete for good (Shift+Del)"_s),
        Command(ID_EMPTY_TRASH, u"&Empty Trash"_s, u"Delete every item in the trash for good\nEmpty Trash"_s,
                u"user-trash"_s, QStyle::SP_TrashIcon),
        Command(ID_RENAME, u"Rena&me\tF2"_s, u"選択されたオブジェクトの名前の変更\n名前の変更"_s),
        Command(ID_EXTRACT, {}, u"圧縮ファイルをここへ解凍\n解凍"_s, u"archive-extract"_s,
                QStyle::SP_ArrowDown),
        Command(ID_COMPRESS, {}, u"選択したファイル/フォルダを圧縮\n圧縮"_s, u"archive-insert"_s,
                QStyle::SP_ArrowUp),
        Command(ID_INVERT_SELECT, u"&Invert Select"_s, u"オブジェクトの選択を反転\n選択の反転"_s),
        Command(ID_FILE_MASK, u"File &Mask"_s, u"表示するファイルのマスクを設定\nファイルマスク"_s,
                u"view-filter"_s, QStyle::SP_FileDialogContentsView),
        Command(ID_COPY_PATH, u"Copy &Path"_s, u"表示中のフルパス名をコピー\nパス名のコピー"_s),
        Command(ID_REFRESH, u"&Refresh\tF5"_s, u"オブジェクトを最新の状態に更新\n更新(F5)"_s,
                u"view-refresh"_s, QStyle::SP_BrowserReload),
        Command(ID_TREE_SIZE, u"Tree Si&ze"_s,
                u"フォルダに含まれるファイルの合計サイズを計算\nツリーサイズ"_s),
        Command(ID_REAL_NAME, u"Real &Name"_s,
                u"ファイル名の大文字小文字をそのまま表示\nファイル名をそのまま表示"_s),
        Command(ID_LARGE_ICONS, u"Lar&ge Icons"_s, u"大きいアイコンで表示"_s, u"view-list-icons"_s,
                QStyle::SP_FileDialogListView),
        Command(ID_DETAILS, u"&Details"_s, u"詳しい情報を表示"_s, u"view-list-details"_s,
                QStyle::SP_FileDialogDetailedView),
        Command(ID_THUMBNAILS, u"Thumbnails"_s, u"サムネイルを表示"_s, u"view-preview"_s,
                QStyle::SP_FileDialogInfoView),
        Command(ID_EXPAND_SUBFOLDERS, u"E&xpand Subfoldes"_s,
                u"サブフォルダ下のファイルも検索して表示\nサブフォルダを展開"_s, u"view-list-tree"_s,
                QStyle::SP_DirOpenIcon),
        Command(ID_STOP, {}, u"検索の中止\n中止"_s, u"process-stop"_s, QStyle::SP_BrowserStop),
        Command(ID_SELECT_DUPLICATES, u"Select Duplicate files"_s,
                u"サイズも中身も同一のファイルを選択\n重複ファイル選択"_s),
        Command(ID_COPY_TITLE, u"Copy &Title"_s, {}),
        Command(ID_SELECT_AND_EXIT, u"OK"_s, u"現在のフォルダを選択して終了\nフォルダ選択・終了"_s),
        Command(ID_SELECT_ALL, u"Select &All\tCtrl+A"_s, u"全てのオブジェクトを選択\n全選択(Ctrl+A)"_s,
                u"edit-select-all"_s, QStyle::SP_DialogApplyButton),
        Command(ID_ABOUT, u"&About Browser..."_s,
                u"Scanletの情報、バージョンそして著作権を表示\nバージョン情報"_s),
        Command(ID_EXIT, u"E&xit"_s, u"Scanletを終了\n終了"_s),
        Command(ID_HELP, u"Contents..."_s, u"Scanletのヘルプを表示\nヘルプ"_s),
        Command(ID_VIEW_TOOLBAR, u"&Toolbar"_s,
                u"ツール バーの表示/非表示\nツール バーの表示/非表示"_s),
        Command(ID_VIEW_STATUSBAR, u"&Status Bar"_s,
                u"ステータス バーの表示/非表示\nステータス バーの表示/非表示"_s),
    };
    return commands;
}

} // namespace

const CommandInfo &FindCommand(int nId)
{
    static const CommandInfo none{0, {}, {}, {}, {}, NO_ICON};
    for (const CommandInfo &info : Commands())
        if (info.nId == nId)
            return info;
    return none;
}
