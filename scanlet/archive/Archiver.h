// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>

struct archive;
struct archive_entry;
class CGzipStream;
namespace Platform { class FileHandle; }

// The current entry of an open archive.
struct ArchiveEntryRecord {
    quint64 nSize = 0;          // uncompressed
    quint64 nPacked = 0;        // compressed, when bPackedKnown
    bool bPackedKnown = false;
    bool bSizeKnown = false;    // the archive declares the size before the data
    quint16 nRatio = 0;         // packed / size in tenths of a percent, when bPackedKnown
    quint64 ftLastWrite = 0;    // 100-ns units since 1601, UTC
    QString strName;            // path inside the archive as stored ('/' separated)
    QByteArray rawName;         // the same as bytes (what extraction writes)
    QString strNameError;       // why libarchive gave no name (rawName is then empty)
    QByteArray rawLink;         // symbolic or hard link target, as bytes
    quint32 nMode = 0;          // st_mode bits of the entry (type and permissions)
    bool bDirectory = false;
    bool bSymlink = false;
    bool bHardlink = false;
    bool bEncrypted = false;
};

// Archives read through libarchive. A "library" is one family of formats, chosen by the file
// name's extension; it is served when this system's libarchive reads that family. One
// archive is open at a time; a CArchiver belongs to one thread (each listing, extraction and
// test makes its own, so no two threads ever share one).
class CArchiver
{
public:
    enum Library : int { LIB_ZIP, LIB_LZH, LIB_RAR, LIB_CAB, LIB_7Z, LIB_TAR, LIB_ISO, LIB_COUNT };

    CArchiver();
    virtual ~CArchiver();
    CArchiver(const CArchiver &) = delete;
    CArchiver &operator=(const CArchiver &) = delete;

    // The library for the name's extension (ignoring case; "tar.gz" and the like as a whole),
    // -1 when none. A name without an extension or with nothing before it is no archive.
    static int GetLibraryIndex(const QString &path);
    // The file name without the archive extension ("x.tar.gz" -> "x"); path itself when none.
    static QString StripArchiveExtension(const QString &path);
    // The library for the path is served by this libarchive.
    bool LoadLibraryFor(const QString &path);
    bool IsArchive(const QString &path) { return LoadLibraryFor(path); }

    // Opens path for reading entries; false with the last error (and ErrorText) set.
    bool Open(const QString &path, int mode = 0);
    void Close();
    bool IsOpen() const { return m_pArchive != nullptr; }
    // 1 found, 0 error (ErrorText says why), -1 no more entries.
    int First();
    int Next();
    // The current entry's data (valid after First/Next returned 1); reads forward only.
    // Bytes read, 0 at the end, -1 on failure.
    qint64 ReadData(void *buffer, qint64 size);

    // The open archive's entries can be gone through without decoding their data (a zip's
    // directory, an uncompressed tar or disc image); elsewhere a pass over the headers costs
    // as much as one over the whole content.
    bool ReadsHeadersAlone() const { return m_pArchive && (m_nLibrary == LIB_ZIP || m_bPackedIsSize); }

    const ArchiveEntryRecord &Entry() const { return m_entry; }
    QString EntryName() const { return m_entry.strName; }
    // Characters up to and including the last '/' (or, when there is none, '\'); 0 for none.
    int EntryFolderLength() const;
    quint64 EntryTime() const { return m_entry.ftLastWrite; }
    quint32 EntryAttributes() const;

    // To be called once at start, before any thread runs: with TZ unset the C library looks at
    // /etc/localtime again for every local-time conversion, and libarchive makes one for each
    // zip entry's time. Pinning TZ to the same zone makes those conversions free.
    static void PinLocalTimeZone();

    // libarchive's text for the last failure (empty when none).
    QString ErrorText() const { return m_strError; }
    int m_nLastResult = 0;
    int m_nLibrary = -1;

private:
    int ReadHeader();
    void FillEntry(archive_entry *entry);

    archive *m_pArchive = nullptr;
    std::unique_ptr<Platform::FileHandle> m_pFile;
    std::unique_ptr<CGzipStream> m_pGzip; // reads m_pFile for the archive, when it is a gzipped tar
    ArchiveEntryRecord m_entry;
    QString m_strError;
    QHash<QByteArray, quint64> m_packedSizes; // zip: compressed sizes from the central directory
    bool m_bPackedIsSize = false;             // plain tar and iso store entries as they are
};
