// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FTPFindFiles.h"

// Connection 0 goes to the base class's local listing; any other sets ERROR_NOT_SUPPORTED and
// returns handle 0, so no remote handle ever reaches DoFindClose.
Platform::FindHandle CFTPFindFiles::DoFindFirst(const QString &pattern, quintptr connection,
                                                Platform::FindRecord &record)
{
    if (connection == 0)
        return CFindFiles::DoFindFirst(pattern, connection, record);
    Platform::SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
}

// Same split as DoFindFirst: a non-zero connection ends the enumeration with false and
// ERROR_NOT_SUPPORTED as the last error.
bool CFTPFindFiles::DoFindNext(Platform::FindHandle handle, quintptr connection,
                               Platform::FindRecord &record)
{
    if (connection == 0)
        return CFindFiles::DoFindNext(handle, connection, record);
    Platform::SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

void CFTPFindFiles::DoFindClose(Platform::FindHandle handle, quintptr connection)
{
    // A remote enumeration is never opened, so there is nothing to close for one.
    if (connection == 0)
        CFindFiles::DoFindClose(handle, connection);
}
