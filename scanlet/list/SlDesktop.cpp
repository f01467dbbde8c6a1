// SPDX-License-Identifier: GPL-3.0-or-later
// GIO first: its headers use names that Qt's headers would otherwise touch.
#include <gio/gio.h>

#include "scanlet/list/SlDesktop.h"

#include "common/PathText.h"

#include <QMimeDatabase>

using namespace Qt::StringLiterals;

namespace {

// The GIO getters can return null, which becomes a null QString instead of a conversion of
// nothing.
QString FromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Frees a GList of GAppInfo.
void FreeAppList(GList *list)
{
    // Drops each element's reference, then frees the list nodes.
    g_list_free_full(list, g_object_unref);
}

// The GList holds pointers into the byte arrays kept in keep, so keep must live until the launch
// returns; afterwards only the nodes are freed, the strings go with keep.
bool LaunchWith(GAppInfo *app, const QStringList &paths)
{
    GList *uris = nullptr;
    QList<QByteArray> keep;
    for (const QString &path : paths) {
        keep.append(FileUri(path));
        uris = g_list_append(uris, const_cast<char *>(keep.last().constData()));
    }
    GError *error = nullptr;
    const bool ok = g_app_info_launch_uris(app, uris, nullptr, &error);
    // The error text is not read; the caller gets only the boolean.
    if (error)
        g_error_free(error);
    g_list_free(uris);
    return ok;
}

} // namespace

QList<SlAppInfo> AppsForType(const QString &mimeType)
{
    QList<SlAppInfo> apps;
    const QByteArray type = mimeType.toUtf8();
    // The MIME type becomes GIO's content type; when that gives null, the MIME text itself is used
    // for both lookups.
    gchar *contentType = g_content_type_from_mime_type(type.constData());
    const char *gioType = contentType ? contentType : type.constData();
    GList *list = g_app_info_get_all_for_type(gioType);
    GAppInfo *defaultApp = g_app_info_get_default_for_type(gioType, FALSE);
    // Freed only after both lookups, since gioType may point into it.
    g_free(contentType);
    for (GList *item = list; item; item = item->next) {
        GAppInfo *app = G_APP_INFO(item->data);
        SlAppInfo info;
        info.strId = FromUtf8(g_app_info_get_id(app));
        info.strName = FromUtf8(g_app_info_get_name(app));
        if (GIcon *icon = g_app_info_get_icon(app)) {
            gchar *name = g_icon_to_string(icon);
            info.strIcon = FromUtf8(name);
            g_free(name);
        }
        // An application without an id is skipped, because LaunchApp finds applications by id
        // alone.
        if (info.strId.isEmpty())
            continue;
        info.bDefault = defaultApp && g_app_info_equal(app, defaultApp);
        if (info.bDefault)
            apps.prepend(info);
        else
            apps.append(info);
    }
    FreeAppList(list);
    if (defaultApp)
        g_object_unref(defaultApp);
    return apps;
}

bool LaunchApp(const QString &appId, const QStringList &paths)
{
    const QByteArray id = appId.toUtf8();
    // The first application whose id matches exactly is launched; false when none matches or the
    // launch fails.
    GList *list = g_app_info_get_all();
    bool ok = false;
    for (GList *item = list; item; item = item->next) {
        GAppInfo *app = G_APP_INFO(item->data);
        const char *itemId = g_app_info_get_id(app);
        if (itemId && id == itemId) {
            ok = LaunchWith(app, paths);
            break;
        }
    }
    FreeAppList(list);
    return ok;
}

bool OpenWithDefaultApp(const QString &path, const QString & /*mimeType*/)
{
    GError *error = nullptr;
    // GIO works out the type from the URI, so the mimeType parameter plays no part.
    const bool ok = g_app_info_launch_default_for_uri(FileUri(path).constData(), nullptr, &error);
    if (error)
        g_error_free(error);
    return ok;
}

bool OpenWithTextEditor(const QString &path)
{
    // A picture or a program is no text, whatever its size: an editor would only show noise.
    if (!QMimeDatabase().mimeTypeForFile(path).inherits(u"text/plain"_s))
        return false;
    // Reached only for content that is text/plain or a subtype of it, and that content goes to
    // plain text's default application.
    GAppInfo *app = g_app_info_get_default_for_type("text/plain", FALSE);
    if (!app)
        return false;
    const bool ok = LaunchWith(app, {path});
    g_object_unref(app);
    return ok;
}

QString TerminalProgram()
{
    const QString program = qEnvironmentVariable("TERMINAL");
    // An empty TERMINAL counts as unset.
    return program.isEmpty() ? u"x-terminal-emulator"_s : program;
}
