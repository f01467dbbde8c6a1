// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwStrings.h"

#include "common/PrintfText.h"

using namespace Qt::StringLiterals;

QString LoadFwString(int id)
{
    switch (id) {
    case IDS_ABOUT_MENU: return u"ﾊﾞｰｼﾞｮﾝ情報(Ferrow) (&A)..."_s;
    case IDS_APP_NAME: return u"Ferrow"_s;
    case IDS_DELETE_SHEET: return u"\"%s\"シートを削除しますか？"_s;
    case IDS_ENTER_PATH: return u"パスを入力してください。"_s;
    case IDS_SAME_PATHS: return u"送り側と受け側のパスが同じです。"_s;
    case IDS_SUMMARY_FILES: return u"%d file(s), %sKB"_s;
    case IDS_SUMMARY_NO_MISMATCH: return u"%d file(s) compared, no mismatch"_s;
    case IDS_SUMMARY_MISMATCHED: return u"%d file(s) compared, %d file(s) mismatched"_s;
    case IDS_CANCELED: return u"*** Canceled"_s;
    case IDS_ERROR_NOTE: return u"  *** Error(%d)"_s;
    case IDS_SUMMARY_TREES: return u"%d file(s), %d tree(s) moved"_s;
    case IDS_CONFIRM_DELETE: return u"\"%s\"内のファイルを削除してもよろしいですか？"_s;
    case IDS_SUMMARY_REMOVED: return u"%d file(s), %sKByte, %d file(s) Removed"_s;
    case IDS_CALCULATING: return u"Calculate total size ..."_s;
    case IDS_REMAINING: return u"%2d:%02d remaining"_s;
    case IDS_RUN_SHEETS: return u"%d個のシートを実行します。よろしいですか？"_s;
    case IDS_INI_NOT_FOUND: return u"ferrow.iniファイルが見つかりません。"_s;
    case IDS_INI_SAVED: return u"環境設定をferrow.iniファイルへ保存しました。"_s;
    case IDS_INI_LOADED: return u"環境設定をferrow.iniファイルから読込みました。"_s;
    case IDS_ENV_NOT_FOUND: return u"環境変数\"%s\"が見つかりません。"_s;
    case IDS_INI_NOT_SAVED: return u"環境設定をferrow.iniファイルへ保存できませんでした。"_s;
    case IDS_ATTRIBUTES_NOT_KEPT: return u"  (extended attributes not kept: %s)"_s;
    case IDS_GUARD_MOST:
        return u"Sync would remove %d of the %d file(s) in the target folder.\nRemove them?"_s;
    case IDS_GUARD_EMPTY_SOURCE:
        return u"The source folder is empty: Sync would remove %d of the %d file(s) in the target folder."
               u"\nRemove them?"_s;
    case IDS_GUARD_KEPT: return u"*** Nothing removed: Sync would have removed %d of the %d file(s) in the target"_s;
    case IDS_RANGE_INTEGER: return u"%1 から %2 までの整数を入力してください。"_s;
    case IDS_MAX_CHARS: return u"%1 文字以内で入力してください。"_s;
    case IDS_POSITIVE_INTEGER: return u"正の整数を入力してください。"_s;
    case IDS_ADD_SHEET: return u"Add Sheet"_s;
    case IDS_RENAME_LABEL: return u"Rename Label"_s;
    case IDS_SOURCE: return u"Source"_s;
    case IDS_TARGET: return u"Target"_s;
    case IDS_CLOSE: return u"Close"_s;
    case IDS_TRANSFER_CAPTION: return u"環境の移行"_s;
    case IDS_TRANSFER_QUESTION: return u"Ferrowの環境設定を、ferrow.iniファイルへ保存、\nまたは読込みます。"_s;
    case IDS_TRANSFER_SAVE: return u"保存(&S)"_s;
    case IDS_TRANSFER_LOAD: return u"読込み(&L)"_s;
    case IDS_TRANSFER_CANCEL: return u"キャンセル"_s;
    case IDS_TRAY_OPEN: return u"Ferrowを開く(&O)"_s;
    case IDS_TRAY_START_BROWSER: return u"Scanletの起動(&B)"_s;
    case IDS_TRAY_EXIT: return u"Ferrowの終了(&X)"_s;
    case IDS_TRAY_RUN_BACKUP_SET: return u"バックアップ実行(&E)"_s;
    case IDS_HELP_CAPTION: return u"Ferrow Help"_s;
    case IDS_STORE_NOT_FILE: return u"\"%s\" is not a regular file: the settings are neither read nor written."_s;
    case IDS_ABOUT_CAPTION: return u"ﾊﾞｰｼﾞｮﾝ情報 Ferrow"_s;
    case IDS_ABOUT_VERSION: return u"Ferrow Version 1.50"_s;
    default: return {};
    }
}

QString FormatFwString(int id, const QStringList &args)
{
    return FormatPrintf(LoadFwString(id), args);
}
