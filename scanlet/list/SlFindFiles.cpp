// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlFindFiles.h"

#include "common/platform/Errors.h"

CSlFindFiles::~CSlFindFiles()
{
    // Ends an enumeration still open while this class's overrides are still in place.
    EndFind();
}

Platform::FindHandle CSlFindFiles::DoFindFirst(const QString &pattern, quintptr connection,
                                               Platform::FindRecord &record)
{
    // An archive listing fails at its first call: handle 0 with the last error set for the caller
    // to read.
    if (m_bArchive) {
        Platform::SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    return CFTPFindFiles::DoFindFirst(pattern, connection, record);
}

bool CSlFindFiles::AcceptEntry(CFindData &entry)
{
    // With no active mask every entry passes; the directory flag goes along with the name so the
    // mask can treat folders apart.
    if (!m_mask.IsActive())
        return true;
    return m_mask.Accept(entry.GetName(), entry.IsDirectory());
}
