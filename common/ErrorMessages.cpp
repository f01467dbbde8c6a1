// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ErrorMessages.h"

#include "common/FTPFileOp.h"
#include "common/platform/Errors.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// The translation context of the texts below.
struct ErrorMessages
{
    // Gives the helpers a tr() whose translation context is ErrorMessages.
    Q_DECLARE_TR_FUNCTIONS(ErrorMessages)
public:
    static QString Reason(quint32 code);
    static QString Pattern(FileAction action, bool withTarget);
    static QString Named() { return tr("'%1': %2"); }
};

// Codes the switch knows map to fixed phrases, and the two "exists" codes share one phrase. Any
// other code has its errno bit checked next. If even that yields nothing, the result is "error N",
// so the returned phrase is never empty.
QString ErrorMessages::Reason(quint32 code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND: return tr("no such file or folder");
    case ERROR_PATH_NOT_FOUND: return tr("the folder does not exist");
    case ERROR_TOO_MANY_OPEN_FILES: return tr("too many open files");
    case ERROR_ACCESS_DENIED: return tr("permission denied");
    case ERROR_NOT_ENOUGH_MEMORY: return tr("out of memory");
    case ERROR_NOT_SAME_DEVICE: return tr("the target is on another file system");
    case ERROR_WRITE_PROTECT: return tr("the file system is read-only");
    case ERROR_SHARING_VIOLATION: return tr("the file is busy");
    case ERROR_NOT_SUPPORTED: return tr("not possible for this kind of file");
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return tr("a file of that name exists");
    case ERROR_INVALID_PARAMETER: return tr("invalid argument");
    case ERROR_DISK_FULL: return tr("no space left on the device");
    case ERROR_DIR_NOT_EMPTY: return tr("the folder is not empty");
    case ERROR_FILENAME_EXCED_RANGE: return tr("the name is too long");
    case ERROR_IO_DEVICE: return tr("input/output error");
    case ERROR_CANT_RESOLVE_FILENAME: return tr("too many levels of symbolic links");
    default: break;
    }
    // With the ERROR_ERRNO_BASE bit set, the remaining bits are passed to strerror. The first
    // letter is lowercased so the text reads well after a colon: "No such device" becomes "no such
    // device".
    if (code & ERROR_ERRNO_BASE) {
        // The C library's own text, as the shell's tools print it.
        QString text = QString::fromLocal8Bit(::strerror(int(code & ~ERROR_ERRNO_BASE)));
        if (!text.isEmpty()) {
            text[0] = text[0].toLower();
            return text;
        }
    }
    return tr("error %1").arg(code);
}

// withTarget chooses the pattern whose reason is %3 instead of %2. Delete and Create ignore it,
// and an action outside the enum gives an empty pattern.
QString ErrorMessages::Pattern(FileAction action, bool withTarget)
{
    switch (action) {
    case FileAction::Copy:
        return withTarget ? tr("Cannot copy '%1' to '%2': %3") : tr("Cannot copy '%1': %2");
    case FileAction::Move:
        return withTarget ? tr("Cannot move '%1' to '%2': %3") : tr("Cannot move '%1': %2");
    case FileAction::Rename:
        return withTarget ? tr("Cannot rename '%1' to '%2': %3") : tr("Cannot rename '%1': %2");
    case FileAction::Compare:
        return withTarget ? tr("Cannot compare '%1' with '%2': %3") : tr("Cannot compare '%1': %2");
    case FileAction::Delete: return tr("Cannot delete '%1': %2");
    case FileAction::Create: return tr("Cannot create '%1': %2");
    }
    return {};
}

} // namespace

// FO_COPY, like any kind not listed, maps to Copy.
FileAction FileActionOfKind(int kind)
{
    switch (kind) {
    case FO_MOVE: return FileAction::Move;
    case FO_DELETE: return FileAction::Delete;
    case FO_RENAME: return FileAction::Rename;
    case FO_COMPARE: return FileAction::Compare;
    default: return FileAction::Copy;
    }
}

QString ErrorReason(quint32 code)
{
    return ErrorMessages::Reason(code);
}

QString FileErrorMessage(FileAction action, const QString &name, const QString &target, quint32 code)
{
    // Delete and Create never show a target, even when one is passed.
    const bool withTarget = !target.isEmpty() && action != FileAction::Delete && action != FileAction::Create;
    // One pass, so a '%' in a name is never read as a placeholder.
    const QString pattern = ErrorMessages::Pattern(action, withTarget);
    // For example, Move with name "b", an empty target and ERROR_ACCESS_DENIED takes the
    // two-placeholder pattern and gives "Cannot move 'b': permission denied".
    return withTarget ? pattern.arg(name, target, ErrorReason(code)) : pattern.arg(name, ErrorReason(code));
}

QString NamedErrorMessage(const QString &name, quint32 code)
{
    // Used when no action is known, giving, for example, "'b': the file is busy".
    return ErrorMessages::Named().arg(name, ErrorReason(code));
}
