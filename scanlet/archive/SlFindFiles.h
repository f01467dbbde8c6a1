// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FTPFindFiles.h"
#include "scanlet/archive/Archiver.h"
#include "scanlet/archive/SlFileMask.h"

// The browser's listing: a folder through the local enumeration, filtered by the file mask.
// With the archive flag set the entries come from an archive file (listed with FF_RAW, the
// path being the archive itself): every entry of every folder inside it in one flat listing,
// its folder as the sub-folder prefix.
class CSlFindFiles : public CFTPFindFiles
{
public:
    ~CSlFindFiles() override;

    bool m_bArchive = false;
    // Archive listings only: the folder inside the archive that is listed ('/' separated,
    // without separators at either end); empty for the whole archive. Entries outside it are
    // left out; the others keep their whole folder inside the archive as their prefix.
    QString m_strArchiveFolder;
    // Copied in by the listing worker before each pass, so the list may change its own mask
    // while a pass runs.
    CSlFileMask m_mask;
    // Names beginning with '.' are left out, as desktop file managers hide them.
    bool m_bHideDotFiles = false;

    // libarchive's text when an archive could not be read (empty otherwise).
    QString ArchiveError() const { return m_archiver.ErrorText(); }
    // The entry's path inside the archive.
    QString ArchiveEntryPath(const CFindData &entry) const;

protected:
    Platform::FindHandle DoFindFirst(const QString &pattern, quintptr connection,
                                     Platform::FindRecord &record) override;
    bool DoFindNext(Platform::FindHandle handle, quintptr connection,
                    Platform::FindRecord &record) override;
    void DoFindClose(Platform::FindHandle handle, quintptr connection) override;
    bool AcceptEntry(CFindData &entry) override;

private:
    bool FillFromArchive(CFindData &entry);

    CArchiver m_archiver; // this listing's own: listings on several threads never share one
};
