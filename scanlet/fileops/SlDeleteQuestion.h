// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The question before a Delete (to the trash) or a Shift+Delete (for good), asked through the
// installed prompt handler; the answer is the operation to run: FO_TRASH, FO_DELETE, or 0 when
// the user said No. Where an item's file system has no trash the question says that the items
// will be deleted for good, with No as its default. folderName: the one folder the tree deletes,
// named in the question; empty: the paths are counted.
int AskDeleteQuestion(const QStringList &paths, bool forGood, const QString &folderName = {});
