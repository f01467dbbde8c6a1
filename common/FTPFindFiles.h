// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FindFiles.h"

// The listing every caller uses: connection 0 lists the local file system. No remote
// connection is ever opened, so a non-zero connection fails with ERROR_NOT_SUPPORTED instead
// of listing anything.
class CFTPFindFiles : public CFindFiles
{
protected:
    Platform::FindHandle DoFindFirst(const QString &pattern, quintptr connection,
                                     Platform::FindRecord &record) override;
    bool DoFindNext(Platform::FindHandle handle, quintptr connection,
                    Platform::FindRecord &record) override;
    void DoFindClose(Platform::FindHandle handle, quintptr connection) override;
};
