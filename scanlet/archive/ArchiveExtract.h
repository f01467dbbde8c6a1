// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <atomic>

// Why an entry was not written.
enum ExtractRefusalReason : int {
    EXR_ABSOLUTE,      // an absolute path
    EXR_DOTDOT,        // a ".." component
    EXR_LINK_OUTSIDE,  // a link whose target lies outside the target folder
    EXR_THROUGH_LINK,  // a link stands where a folder of the entry's path should be
    EXR_EXISTS,        // the name exists already (nothing is overwritten)
    EXR_ENCRYPTED,
    EXR_SPECIAL,       // a device, fifo or socket
    EXR_TOO_LARGE,     // more data than the archive declared
    EXR_READ_FAILED,   // damaged data or a method libarchive does not decode
    EXR_WRITE_FAILED,
};

struct ExtractRefusal {
    QString strEntry;
    int nReason = EXR_READ_FAILED;
    QString strDetail; // libarchive's or the platform's text, where there is one
};

struct ExtractRequest {
    QString strArchive;
    QString strFolder;      // where the entries go; made when missing
    QString strOnlyEntry;   // one entry's path inside the archive; empty: all of them
    bool bJunkFolders = false; // the one entry goes straight into strFolder under its own name
    // strFolder is a folder of its own directly beside the archive: made there when missing and
    // checked by identity to be that child (never the archive's folder or one above it).
    bool bChildOfArchive = false;
};

struct ExtractResult {
    bool bOpened = false;    // the archive could be read (its entries may still be refused)
    bool bNoSpace = false;   // refused: the entries need more than the target's free space
    bool bCancelled = false;
    quint64 nNeeded = 0;     // bytes the entries declare
    quint64 nFree = 0;       // free bytes of the target's file system
    QString strError;        // why the archive could not be read
    quint32 nWritten = 0;    // files, folders and links made
    QString strExtracted;    // the file written for strOnlyEntry
    QList<ExtractRefusal> aRefused;

    bool IsClean() const { return bOpened && !bNoSpace && !bCancelled && aRefused.isEmpty(); }
};

// Extract Here: the whole archive into a new child of its folder named after it. A name that
// would be empty, "." or ".." once the extension is cut ("...zip") is the whole file name with
// a suffix instead.
ExtractRequest ExtractHereRequest(const QString &archive);

// Extracts an archive (or one entry of it) into a folder. Runs on a worker; cancel is read
// between blocks. Rules that hold for every entry: no absolute path, no "..", nothing written
// through a link (folders are reached through open handles that never follow one), links only
// to places inside the folder, no existing name replaced, no owner set, files written under a
// temporary name and renamed into place when complete. The declared sizes are checked against
// the free space before anything is written, and an entry that holds more than it declared is
// discarded.
ExtractResult ExtractArchive(const ExtractRequest &request, const std::atomic_int *cancel = nullptr);
