// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class CStoreLock;
class QSettings;

// Integer, string and binary values by section and name: the per-user settings store or an ini
// file (export and import), read and written through the same code.
class CProfileStore
{
public:
    virtual ~CProfileStore() = default;

    virtual int GetInt(const QString &section, const QString &name, int defaultValue) const = 0;
    virtual QString GetString(const QString &section, const QString &name, const QString &defaultValue = {}) const = 0;
    // Empty when missing.
    virtual QByteArray GetBinary(const QString &section, const QString &name) const = 0;
    virtual bool Contains(const QString &section, const QString &name) const = 0;

    virtual void WriteInt(const QString &section, const QString &name, int value) = 0;
    virtual void WriteString(const QString &section, const QString &name, const QString &value) = 0;
    virtual void WriteBinary(const QString &section, const QString &name, const QByteArray &value) = 0;
    virtual void RemoveValue(const QString &section, const QString &name) = 0;
    virtual void RemoveSection(const QString &section) = 0;
    virtual QStringList Sections() const = 0;
    // The names of the values in section.
    virtual QStringList Keys(const QString &section) const = 0;

    // Writes pending changes to disk and reads what other processes wrote; false when the
    // store cannot be written.
    virtual bool Sync() = 0;
    // Like Sync, without waiting for the disk: for values a crash may lose (run records), never
    // for settings or sheets the user edited.
    virtual bool SyncUnforced() { return Sync(); }

    // Keeps other processes (browser windows, the copy tool) from writing the same store until
    // UnlockWrites, so values read after a Sync can be merged and written back; calls nest.
    // False: the lock could not be had in time, and the caller goes on without it.
    virtual bool LockWrites() { return true; }
    virtual void UnlockWrites() {}
};

// Holds a store's write lock for a scope.
class CStoreWriteLock
{
public:
    explicit CStoreWriteLock(CProfileStore &store) : m_store(store) { m_store.LockWrites(); }
    ~CStoreWriteLock() { m_store.UnlockWrites(); }
    CStoreWriteLock(const CStoreWriteLock &) = delete;
    CStoreWriteLock &operator=(const CStoreWriteLock &) = delete;

private:
    CProfileStore &m_store;
};

// The QSettings-backed store.
class CSettingsProfileStore : public CProfileStore
{
public:
    // The per-user store: $XDG_CONFIG_HOME/k.velt/Ferrow.conf (GetUserStorePath).
    static std::unique_ptr<CSettingsProfileStore> OpenUserStore();
    // An ini file at path (created on the first Sync that has something to write).
    static std::unique_ptr<CSettingsProfileStore> OpenIniFile(const QString &path);
    // Both return null, without opening it, when the file exists but is no regular file (links
    // followed): a fifo would block the reading, and writing would replace a folder or device.
    ~CSettingsProfileStore() override;

    int GetInt(const QString &section, const QString &name, int defaultValue) const override;
    QString GetString(const QString &section, const QString &name, const QString &defaultValue = {}) const override;
    QByteArray GetBinary(const QString &section, const QString &name) const override;
    bool Contains(const QString &section, const QString &name) const override;
    void WriteInt(const QString &section, const QString &name, int value) override;
    void WriteString(const QString &section, const QString &name, const QString &value) override;
    void WriteBinary(const QString &section, const QString &name, const QByteArray &value) override;
    void RemoveValue(const QString &section, const QString &name) override;
    void RemoveSection(const QString &section) override;
    QStringList Sections() const override;
    QStringList Keys(const QString &section) const override;
    // Both take the write lock for their own writing, and write nothing when no value changed
    // (writing a value equal to the stored one is no change).
    bool Sync() override;
    // Rewrites only the changed lines of the file, without fdatasync; falls back to Sync where
    // values were removed or cannot be written that way.
    bool SyncUnforced() override;
    // A lock file beside the store, shared by every process that writes it.
    bool LockWrites() override;
    void UnlockWrites() override;

    QString FileName() const;

private:
    explicit CSettingsProfileStore(std::unique_ptr<QSettings> settings);
    QVariant CurrentValue(const QString &key) const;
    void SetValue(const QString &key, const QVariant &value);
    bool WriteChangedLines();
    QStringList OverlayKeys(const QString &section) const;

    std::unique_ptr<QSettings> m_settings;
    // Values written since the last Sync, kept out of QSettings so that SyncUnforced can write
    // them its own way (QSettings would write them again, with fdatasync, when it goes).
    QMap<QString, QVariant> m_pending;
    // Values SyncUnforced wrote, until a Sync reads the file again.
    QMap<QString, QVariant> m_written;
    bool m_bRemovals = false; // removals handed to QSettings since its last sync
    std::unique_ptr<CStoreLock> m_pWriteLock;
    int m_nWriteLockDepth = 0;
};

// The folder of the per-user settings store ($XDG_CONFIG_HOME/k.velt), without a trailing '/'.
QString GetSettingsFolder();
// The file behind OpenUserStore.
QString GetUserStorePath();
// The copy tool's own files (log, export file) live beside the settings store.
QString GetProgramFilePath(const QString &name);
