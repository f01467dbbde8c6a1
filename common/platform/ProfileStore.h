// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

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

    // Writes pending changes to disk; false when the store cannot be written.
    virtual bool Sync() = 0;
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
    bool Sync() override;

    QString FileName() const;

private:
    explicit CSettingsProfileStore(std::unique_ptr<QSettings> settings);
    std::unique_ptr<QSettings> m_settings;
};

// The folder of the per-user settings store ($XDG_CONFIG_HOME/k.velt), without a trailing '/'.
QString GetSettingsFolder();
// The file behind OpenUserStore.
QString GetUserStorePath();
// The copy tool's own files (log, export file) live beside the settings store.
QString GetProgramFilePath(const QString &name);
