// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ProfileStore.h"

#include "common/platform/FileIdentity.h"
#include "common/platform/IniPatch.h"
#include "common/platform/StoreLock.h"
#include "common/platform/TempName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Whether writing wanted over stored would change what the file says. Numbers read from the
// file arrive as text.
bool SameValue(const QVariant &stored, const QVariant &wanted)
{
    if (!stored.isValid())
        return false;
    if (wanted.typeId() == QMetaType::Int)
        return (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::QString)
            && stored.toString() == wanted.toString();
    return stored.typeId() == wanted.typeId() && stored == wanted;
}

QString SectionOf(const QString &key)
{
    const qsizetype slash = key.indexOf(u'/');
    return slash < 0 ? u"General"_s : key.left(slash);
}

QString NameOf(const QString &key)
{
    return key.mid(key.indexOf(u'/') + 1);
}

// Replaces path by a file holding text, without fdatasync; the file keeps its permissions.
bool ReplaceFileUnforced(const QString &path, const QByteArray &text)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat st {};
    if (::stat(target.constData(), &st) != 0)
        return false;
    QByteArray tempName;
    const int fd = Platform::CreateTempBeside(AT_FDCWD, target, tempName);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), text.size()) == text.size()
        && ::fchmod(fd, st.st_mode & 07777) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(tempName.constData(), target.constData()) == 0)
        return true;
    ::unlink(tempName.constData());
    return false;
}

} // namespace

CSettingsProfileStore::CSettingsProfileStore(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{
}

CSettingsProfileStore::~CSettingsProfileStore()
{
    // As QSettings does when it goes: nothing written is lost for want of a Sync.
    if (!m_pending.isEmpty())
        Sync();
}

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

QVariant CSettingsProfileStore::CurrentValue(const QString &key) const
{
    if (auto it = m_pending.find(key); it != m_pending.end())
        return *it;
    if (auto it = m_written.find(key); it != m_written.end())
        return *it;
    return m_settings->value(key);
}

void CSettingsProfileStore::SetValue(const QString &key, const QVariant &value)
{
    if (!SameValue(CurrentValue(key), value))
        m_pending.insert(key, value);
}

int CSettingsProfileStore::GetInt(const QString &section, const QString &name, int defaultValue) const
{
    const QVariant value = CurrentValue(Key(section, name));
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
    const QVariant value = CurrentValue(Key(section, name));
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
    return CurrentValue(Key(section, name)).toByteArray();
}

bool CSettingsProfileStore::Contains(const QString &section, const QString &name) const
{
    return CurrentValue(Key(section, name)).isValid();
}

void CSettingsProfileStore::WriteInt(const QString &section, const QString &name, int value)
{
    SetValue(Key(section, name), value);
}

void CSettingsProfileStore::WriteString(const QString &section, const QString &name, const QString &value)
{
    SetValue(Key(section, name), value);
}

void CSettingsProfileStore::WriteBinary(const QString &section, const QString &name, const QByteArray &value)
{
    SetValue(Key(section, name), value);
}

void CSettingsProfileStore::RemoveValue(const QString &section, const QString &name)
{
    const QString key = Key(section, name);
    m_pending.remove(key);
    m_written.remove(key);
    if (m_settings->contains(key)) {
        m_settings->remove(key);
        m_bRemovals = true;
    }
}

void CSettingsProfileStore::RemoveSection(const QString &section)
{
    for (const QString &name : OverlayKeys(section)) {
        m_pending.remove(Key(section, name));
        m_written.remove(Key(section, name));
    }
    if (!IsTopLevelSection(section)) {
        if (m_settings->childGroups().contains(section)) {
            m_settings->remove(section);
            m_bRemovals = true;
        }
        return;
    }
    // remove("") would clear every section; drop only the keys outside any group.
    const QStringList keys = m_settings->childKeys();
    for (const QString &key : keys)
        m_settings->remove(key);
    m_bRemovals = m_bRemovals || !keys.isEmpty();
}

// The names in section among the values not yet in QSettings.
QStringList CSettingsProfileStore::OverlayKeys(const QString &section) const
{
    QStringList names;
    for (const auto *map : {&m_pending, &m_written}) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            if (SectionOf(it.key()).compare(section, IsTopLevelSection(section) ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0
                && !names.contains(NameOf(it.key())))
                names.append(NameOf(it.key()));
        }
    }
    return names;
}

QStringList CSettingsProfileStore::Sections() const
{
    QStringList sections = m_settings->childGroups();
    if (!m_settings->childKeys().isEmpty() && !sections.contains("General"_L1, Qt::CaseInsensitive))
        sections.prepend(u"General"_s);
    for (const auto *map : {&m_pending, &m_written}) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            const QString section = SectionOf(it.key());
            if (!sections.contains(section, IsTopLevelSection(section) ? Qt::CaseInsensitive : Qt::CaseSensitive))
                sections.append(section);
        }
    }
    return sections;
}

QStringList CSettingsProfileStore::Keys(const QString &section) const
{
    QStringList keys;
    if (IsTopLevelSection(section)) {
        keys = m_settings->childKeys();
    } else {
        m_settings->beginGroup(section);
        keys = m_settings->childKeys();
        m_settings->endGroup();
    }
    for (const QString &name : OverlayKeys(section)) {
        if (!keys.contains(name))
            keys.append(name);
    }
    return keys;
}

bool CSettingsProfileStore::Sync()
{
    m_written.clear();
    if (m_pending.isEmpty() && !m_bRemovals) {
        // Nothing to write: only read what other processes wrote.
        m_settings->sync();
        return m_settings->status() == QSettings::NoError;
    }
    CStoreWriteLock lock(*this);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        m_settings->setValue(it.key(), *it);
    m_pending.clear();
    m_bRemovals = false;
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool CSettingsProfileStore::SyncUnforced()
{
    if (m_pending.isEmpty() && !m_bRemovals)
        return Sync();
    if (m_bRemovals || !WriteChangedLines())
        return Sync();
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        m_written.insert(it.key(), *it);
    m_pending.clear();
    return true;
}

// The pending values written into the file's text in place, under the write lock.
bool CSettingsProfileStore::WriteChangedLines()
{
    QList<IniPatch::Assignment> assignments;
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        assignments.append({SectionOf(it.key()), NameOf(it.key()), *it});
    CStoreWriteLock lock(*this);
    if (!m_pWriteLock)
        return false;
    QFile file(m_settings->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = IniPatch::Apply(file.readAll(), assignments);
    file.close();
    return !text.isEmpty() && ReplaceFileUnforced(file.fileName(), text);
}

bool CSettingsProfileStore::LockWrites()
{
    if (m_nWriteLockDepth++ > 0)
        return m_pWriteLock != nullptr;
    // Not QSettings' own "<file>.lock": it takes that one inside sync(). The folder may not
    // exist before the first write.
    const QString fileName = m_settings->fileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    auto lock = std::make_unique<CStoreLock>(fileName + ".write.lock"_L1);
    if (!lock->TryLock(WRITE_LOCK_WAIT_MS))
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
