// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/archive/Archiver.h"

#include "common/platform/Errors.h"
#include "common/platform/FileHandle.h"
#include "common/platform/FileSystem.h"
#include "common/platform/NameCodec.h"
#include "scanlet/archive/GzipStream.h"
#include "scanlet/archive/ZipDirectory.h"

#include <archive.h>
#include <archive_entry.h>
#include <array>
#include <sys/stat.h>

namespace {

// Seconds between the FILETIME epoch used by ftLastWrite and the Unix epoch; FillEntry adds it
// before scaling to 100-ns units.
constexpr quint64 FILETIME_UNIX_OFFSET_S = 11644473600ULL;

// Pairs an extension, written without its leading dot, with the CArchiver::Library value that
// serves it.
struct ExtensionToken {
    QStringView strExtension;
    int nLibrary;
};

// The served extensions; the longer tar names come before anything that ends them.
constexpr std::array<ExtensionToken, 13> EXTENSIONS = {{
    {u"zip", CArchiver::LIB_ZIP},   {u"lzh", CArchiver::LIB_LZH},
    {u"rar", CArchiver::LIB_RAR},   {u"cab", CArchiver::LIB_CAB},
    {u"7z", CArchiver::LIB_7Z},     {u"jar", CArchiver::LIB_ZIP},
    {u"tar.gz", CArchiver::LIB_TAR}, {u"tar.bz2", CArchiver::LIB_TAR},
    {u"tar.xz", CArchiver::LIB_TAR}, {u"tar.zst", CArchiver::LIB_TAR},
    {u"tgz", CArchiver::LIB_TAR},   {u"tar", CArchiver::LIB_TAR},
    {u"iso", CArchiver::LIB_ISO},
}};

// The served extension that ends name, or null.
const ExtensionToken *MatchExtension(QStringView name)
{
    // The first token that fits wins, so the order of EXTENSIONS decides between overlapping
    // names. For example, "a.tar.gz" has size 8; for "tar.gz", base = 8 - 6 - 1 = 1 and name[1] is
    // '.', so LIB_TAR is returned.
    for (const ExtensionToken &token : EXTENSIONS) {
        const qsizetype base = name.size() - token.strExtension.size() - 1;
        // base > 0 requires at least one character before the dot. ".zip" gives base 0 and is no
        // archive, while "...zip" gives base 2 and does match.
        if (base > 0 && name[base] == u'.'
            && name.sliced(base + 1).compare(token.strExtension, Qt::CaseInsensitive) == 0)
            return &token;
    }
    // Reached when no served extension ends the name, including any name shorter than ".ext" plus
    // one character.
    return nullptr;
}

// Returns the last path component, ignoring trailing slashes. "d/x.zip//" trims end to 7, finds
// the slash at 1 and yields "x.zip". With no slash, lastIndexOf gives -1 and the whole trimmed
// path is returned.
QStringView FileNameOf(const QString &path)
{
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/')
        --end;
    const qsizetype slash = path.lastIndexOf(u'/', end - 1);
    return QStringView(path).sliced(slash + 1, end - slash - 1);
}

// Formats of one library on a reader; false when this libarchive lacks one of them.
bool SupportLibrary(archive *a, int library)
{
    // Each case reports true only when every format and filter call for that family returned
    // ARCHIVE_OK.
    switch (library) {
    case CArchiver::LIB_ZIP:
        // The seekable reader lists from the central directory, not a pass over the data.
        return archive_read_support_format_zip_seekable(a) == ARCHIVE_OK;
    case CArchiver::LIB_LZH: return archive_read_support_format_lha(a) == ARCHIVE_OK;
    case CArchiver::LIB_RAR:
        return archive_read_support_format_rar(a) == ARCHIVE_OK && archive_read_support_format_rar5(a) == ARCHIVE_OK;
    case CArchiver::LIB_CAB: return archive_read_support_format_cab(a) == ARCHIVE_OK;
    case CArchiver::LIB_7Z: return archive_read_support_format_7zip(a) == ARCHIVE_OK;
    case CArchiver::LIB_TAR:
        // Only built-in decompressors: a filter that would start an outside program is not served.
        return archive_read_support_format_tar(a) == ARCHIVE_OK
            && archive_read_support_filter_gzip(a) == ARCHIVE_OK
            && archive_read_support_filter_bzip2(a) == ARCHIVE_OK
            && archive_read_support_filter_xz(a) == ARCHIVE_OK
            && archive_read_support_filter_zstd(a) == ARCHIVE_OK;
    case CArchiver::LIB_ISO: return archive_read_support_format_iso9660(a) == ARCHIVE_OK;
    }
    return false;
}

// Which libraries this libarchive serves, asked once.
const std::array<bool, CArchiver::LIB_COUNT> &ServedLibraries()
{
    // The function-local static is built on the first call, and C++ makes that initialisation
    // happen once even across threads. Each family is probed on its own fresh reader, so one
    // family's calls cannot affect another's result.
    static const std::array<bool, CArchiver::LIB_COUNT> served = [] {
        std::array<bool, CArchiver::LIB_COUNT> result{};
        for (int i = 0; i < CArchiver::LIB_COUNT; ++i) {
            archive *a = archive_read_new();
            // A reader that could not be allocated leaves that family marked as unserved.
            result[size_t(i)] = a && SupportLibrary(a, i);
            archive_read_free(a);
        }
        return result;
    }();
    return served;
}

QString ArchiveErrorText(archive *a)
{
    // The null-reader check lets callers pass a pointer that has already been cleared and still
    // get an empty string.
    const char *text = a ? archive_error_string(a) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

CArchiver::CArchiver() = default;

CArchiver::~CArchiver()
{
    // Frees the reader and releases the file even if the caller never closed it.
    Close();
}

int CArchiver::GetLibraryIndex(const QString &path)
{
    if (path.isEmpty())
        return -1;
    // The extension is matched against the file name alone, so a dotted folder name cannot make a
    // path count as an archive.
    const ExtensionToken *token = MatchExtension(FileNameOf(path));
    return token ? token->nLibrary : -1;
}

QString CArchiver::StripArchiveExtension(const QString &path)
{
    // Only the extension is cut; the folders before the name stay. "d/x.tar.gz" has size 10, so
    // left(10 - 6 - 1) gives "d/x". Any trailing slashes are dropped along with the extension.
    const ExtensionToken *token = MatchExtension(FileNameOf(path));
    if (!token)
        return path;
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/')
        --end;
    return path.left(end - token->strExtension.size() - 1);
}

void CArchiver::PinLocalTimeZone()
{
    // A TZ value set by the user is left as it is.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

bool CArchiver::LoadLibraryFor(const QString &path)
{
    const int library = GetLibraryIndex(path);
    if (library < 0 || !ServedLibraries()[size_t(library)])
        return false;
    // m_nLibrary is changed only on success; on failure it keeps its previous value.
    m_nLibrary = library;
    return true;
}

bool CArchiver::Open(const QString &path, int mode)
{
    Q_UNUSED(mode);
    // Closing first lets an object be reused, because the reader, handles, zip sizes and entry
    // from a previous archive are dropped.
    Close();
    m_strError.clear();
    if (!LoadLibraryFor(path)) {
        Platform::SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    // Through the platform layer: no fifo or device is opened, names round-trip as bytes.
    auto file = std::make_unique<Platform::FileHandle>();
    if (!file->OpenRead(path))
        return false;
    archive *a = archive_read_new();
    if (!a) {
        Platform::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // The result is not checked here because ServedLibraries already confirmed this family.
    SupportLibrary(a, m_nLibrary);
    // A gzipped tar is decompressed by our own faster reader; libarchive sees the plain tar.
    std::unique_ptr<CGzipStream> gzip;
    if (m_nLibrary == LIB_TAR && CGzipStream::IsGzip(file->Descriptor()))
        gzip = std::make_unique<CGzipStream>(file->Descriptor());
    // Block size is 64 KiB. A gzipped tar gets the CGzipStream, which reads the same descriptor.
    const int opened = gzip ? gzip->OpenOn(a) : archive_read_open_fd(a, file->Descriptor(), 64 * 1024);
    if (opened != ARCHIVE_OK) {
        // The error text must be read before archive_read_free destroys the reader. The FileHandle
        // is then released when `file` goes out of scope.
        m_strError = ArchiveErrorText(a);
        archive_read_free(a);
        Platform::SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    m_pGzip = std::move(gzip);
    m_pArchive = a;
    if (m_nLibrary == LIB_ZIP)
        m_packedSizes = ReadZipPackedSizes(file->Descriptor());
    // Only a name ending in ".tar" counts as uncompressed. "tgz" and "tar.*" names are compressed,
    // so their packed size is not their data size.
    m_bPackedIsSize = m_nLibrary == LIB_ISO
        || (m_nLibrary == LIB_TAR && FileNameOf(path).endsWith(u".tar", Qt::CaseInsensitive));
    // The handle is kept because the reader and the gzip stream keep reading its descriptor.
    m_pFile = std::move(file);
    return true;
}

void CArchiver::Close()
{
    // The reader is freed before the gzip stream and the file it reads through.
    if (m_pArchive) {
        archive_read_free(m_pArchive);
        m_pArchive = nullptr;
    }
    m_pGzip.reset();
    m_pFile.reset();
    m_packedSizes.clear();
    m_entry = {};
}

int CArchiver::First()
{
    // This does not rewind. It reads the next header, so it yields the first entry only right
    // after Open.
    return ReadHeader();
}

int CArchiver::Next()
{
    return ReadHeader();
}

int CArchiver::ReadHeader()
{
    if (!m_pArchive) {
        Platform::SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    archive_entry *entry = nullptr;
    // libarchive moves forward only, and any unread data of the previous entry is skipped.
    const int result = archive_read_next_header(m_pArchive, &entry);
    m_nLastResult = result;
    if (result == ARCHIVE_EOF) {
        Platform::SetLastError(ERROR_NO_MORE_FILES);
        return -1;
    }
    // ARCHIVE_WARN and anything above it still yield an entry; only ARCHIVE_FAILED and
    // ARCHIVE_FATAL count as errors.
    if (result < ARCHIVE_WARN) {
        m_strError = ArchiveErrorText(m_pArchive);
        Platform::SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    FillEntry(entry);
    return 1;
}

void CArchiver::FillEntry(archive_entry *entry)
{
    // Resetting first keeps fields from the previous entry from carrying over.
    m_entry = {};
    const char *name = archive_entry_pathname(entry);
    m_entry.rawName = name ? QByteArray(name) : QByteArray();
    // A zip name flagged UTF-8 that is not UTF-8 comes without any name at all.
    if (!name)
        m_entry.strNameError = ArchiveErrorText(m_pArchive);
    m_entry.strName = Platform::DecodeName(m_entry.rawName);
    const mode_t mode = archive_entry_mode(entry);
    m_entry.nMode = quint32(mode);
    // A trailing '/' marks a folder even when the stored mode lacks S_IFDIR.
    m_entry.bDirectory = S_ISDIR(mode) || m_entry.rawName.endsWith('/');
    m_entry.bSymlink = S_ISLNK(mode) || archive_entry_symlink(entry);
    // For an entry that has both, the hard link target is the one kept in rawLink.
    if (const char *hard = archive_entry_hardlink(entry)) {
        m_entry.bHardlink = true;
        m_entry.rawLink = hard;
    } else if (const char *soft = archive_entry_symlink(entry)) {
        m_entry.rawLink = soft;
    }
    m_entry.bSizeKnown = archive_entry_size_is_set(entry);
    // A negative declared size is clamped to 0.
    m_entry.nSize = m_entry.bSizeKnown ? quint64(std::max<la_int64_t>(0, archive_entry_size(entry))) : 0;
    m_entry.bEncrypted = archive_entry_is_encrypted(entry);
    // Zip sizes are keyed by the raw name bytes, so a name must match the central directory byte
    // for byte.
    const auto packed = m_packedSizes.constFind(m_entry.rawName);
    if (packed != m_packedSizes.cend()) {
        m_entry.bPackedKnown = true;
        m_entry.nPacked = *packed;
    } else if (m_bPackedIsSize) {
        m_entry.bPackedKnown = true;
        m_entry.nPacked = m_entry.nSize;
    }
    if (m_entry.bPackedKnown && m_entry.nSize > 0)
        m_entry.nRatio = quint16(std::min<quint64>(m_entry.nPacked * 1000 / m_entry.nSize, 0xFFFF));
    if (archive_entry_mtime_is_set(entry)) {
        const qint64 sec = archive_entry_mtime(entry);
        const qint64 nsec = archive_entry_mtime_nsec(entry);
        // Times at or before the FILETIME epoch are left at 0. A Unix time of 0 becomes
        // 11644473600 × 10^7 plus nsec / 100.
        if (sec > -qint64(FILETIME_UNIX_OFFSET_S))
            m_entry.ftLastWrite = quint64(sec + qint64(FILETIME_UNIX_OFFSET_S)) * 10000000ULL + quint64(nsec / 100);
    }
}

qint64 CArchiver::ReadData(void *buffer, qint64 size)
{
    if (!m_pArchive)
        return -1;
    // Returns 0 at the entry's end.
    const la_ssize_t n = archive_read_data(m_pArchive, buffer, size_t(size));
    if (n < 0) {
        m_strError = ArchiveErrorText(m_pArchive);
        Platform::SetLastError(ERROR_NOT_SUPPORTED);
        return -1;
    }
    return n;
}

int CArchiver::EntryFolderLength() const
{
    // "a/b/c.txt" gives 4. '\' is looked for only when the name has no '/'.
    qsizetype slash = m_entry.strName.lastIndexOf(u'/');
    if (slash < 0)
        slash = m_entry.strName.lastIndexOf(u'\\');
    return int(slash + 1);
}

quint32 CArchiver::EntryAttributes() const
{
    quint32 attributes = 0;
    if (m_entry.bDirectory)
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (m_entry.bSymlink)
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    // Read-only means the owner write bit is clear while some permission bit is set. An entry with
    // mode permissions of 0 is not marked read-only.
    if (!(m_entry.nMode & S_IWUSR) && (m_entry.nMode & 0777))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // For a folder ending in '/', the search starts before that slash. "a/.git/" finds the slash
    // at 1, so ".git/" is tested and marked hidden.
    const qsizetype slash = m_entry.strName.lastIndexOf(u'/', m_entry.strName.endsWith(u'/') ? -2 : -1);
    if (m_entry.strName.mid(slash + 1).startsWith(u'.'))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}
