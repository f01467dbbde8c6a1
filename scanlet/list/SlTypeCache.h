// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>
#include <vector>

class CFindData;

// Type texts and icons, one record per MIME type, shared by every entry of that type.
// Used on the UI thread only.
class CSlTypeCache
{
public:
    struct TypeInfo {
        QString strMimeName;
        QString strTypeName;
        QIcon icon;
    };

    // The record of entry's type by its name and kind alone; a regular file whose name says
    // nothing gets the generic file record and needsContent set (its content is the caller's to
    // read, off this thread). Returns its index, valid for the cache's lifetime.
    int Lookup(const CFindData &entry, bool &needsContent);
    // The record of a type known by its name.
    int ByMimeName(const QString &mimeName);
    const TypeInfo &At(int index) const { return m_aTypes[size_t(index)]; }
    // The generic folder or file record, for items that have no entry yet.
    int Generic(bool folder);

private:
    int Intern(const QMimeType &mime, bool folder, bool link = false);

    QMimeDatabase m_db;
    QHash<QString, int> m_byName;
    std::vector<TypeInfo> m_aTypes;
};
