// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlDeleteQuestion.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "common/PromptHandler.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpStrings.h"
#include "scanlet/fileops/SlTrash.h"

#include <QSet>

namespace {

// GIO's answer depends on the folder that holds an item (may it be written, has its file system
// a trash), so one item of each folder is asked about.
bool AllCanMoveToTrash(const QStringList &paths)
{
    QSet<QString> folders;
    for (const QString &path : paths) {
        const QString folder = ParentFolder(path);
        if (folders.contains(folder))
            continue;
        if (!CanMoveToTrash(path))
            return false;
        folders.insert(folder);
    }
    return true;
}

} // namespace

int AskDeleteQuestion(const QStringList &paths, bool forGood, const QString &folderName)
{
    const bool trash = !forGood && AllCanMoveToTrash(paths);
    int textId = 0;
    if (trash)
        textId = folderName.isEmpty() ? IDS_SL_TRASH_QUESTION : IDS_SL_TRASH_TREE_QUESTION;
    else if (forGood)
        textId = folderName.isEmpty() ? IDS_SL_DELETE_QUESTION : IDS_SL_DELETE_TREE_QUESTION;
    else
        textId = folderName.isEmpty() ? IDS_SL_NO_TRASH_QUESTION : IDS_SL_NO_TRASH_TREE_QUESTION;
    const QString question = folderName.isEmpty()
        ? FormatPrintf(LoadSlFileOpString(textId), {QString::number(paths.size())})
        : FormatPrintf(LoadSlFileOpString(textId), {folderName});
    const QString caption = LoadSlFileOpString(trash ? IDS_SL_OP_TRASH : IDS_SL_DELETE_CAPTION);
    if (!GetPromptHandler()->ConfirmYesNo(caption, question))
        return 0;
    return trash ? FO_TRASH : FO_DELETE;
}
