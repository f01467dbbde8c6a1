// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlFileOpRules.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "common/platform/FileSystem.h"
#include "common/platform/NameCodec.h"
#include "scanlet/fileops/SlFileOpStrings.h"

#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString MIME_URI_LIST = u"text/uri-list"_s;
// The GNOME format puts "copy" or "cut" on its first line and one URI on each line after it;
// MakeFileMimeData and ReadFileMimeData both rely on that shape.
const QString MIME_GNOME_COPIED = u"x-special/gnome-copied-files"_s;
const QString MIME_KDE_CUT = u"application/x-kde-cutselection"_s;

bool IsThisHost(const QString &host)
{
    return host.isEmpty() || host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0
        || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString FolderIntoItself(const QStringList &items, const QString &target)
{
    for (const QString &item : items) {
        // Only items where target lies at or below the item matter; the rest can never hold
        // target.
        if (!IsAtOrBelow(target, item))
            continue;
        const quint32 attributes = Platform::GetFileAttributes(item);
        // Of those, only a real folder counts, so a link to a folder, a plain file or a path that
        // no longer exists is passed over.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
            && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return item;
    }
    return {};
}

QString CopyOfName(const QString &path, quint32 n, bool isFolder)
{
    unsigned present = 0;
    const QString ext = SplitPathParts(path, SPLIT_EXT, &present);
    // present gets the parts SplitPathParts found; a name with no base part, such as ".profile",
    // is not split, so its mark goes after the whole name: ".profile (copy)".
    const bool splitExt = !isFolder && (present & SPLIT_BASE);
    const QString stem = splitExt ? SplitPathParts(path, SPLIT_DRIVE | SPLIT_FOLDER | SPLIT_BASE) : path;
    // For "/a/note.txt" with n 2, stem is "/a/note", the mark is the %d text filled with "2" and
    // ext is ".txt", giving "/a/note (copy 2).txt"; n 1 uses the plain mark.
    const QString mark = n == 1 ? LoadSlFileOpString(IDS_SL_COPY_MARK)
                                : FormatPrintf(LoadSlFileOpString(IDS_SL_COPY_MARK_N), {QString::number(n)});
    return stem + mark + (splitExt ? ext : QString());
}

QStringList LocalPathsOfUrls(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        // URLs with another scheme or a foreign host are skipped rather than failing the whole
        // list.
        if (url.scheme().compare(u"file"_s, Qt::CaseInsensitive) != 0 || !IsThisHost(url.host()))
            continue;
        // The bytes as sent, so a name that is no UTF-8 keeps them.
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        // Only absolute paths are kept; a URL whose decoded path has no leading slash is dropped.
        if (!bytes.startsWith('/'))
            continue;
        QString path = Platform::DecodeName(bytes);
        // This makes a folder URL that ends in a slash give the same path as one without it.
        RemoveTrailingSlash(path);
        paths.append(path);
    }
    return paths;
}

QUrl UrlOfPath(const QString &path)
{
    return QUrl::fromEncoded(FileUri(path), QUrl::StrictMode);
}

QMimeData *MakeCopyMimeData(const QStringList &paths)
{
    QByteArray uriList;
    // The GNOME text starts with the verb "copy", which MakeFileMimeData overwrites in place for a
    // cut.
    QByteArray gnome = "copy";
    QStringList plain;
    for (const QString &path : paths) {
        const QByteArray uri = FileUri(path);
        // Lines of text/uri-list end in CR LF as that format asks, while the GNOME list joins with
        // plain newlines.
        uriList += uri + "\r\n";
        gnome += '\n' + uri;
        plain.append(path);
    }
    auto *data = new QMimeData;
    data->setData(u"text/uri-list"_s, uriList);
    data->setData(u"x-special/gnome-copied-files"_s, gnome);
    data->setText(plain.join(u'\n'));
    return data;
}

QMimeData *MakeFileMimeData(const QStringList &paths, bool cut)
{
    // The clipboard's copy data, with the cut marks where asked.
    QMimeData *data = MakeCopyMimeData(paths);
    if (cut) {
        QByteArray gnome = data->data(MIME_GNOME_COPIED);
        // The first four bytes are exactly "copy" from MakeCopyMimeData; putting the three bytes
        // "cut" in their place keeps the newline and the URIs after them.
        gnome.replace(0, 4, "cut");
        data->setData(MIME_GNOME_COPIED, gnome);
        data->setData(MIME_KDE_CUT, "1");
    }
    return data;
}

QStringList ReadFileMimeData(const QMimeData &data, bool *cut)
{
    bool isCut = false;
    QList<QUrl> urls;
    if (data.hasFormat(MIME_GNOME_COPIED)) {
        const QList<QByteArray> lines = data.data(MIME_GNOME_COPIED).split('\n');
        // Only a first line of "cut" marks a cut; "copy" or anything else counts as a copy, and
        // blank URI lines below are skipped.
        isCut = !lines.isEmpty() && lines.constFirst().trimmed() == "cut";
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            if (!line.isEmpty())
                urls.append(QUrl::fromEncoded(line, QUrl::StrictMode));
        }
    }
    // With no URIs from the GNOME list, the standard URL list is used and the KDE marker alone
    // decides the cut, overriding any GNOME verb read above.
    if (urls.isEmpty()) {
        urls = data.urls();
        isCut = data.data(MIME_KDE_CUT).trimmed() == "1";
    }
    // cut may be null when the caller only wants the paths.
    if (cut)
        *cut = isCut;
    return LocalPathsOfUrls(urls);
}
