// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

// Archives written by the tests with libarchive's own writer.
struct FixtureEntry {
    // In WriteArchive, File, Folder and Symlink map onto libarchive's regular, directory and
    // symlink file types. A Hardlink is written as a regular-file header that names its target in
    // link and carries no data.
    enum Type { File, Folder, Symlink, Hardlink };
    QByteArray name;
    QByteArray data;
    Type type = File;
    QByteArray link;          // Symlink / Hardlink target
    qint64 mtime = 1600000000; // seconds since the epoch
    unsigned mode = 0644;

    // The factories fill the members in declaration order (name, data, type, link, mtime, mode).
    // Only F takes content and its own mtime; folders get 0755 and symlinks 0777.
    static FixtureEntry F(const QByteArray &name, const QByteArray &data, qint64 mtime = 1600000000)
    {
        return {name, data, File, {}, mtime, 0644};
    }
    static FixtureEntry D(const QByteArray &name) { return {name, {}, Folder, {}, 1600000000, 0755}; }
    static FixtureEntry L(const QByteArray &name, const QByteArray &target)
    {
        return {name, {}, Symlink, target, 1600000000, 0777};
    }
    static FixtureEntry H(const QByteArray &name, const QByteArray &target)
    {
        return {name, {}, Hardlink, target, 1600000000, 0644};
    }
};

enum class FixtureFormat { Zip, SevenZip, TarGz, Tar, EncryptedZip };

// Writes the archive; false with the writer's text in error.
inline bool WriteArchive(const QString &path, FixtureFormat format, const QList<FixtureEntry> &entries,
                         QString *error = nullptr)
{
    // Every later step runs only while r is still ARCHIVE_OK. The first failure skips the rest,
    // and its text is read from the writer before the writer is freed.
    archive *a = archive_write_new();
    int r = ARCHIVE_OK;
    switch (format) {
    case FixtureFormat::Zip: r = archive_write_set_format_zip(a); break;
    // Encrypted with the traditional zip cipher under a fixed passphrase; if either option is
    // refused, r stays non-OK and no file is opened.
    case FixtureFormat::EncryptedZip:
        r = archive_write_set_format_zip(a);
        if (r == ARCHIVE_OK)
            r = archive_write_set_options(a, "zip:encryption=zipcrypt");
        if (r == ARCHIVE_OK)
            r = archive_write_set_passphrase(a, "secret");
        break;
    case FixtureFormat::SevenZip: r = archive_write_set_format_7zip(a); break;
    // GNU tar format plus a gzip filter gives the .tar.gz fixtures.
    case FixtureFormat::TarGz:
        r = archive_write_set_format_gnutar(a);
        if (r == ARCHIVE_OK)
            r = archive_write_add_filter_gzip(a);
        break;
    case FixtureFormat::Tar: r = archive_write_set_format_gnutar(a); break;
    }
    if (r == ARCHIVE_OK)
        r = archive_write_open_filename(a, QFile::encodeName(path).constData());
    for (const FixtureEntry &e : entries) {
        if (r != ARCHIVE_OK)
            break;
        archive_entry *entry = archive_entry_new();
        archive_entry_copy_pathname(entry, e.name.constData());
        archive_entry_set_mtime(entry, e.mtime, 0);
        switch (e.type) {
        case FixtureEntry::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            // The size in the header must match the bytes written after it: an entry with 5 bytes
            // of data declares 5.
            archive_entry_set_size(entry, e.data.size());
            break;
        case FixtureEntry::Folder: archive_entry_set_filetype(entry, AE_IFDIR); break;
        case FixtureEntry::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_copy_symlink(entry, e.link.constData());
            break;
        case FixtureEntry::Hardlink:
            // A hard link gets no size, and at 383 only File entries write data, so it carries no
            // content of its own.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_copy_hardlink(entry, e.link.constData());
            break;
        }
        archive_entry_set_perm(entry, e.mode);
        r = archive_write_header(a, entry);
        // Empty files skip the data call. A short write is turned into ARCHIVE_FATAL so the loop
        // stops at that entry.
        if (r == ARCHIVE_OK && e.type == FixtureEntry::File && !e.data.isEmpty()
            && archive_write_data(a, e.data.constData(), size_t(e.data.size())) != e.data.size())
            r = ARCHIVE_FATAL;
        archive_entry_free(entry);
    }
    // Closing flushes the last blocks; it is reached only if every entry went in.
    if (r == ARCHIVE_OK)
        r = archive_write_close(a);
    if (r != ARCHIVE_OK && error)
        *error = QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : "writer failed");
    archive_write_free(a);
    return r == ARCHIVE_OK;
}

// A tar whose one entry declares size bytes but carries only one block of them: a size no
// writer would produce on purpose (GNU base-256 size field).
inline QByteArray TarDeclaring(const QByteArray &name, quint64 size)
{
    // The fields follow the ustar layout: name at 0, mode 100, uid 108, gid 116, size 124, mtime
    // 136, checksum 148, type flag 156, magic 257.
    QByteArray header(512, '\0');
    header.replace(0, name.size(), name);
    header.replace(100, 8, QByteArray("0000644\0", 8));
    header.replace(108, 8, QByteArray("0000000\0", 8));
    header.replace(116, 8, QByteArray("0000000\0", 8));
    // 0x80 in the size field's first byte marks the GNU base-256 form. The 64-bit size then goes
    // big-endian into bytes 128..135; e.g. 1<<50 puts 0x04 at byte 129 and zero in the rest.
    header[124] = char(0x80);
    for (int i = 0; i < 8; ++i)
        header[135 - i] = char((size >> (8 * i)) & 0xFF);
    header.replace(136, 12, QByteArray("14000000000\0", 12));
    header[156] = '0';
    header.replace(257, 8, QByteArray("ustar  \0", 8));
    // The checksum is summed with its own field as eight spaces, then written as six octal digits,
    // a NUL and a space.
    header.replace(148, 8, QByteArray(8, ' '));
    unsigned sum = 0;
    for (char c : header)
        sum += quint8(c);
    const QByteArray checksum = QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2);
    header.replace(148, 8, checksum);
    // Only one 512-byte data block follows, whatever size was declared, then the two zero blocks
    // that end a tar.
    return header + QByteArray(512, 'x') + QByteArray(1024, '\0');
}
