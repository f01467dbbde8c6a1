// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ProfileStore.h"

#include "common/platform/FileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// Long enough for another program's read-merge-write of a few kilobytes on a loaded machine.
constexpr int WRITE_LOCK_WAIT_MS = 5000;

// QSettings reads an ini section [General] as keys outside any group (and writes a group of
// that name as [%General]), so that section is kept at the top level to mean the same in the
// file and here.
bool IsTopLevelSection(const QString &section)
{
    return section.compare("General"_L1, Qt::CaseInsensitive) == 0;
}

QString Key(const QString &section, const QString &name)
{
    return IsTopLevelSection(section) ? name : section + u'/' + name;
}

// Hand-written numbers arrive as text: decimal, or hexadecimal after "0x" (a bit pattern,
// so 0xFFFFFFFF is -1 as it would be in a 32-bit word).
bool ParseInt(const QString &text, int &value)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    if (trimmed.startsWith("0x"_L1, Qt::CaseInsensitive)) {
        const uint bits = QStringView(trimmed).mid(2).toUInt(&ok, 16);
        value = static_cast<int>(bits);
    } else {
        value = trimmed.toInt(&ok, 10);
    }
    return ok;
}

} // namespace

CSettingsProfileStore::CSettingsProfileStore(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{
}

CSettingsProfileStore::~CSettingsProfileStore() = default;

std::unique_ptr<CSettingsProfileStore> CSettingsProfileStore::OpenUserStore()
{
    // QSettings reads the file as soon as it is made.
    if (Platform::IsNonRegularFile(GetUserStorePath()))
        return nullptr;
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, u"k.velt"_s, u"Ferrow"_s);
    // Only the user's own file: values from /etc/xdg or an organisation-wide file would come back
    // after RemoveValue and RemoveSection.
    settings->setFallbacksEnabled(false);
    return std::unique_ptr<CSettingsProfileStore>(new CSettingsProfileStore(std::move(settings)));
}

std::unique_ptr<CSettingsProfileStore> CSettingsProfileStore::OpenIniFile(const QString &path)
{
    if (Platform::IsNonRegularFile(path))
        return nullptr;
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    return std::unique_ptr<CSettingsProfileStore>(new CSettingsProfileStore(std::move(settings)));
}

int CSettingsProfileStore::GetInt(const QString &section, const QString &name, int defaultValue) const
{
    const QVariant value = m_settings->value(Key(section, name));
    if (!value.isValid())
        return defaultValue;
    int result = 0;
    if (value.typeId() == QMetaType::QString)
        return ParseInt(value.toString(), result) ? result : defaultValue;
    bool ok = false;
    result = value.toInt(&ok);
    return ok ? result : defaultValue;
}

QString CSettingsProfileStore::GetString(const QString &section, const QString &name, const QString &defaultValue) const
{
    const QVariant value = m_settings->value(Key(section, name));
    if (!value.isValid())
        return defaultValue;
    // An unquoted comma in a hand-written file makes QSettings read a list; join it back the way
    // QSettings writes lists rather than lose the value.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(", "_L1);
    return value.toString();
}

QByteArray CSettingsProfileStore::GetBinary(const QString &section, const QString &name) const
{
    return m_settings->value(Key(section, name)).toByteArray();
}

bool CSettingsProfileStore::Contains(const QString &section, const QString &name) const
{
    return m_settings->contains(Key(section, name));
}

void CSettingsProfileStore::WriteInt(const QString &section, const QString &name, int value)
{
    m_settings->setValue(Key(section, name), value);
}

void CSettingsProfileStore::WriteString(const QString &section, const QString &name, const QString &value)
{
    m_settings->setValue(Key(section, name), value);
}

void CSettingsProfileStore::WriteBinary(const QString &section, const QString &name, const QByteArray &value)
{
    m_settings->setValue(Key(section, name), value);
}

void CSettingsProfileStore::RemoveValue(const QString &section, const QString &name)
{
    m_settings->remove(Key(section, name));
}

void CSettingsProfileStore::RemoveSection(const QString &section)
{
    if (!IsTopLevelSection(section)) {
        m_settings->remove(section);
        return;
    }
    // remove("") would clear every section; drop only the keys outside any group.
    const QStringList keys = m_settings->childKeys();
    for (const QString &key : keys)
        m_settings->remove(key);
}

QStringList CSettingsProfileStore::Sections() const
{
    QStringList sections = m_settings->childGroups();
    if (!m_settings->childKeys().isEmpty() && !sections.contains("General"_L1, Qt::CaseInsensitive))
        sections.prepend(u"General"_s);
    return sections;
}

QStringList CSettingsProfileStore::Keys(const QString &section) const
{
    if (IsTopLevelSection(section))
        return m_settings->childKeys();
    m_settings->beginGroup(section);
    QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    return keys;
}

bool CSettingsProfileStore::Sync()
{
    CStoreWriteLock lock(*this);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool CSettingsProfileStore::LockWrites()
{
    if (m_nWriteLockDepth++ > 0)
        return m_pWriteLock != nullptr;
    // Not QSettings' own "<file>.lock": it takes that one inside sync(). The folder may not
    // exist before the first write.
    const QString fileName = m_settings->fileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    auto lock = std::make_unique<QLockFile>(fileName + ".write.lock"_L1);
    if (!lock->tryLock(WRITE_LOCK_WAIT_MS))
        return false;
    m_pWriteLock = std::move(lock);
    return true;
}

void CSettingsProfileStore::UnlockWrites()
{
    if (m_nWriteLockDepth == 0 || --m_nWriteLockDepth > 0)
        return;
    m_pWriteLock.reset();
}

QString CSettingsProfileStore::FileName() const
{
    return m_settings->fileName();
}

QString GetSettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/k.velt"_L1;
}

QString GetUserStorePath()
{
    return GetSettingsFolder() + "/Ferrow.conf"_L1;
}

QString GetProgramFilePath(const QString &name)
{
    return GetSettingsFolder() + u'/' + name;
}
