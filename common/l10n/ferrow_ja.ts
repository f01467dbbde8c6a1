<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CComboToolBar</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder to open, with an optional file mask</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCompareDlg</name>
    <message>
        <source>Compare Listing Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in &amp;Source alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in &amp;Target alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Longer or Shorter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Newer or Older</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDateDialog</name>
    <message>
        <source>Date Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CErrorDlg</name>
    <message>
        <source>filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip to &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFerrowDlg</name>
    <message>
        <source>Ferrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gather</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include mask:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclude mask:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subdirectories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Target Subdir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modified After</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Log:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Execute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Listing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sheets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for the source folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source is an FTP folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for the target folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target is an FTP folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include mask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclude mask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modified after date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move sheet left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move sheet right</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFileOpDlg</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLabelDlg</name>
    <message>
        <source>Add Sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Label:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLogDlg</name>
    <message>
        <source>Hide Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;avorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add to Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add the folder shown to the favorites</source>
        <translation>現在のパスをお気に入りに追加</translation>
    </message>
    <message>
        <source>&amp;Organize Favorites...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the list of favorites to arrange it</source>
        <translation>お気に入りの一覧を表示して整理</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>COptionsDlg</name>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stay in the notification area</source>
        <translation>タスクバーに常駐する</translation>
    </message>
    <message>
        <source>Use the desktop&apos;s folder picker</source>
        <translation>シェルのブラウザを使う</translation>
    </message>
    <message>
        <source>Largest history</source>
        <translation>ヒストリーの最大数</translation>
    </message>
    <message>
        <source>Scheduled backup at:</source>
        <translation>定時 backup ：</translation>
    </message>
    <message>
        <source>o&apos;clock</source>
        <translation>時</translation>
    </message>
    <message>
        <source>Copy buffer size</source>
        <translation>コピー用バッファサイズ</translation>
    </message>
    <message>
        <source>Normal:</source>
        <translation>通常:</translation>
    </message>
    <message>
        <source>KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP:</source>
        <translation>FTP転送:</translation>
    </message>
    <message>
        <source>Save the log to a file, runs:</source>
        <translation>Logをファイルに保存 ： 履歴</translation>
    </message>
    <message>
        <source>Tabs in several rows</source>
        <translation>タブを複数行表示</translation>
    </message>
    <message>
        <source>Compare file times rounded</source>
        <translation>ファイルの時刻を丸めて比較</translation>
    </message>
    <message>
        <source>Stop counting the total bytes</source>
        <translation>総バイト数の計算をやめる</translation>
    </message>
    <message>
        <source>Open the Log</source>
        <translation>Logを開く</translation>
    </message>
    <message>
        <source>Move Settings...</source>
        <translation>環境の移行...</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour of the scheduled backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Runs kept in the log file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSizeDialog</name>
    <message>
        <source>Size Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Larger than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Equal to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Smaller than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSlListView</name>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSlTreeView</name>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSortDialog</name>
    <message>
        <source>Organize Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Delete (Del)</source>
        <translation>削除(Del)</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>項目を上へ</translation>
    </message>
    <message>
        <source>Move Up (Alt+Up)</source>
        <translation>項目を上へ(Alt+↑)</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>項目を下へ</translation>
    </message>
    <message>
        <source>Move Down (Alt+Down)</source>
        <translation>項目を下へ(Alt+↓)</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommonStrings</name>
    <message>
        <source>The transfer between the two remote sides failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write-protected. Make it writable and go on?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; already exists. Replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorMessages</name>
    <message>
        <source>no such file or folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many open files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the target is on another file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not possible for this kind of file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a file of that name exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invalid argument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no space left on the device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many levels of symbolic links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot copy &apos;%1&apos; to &apos;%2&apos;: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot copy &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot move &apos;%1&apos; to &apos;%2&apos;: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot move &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot rename &apos;%1&apos; to &apos;%2&apos;: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot rename &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot compare &apos;%1&apos; with &apos;%2&apos;: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot compare &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot delete &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrameCommands</name>
    <message>
        <source>Go to the parent folder
Up (Backspace)</source>
        <translation>１つ上のフォルダへ
上へ(BS)</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new folder
New Folder</source>
        <translation>新しいフォルダの作成
新しいフォルダの作成</translation>
    </message>
    <message>
        <source>Go back to the previous folder
Back</source>
        <translation>前のフォルダへ戻る
戻る</translation>
    </message>
    <message>
        <source>Go forward to the next folder
Forward</source>
        <translation>次のフォルダへ進む
進む</translation>
    </message>
    <message>
        <source>New &amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new file
New File</source>
        <translation>新しいファイルの作成
新しいファイルの作成</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected items
Delete (Del)</source>
        <translation>選択されたオブジェクトの削除
削除(Del)</translation>
    </message>
    <message>
        <source>Rena&amp;me	F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename the selected item
Rename</source>
        <translation>選択されたオブジェクトの名前の変更
名前の変更</translation>
    </message>
    <message>
        <source>Extract the archive here
Extract</source>
        <translation>圧縮ファイルをここへ解凍
解凍</translation>
    </message>
    <message>
        <source>Compress the selected files and folders
Compress</source>
        <translation>選択したファイル/フォルダを圧縮
圧縮</translation>
    </message>
    <message>
        <source>&amp;Invert Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert the selection
Invert Selection</source>
        <translation>オブジェクトの選択を反転
選択の反転</translation>
    </message>
    <message>
        <source>File &amp;Mask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show only the files that match a mask
File Mask</source>
        <translation>表示するファイルのマスクを設定
ファイルマスク</translation>
    </message>
    <message>
        <source>Copy &amp;Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the full path of the folder shown
Copy Path</source>
        <translation>表示中のフルパス名をコピー
パス名のコピー</translation>
    </message>
    <message>
        <source>&amp;Refresh	F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the folder again
Refresh (F5)</source>
        <translation>オブジェクトを最新の状態に更新
更新(F5)</translation>
    </message>
    <message>
        <source>Tree Si&amp;ze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add up the size of the files in each folder
Tree Size</source>
        <translation>フォルダに含まれるファイルの合計サイズを計算
ツリーサイズ</translation>
    </message>
    <message>
        <source>Real &amp;Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show file names with their case as stored
Real Name</source>
        <translation>ファイル名の大文字小文字をそのまま表示
ファイル名をそのまま表示</translation>
    </message>
    <message>
        <source>Lar&amp;ge Icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show large icons</source>
        <translation>大きいアイコンで表示</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>詳しい情報を表示</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show thumbnails</source>
        <translation>サムネイルを表示</translation>
    </message>
    <message>
        <source>E&amp;xpand Subfolders</source>
        <translation>E&amp;xpand Subfoldes</translation>
    </message>
    <message>
        <source>List the files of all subfolders too
Expand Subfolders</source>
        <translation>サブフォルダ下のファイルも検索して表示
サブフォルダを展開</translation>
    </message>
    <message>
        <source>Stop reading
Stop</source>
        <translation>検索の中止
中止</translation>
    </message>
    <message>
        <source>Select Duplicate files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select files whose size and content equal another&apos;s
Select Duplicates</source>
        <translation>サイズも中身も同一のファイルを選択
重複ファイル選択</translation>
    </message>
    <message>
        <source>Copy &amp;Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the current folder and close
Choose Folder</source>
        <translation>現在のフォルダを選択して終了
フォルダ選択・終了</translation>
    </message>
    <message>
        <source>Select &amp;All	Ctrl+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select all items
Select All (Ctrl+A)</source>
        <translation>全てのオブジェクトを選択
全選択(Ctrl+A)</translation>
    </message>
    <message>
        <source>&amp;About Browser...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version and copyright of Scanlet
About</source>
        <translation>Scanletの情報、バージョンそして著作権を表示
バージョン情報</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Scanlet
Exit</source>
        <translation>Scanletを終了
終了</translation>
    </message>
    <message>
        <source>Contents...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the Scanlet manual
Help</source>
        <translation>Scanletのヘルプを表示
ヘルプ</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toolbar</source>
        <translation>ツール バーの表示/非表示
ツール バーの表示/非表示</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the status bar
Status Bar</source>
        <translation>ステータス バーの表示/非表示
ステータス バーの表示/非表示</translation>
    </message>
    <message>
        <source>Cut the selected files
Cut</source>
        <translation>選択されたファイルを切り取り
切り取り</translation>
    </message>
    <message>
        <source>Copy the selected files
Copy</source>
        <translation>選択されたファイルをコピー
コピー</translation>
    </message>
    <message>
        <source>Paste the files
Paste</source>
        <translation>ファイルを貼り付け
貼り付け</translation>
    </message>
    <message>
        <source>Go to the home folder
Home</source>
        <translation>ホームフォルダへ移動
ホーム</translation>
    </message>
    <message>
        <source>Show or hide files whose names begin with a dot
Hidden Files</source>
        <translation>名前がドットで始まるファイルの表示/非表示
隠しファイルの表示</translation>
    </message>
</context>
<context>
    <name>FwStrings</name>
    <message>
        <source>&amp;About Ferrow...</source>
        <translation>ﾊﾞｰｼﾞｮﾝ情報(Ferrow) (&amp;A)...</translation>
    </message>
    <message>
        <source>Delete the sheet &quot;%s&quot;?</source>
        <translation>&quot;%s&quot;シートを削除しますか？</translation>
    </message>
    <message>
        <source>Enter a path.</source>
        <translation>パスを入力してください。</translation>
    </message>
    <message>
        <source>The source and target paths are the same.</source>
        <translation>送り側と受け側のパスが同じです。</translation>
    </message>
    <message>
        <source>Delete the files in &quot;%s&quot;?</source>
        <translation>&quot;%s&quot;内のファイルを削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>Calculate total size ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%2d:%02d remaining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run %d sheet(s)?</source>
        <translation>%d個のシートを実行します。よろしいですか？</translation>
    </message>
    <message>
        <source>The file ferrow.ini was not found.</source>
        <translation>ferrow.iniファイルが見つかりません。</translation>
    </message>
    <message>
        <source>The settings were saved to ferrow.ini.</source>
        <translation>環境設定をferrow.iniファイルへ保存しました。</translation>
    </message>
    <message>
        <source>The settings were loaded from ferrow.ini.</source>
        <translation>環境設定をferrow.iniファイルから読込みました。</translation>
    </message>
    <message>
        <source>The environment variable &quot;%s&quot; is not set.</source>
        <translation>環境変数&quot;%s&quot;が見つかりません。</translation>
    </message>
    <message>
        <source>The settings could not be saved to ferrow.ini.</source>
        <translation>環境設定をferrow.iniファイルへ保存できませんでした。</translation>
    </message>
    <message>
        <source>Sync would remove %d of the %d file(s) in the target folder.
Remove them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The source folder is empty: Sync would remove %d of the %d file(s) in the target folder.
Remove them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a whole number from %1 to %2.</source>
        <translation>%1 から %2 までの整数を入力してください。</translation>
    </message>
    <message>
        <source>Enter at most %1 characters.</source>
        <translation>%1 文字以内で入力してください。</translation>
    </message>
    <message>
        <source>Enter a positive whole number.</source>
        <translation>正の整数を入力してください。</translation>
    </message>
    <message>
        <source>Add Sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Settings</source>
        <translation>環境の移行</translation>
    </message>
    <message>
        <source>Save the settings of Ferrow to ferrow.ini,
or load them from it.</source>
        <translation>Ferrowの環境設定を、ferrow.iniファイルへ保存、
または読込みます。</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>読込み(&amp;L)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>&amp;Open Ferrow</source>
        <translation>Ferrowを開く(&amp;O)</translation>
    </message>
    <message>
        <source>Start the &amp;Browser</source>
        <translation>Scanletの起動(&amp;B)</translation>
    </message>
    <message>
        <source>E&amp;xit Ferrow</source>
        <translation>Ferrowの終了(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Run the Backup Set</source>
        <translation>バックアップ実行(&amp;E)</translation>
    </message>
    <message>
        <source>Ferrow Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%s&quot; is not a regular file: the settings are neither read nor written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Ferrow</source>
        <translation>ﾊﾞｰｼﾞｮﾝ情報 Ferrow</translation>
    </message>
</context>
<context>
    <name>ShellStrings</name>
    <message>
        <source>About Scanlet</source>
        <translation>バージョン情報(Scanlet)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file: the settings are neither read nor written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SlFileOpStrings</name>
    <message>
        <source>Delete %d file(s) or folder(s)?</source>
        <translation>%d個のファイルまたはフォルダを削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>Delete &apos;%s&apos; and every file and folder in it?</source>
        <translation>&apos;%s&apos;以下の全てのファイルまたはフォルダを削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>Calculate total size ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%2d:%02d remaining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another file operation is still running; try again when it has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%s&quot; cannot be moved or copied into itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The items are already in this folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard holds no files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%s&quot; is a mount point: it and the file system mounted there were left alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %d file(s) or folder(s) to the trash?</source>
        <translation>%d個のファイルまたはフォルダをごみ箱へ移動してもよろしいですか？</translation>
    </message>
    <message>
        <source>Move &apos;%s&apos; and everything in it to the trash?</source>
        <translation>&apos;%s&apos;以下の全てのファイルまたはフォルダをごみ箱へ移動してもよろしいですか？</translation>
    </message>
    <message>
        <source>There is no trash where these items are: %d file(s) or folder(s) will be deleted for good. Delete them?</source>
        <translation>ごみ箱のない場所です。%d個のファイルまたはフォルダを完全に削除します。削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>There is no trash where &apos;%s&apos; is: it will be deleted for good with everything in it. Delete it?</source>
        <translation>ごみ箱のない場所です。&apos;%s&apos;以下の全てのファイルまたはフォルダを完全に削除します。削除してもよろしいですか？</translation>
    </message>
</context>
<context>
    <name>SlStrings</name>
    <message>
        <source>&quot;%s&quot; was not found.</source>
        <translation>&quot;%s&quot;が見つかりません。</translation>
    </message>
    <message>
        <source>Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d object(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d object(s), %sKB total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d object(s), %sKB selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search: %s ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listing: %s ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d file(s), %s ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cluster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name cannot contain &quot;/&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no application)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy &amp;Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rena&amp;me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;Terminal Here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%s (default)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No application is set to open &quot;%s&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The terminal &quot;%s&quot; cannot be started. Set TERMINAL to the terminal program to use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xtract Here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive cannot be read: %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%s&quot; cannot be extracted: %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%s&quot; needs %s bytes, but only %s bytes are free there. Nothing was extracted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%s&quot;: %d entries were not extracted:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>... and %d more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%s&quot; cannot be opened: %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracting: %s ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>absolute path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>path leads out of the folder (&quot;..&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>link points outside the folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a link or file stands in its path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exists already</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>encrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a file, folder or link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>holds more data than the archive declares</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be decoded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files of the same size were found.</source>
        <translation>同一サイズのファイルが見つかりません。</translation>
    </message>
    <message>
        <source>%d file(s) have the same size as another file.
Compare their contents?</source>
        <translation>%d個のファイルが他のファイルと同一サイズです。
内容を比較しますか？</translation>
    </message>
    <message>
        <source>%d file(s) are identical to another file.</source>
        <translation>%d個のファイルが他のファイルと同一です。</translation>
    </message>
    <message>
        <source>No identical files were found.</source>
        <translation>同一のファイルはありません。</translation>
    </message>
    <message>
        <source>Reading the first block of %d file(s) ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
