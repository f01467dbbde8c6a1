// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FTPFindFiles.h"
#include "scanlet/list/SlFileMask.h"

// The browser's listing: a folder through the local enumeration, filtered by the file mask.
// With the archive flag set the entries come from an archive file; until the archive layer
// is built such a listing fails with ERROR_NOT_SUPPORTED instead of listing anything.
class CSlFindFiles : public CFTPFindFiles
{
public:
    ~CSlFindFiles() override;

    bool m_bArchive = false;
    // Copied in by the listing worker before each pass, so the list may change its own mask
    // while a pass runs.
    CSlFileMask m_mask;

protected:
    Platform::FindHandle DoFindFirst(const QString &pattern, quintptr connection,
                                     Platform::FindRecord &record) override;
    bool AcceptEntry(CFindData &entry) override;
};
