// SPDX-License-Identifier: GPL-3.0-or-later
// GIO first: its headers use names that Qt's headers would otherwise touch.
#include <gio/gio.h>

#include "scanlet/fileops/SlTrash.h"

#include "common/platform/Errors.h"

#include <QFile>
#include <cerrno>

namespace {

GFile *FileOf(const QString &path)
{
    // QFile::encodeName gives the bytes in the local file-name encoding, so GIO sees the name as
    // the file system holds it; the caller must unref the returned GFile.
    return g_file_new_for_path(QFile::encodeName(path).constData());
}

// GIO's error as the platform's error number.
void SetLastErrorOf(const GError *error)
{
    // No error at all, or one outside GIO's IO domain, is reported as EIO.
    if (!error || error->domain != G_IO_ERROR) {
        Platform::SetLastErrno(EIO);
        return;
    }
    switch (error->code) {
    // "Not supported", as on a file system without a trash, is set as a platform error rather than
    // as an errno.
    case G_IO_ERROR_NOT_SUPPORTED: Platform::SetLastError(ERROR_NOT_SUPPORTED); return;
    case G_IO_ERROR_NOT_FOUND: Platform::SetLastErrno(ENOENT); return;
    case G_IO_ERROR_EXISTS: Platform::SetLastErrno(EEXIST); return;
    case G_IO_ERROR_PERMISSION_DENIED: Platform::SetLastErrno(EACCES); return;
    case G_IO_ERROR_NO_SPACE: Platform::SetLastErrno(ENOSPC); return;
    case G_IO_ERROR_READ_ONLY: Platform::SetLastErrno(EROFS); return;
    case G_IO_ERROR_BUSY: Platform::SetLastErrno(EBUSY); return;
    case G_IO_ERROR_FILENAME_TOO_LONG: Platform::SetLastErrno(ENAMETOOLONG); return;
    default: Platform::SetLastErrno(EIO); return;
    }
}

} // namespace

QString HomeTrashFolder()
{
    return QFile::decodeName(g_get_user_data_dir()) + QStringLiteral("/Trash");
}

bool CanMoveToTrash(const QString &path)
{
    GFile *file = FileOf(path);
    // NOFOLLOW_SYMLINKS asks about a link itself, not its target; errors are not collected because
    // a failed query simply gives false.
    GFileInfo *info = g_file_query_info(file, G_FILE_ATTRIBUTE_ACCESS_CAN_TRASH,
                                        G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr);
    const bool can = info && g_file_info_get_attribute_boolean(info, G_FILE_ATTRIBUTE_ACCESS_CAN_TRASH);
    if (info)
        g_object_unref(info);
    g_object_unref(file);
    return can;
}

bool MoveToTrash(const QString &path)
{
    GFile *file = FileOf(path);
    GError *error = nullptr;
    // This is a blocking call with no way to cancel; on failure the GError is turned into the last
    // error before it is freed.
    const bool ok = g_file_trash(file, nullptr, &error);
    if (!ok)
        SetLastErrorOf(error);
    if (error)
        g_error_free(error);
    g_object_unref(file);
    return ok;
}
