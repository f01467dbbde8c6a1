// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the user reads when a file operation fails: the file, what could not be done to it and
// why, in the words of a Linux program ("Cannot copy 'a.txt' to '/x': a file of that name
// exists"). Error numbers stay in the log; these texts follow the locale. Log lines keep
// GetErrorText, which never changes with the locale.

enum class FileAction { Copy, Move, Delete, Rename, Create, Compare };

// The action of a file-operation kind (FO_MOVE ... FO_COMPARE); Copy for any other.
FileAction FileActionOfKind(int kind);

// Why code failed, as a phrase that ends a message: "permission denied", "no space left on the
// device". Never empty.
QString ErrorReason(quint32 code);

// "Cannot <action> '<name>'[ to '<target>']: <reason>". target is left out for Delete and
// Create, and wherever it is empty.
QString FileErrorMessage(FileAction action, const QString &name, const QString &target, quint32 code);

// "'<name>': <reason>", where the action is not known.
QString NamedErrorMessage(const QString &name, quint32 code);
