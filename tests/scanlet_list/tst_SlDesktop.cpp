// SPDX-License-Identifier: GPL-3.0-or-later
// Opening files through the desktop's associations, with GIO reading a private set of
// applications: each fake application copies the file it is given to a marker file, so a
// real launch shows which application opened what.
#include "scanlet/list/SlDesktop.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Fixture for opening files through GIO: m_env holds a private data, config, system and out
// layout, and initTestCase must run before any test because it builds that layout and points the
// XDG variables at it.
class tst_SlDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Builds every file GIO reads and sets the variables last, so nothing is read from the user's
    // own setup.
    void initTestCase();
    // Empties the out folder before each test, so a marker left by an earlier row cannot satisfy a
    // later check.
    void init();
    void defaultApplicationOpens_data();
    void defaultApplicationOpens();
    void textEditorOnlyForText_data();
    void textEditorOnlyForText();
    void openWithListsTheDefaultFirst();

private:
    // Makes the parent folders first. A failed open is recorded as a failure, but QVERIFY returns
    // only from this helper, so the caller goes on.
    void WriteFile(const QString &path, const QByteArray &content);
    // Writes a desktop entry whose Exec copies the %f argument to out/<marker>; types is written
    // as the MimeType line, with its trailing semicolon.
    void AddApp(const QString &id, const QString &name, const QString &marker, const QString &types);
    // Each fake application gets its own marker name, so the file that appears tells which one
    // ran.
    QString Marker(const QString &name) const { return m_env.filePath(u"out/"_s + name); }

    QTemporaryDir m_env;
    // Holds only the two text files; initTestCase adds the picture and the unknown binary.
    TestTree m_files{{u"notes.txt=dear diary"_s, u"README=plain words\n"_s}};
};

void tst_SlDesktop::WriteFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void tst_SlDesktop::AddApp(const QString &id, const QString &name, const QString &marker, const QString &types)
{
    WriteFile(m_env.filePath(u"data/applications/"_s + id),
              (u"[Desktop Entry]\nType=Application\nName="_s + name + u"\nExec=cp %f "_s + Marker(marker)
               + u"\nMimeType="_s + types + u"\n"_s).toUtf8());
}

// GIO reads these variables once, at its first use, so they are set before any call.
void tst_SlDesktop::initTestCase()
{
    QVERIFY(m_env.isValid() && m_files.IsValid());
    // Binary content: a JPEG's start, and bytes no text has.
    WriteFile(m_files.Path(u"photo.jpg"_s), QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(3000, '\0'));
    // The odd suffix and non-text bytes leave GIO no type to map to either fake application.
    WriteFile(m_files.Path(u"blob.qqqz"_s), QByteArray::fromHex("00ff01fe02fd") + QByteArray(5000, '\x01'));
    // Found through the standard search before XDG_DATA_DIRS is changed below, so this is the
    // system's MIME database.
    const QString mime = QStandardPaths::locate(QStandardPaths::GenericDataLocation, u"mime"_s,
                                                QStandardPaths::LocateDirectory);
    QVERIFY2(!mime.isEmpty(), "needs the shared MIME database");
    // The system's types, but none of the system's applications.
    QVERIFY(QDir().mkpath(m_env.filePath(u"system"_s)));
    // A link to the mime folder alone gives the private system folder the type data but no
    // applications folder.
    QVERIFY(QFile::link(mime, m_env.filePath(u"system/mime"_s)));
    // Two applications claim image/jpeg, so the default must come from mimeapps.list and not from
    // being the only candidate.
    AddApp(u"fake-viewer.desktop"_s, u"Fake Viewer"_s, u"viewer"_s, u"image/jpeg;"_s);
    AddApp(u"aaa-other.desktop"_s, u"Another Viewer"_s, u"other"_s, u"image/jpeg;"_s);
    AddApp(u"fake-editor.desktop"_s, u"Fake Editor"_s, u"editor"_s, u"text/plain;"_s);
    // What update-desktop-database writes (GIO lists applications for a type from it), with
    // the other viewer first, and what `xdg-mime default` writes.
    WriteFile(m_env.filePath(u"data/applications/mimeinfo.cache"_s),
              "[MIME Cache]\nimage/jpeg=aaa-other.desktop;fake-viewer.desktop;\ntext/plain=fake-editor.desktop;\n");
    // Sets fake-viewer as the default for pictures, even though mimeinfo.cache lists aaa-other
    // first.
    WriteFile(m_env.filePath(u"config/mimeapps.list"_s),
              "[Default Applications]\nimage/jpeg=fake-viewer.desktop\ntext/plain=fake-editor.desktop\n");
    // cp does not create folders, so out must exist before any launch.
    QVERIFY(QDir().mkpath(m_env.filePath(u"out"_s)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_env.filePath(u"data"_s)));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_env.filePath(u"system"_s)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_env.filePath(u"config"_s)));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_env.filePath(u"system"_s)));
}

void tst_SlDesktop::init()
{
    for (const QString &name : QDir(m_env.filePath(u"out"_s)).entryList(QDir::Files))
        QFile::remove(m_env.filePath(u"out/"_s + name));
}

void tst_SlDesktop::defaultApplicationOpens_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("marker"); // empty: nothing opens it
    QTest::newRow("picture: its viewer, not the text editor") << u"photo.jpg"_s << u"viewer"_s;
    QTest::newRow("text") << u"notes.txt"_s << u"editor"_s;
    QTest::newRow("unknown type") << u"blob.qqqz"_s << QString();
}

void tst_SlDesktop::defaultApplicationOpens()
{
    QFETCH(QString, file);
    QFETCH(QString, marker);
    // Only the launch request's result is checked here. The applications run on their own, so the
    // marker is awaited below.
    QCOMPARE(OpenWithDefaultApp(m_files.Path(file), QString()), !marker.isEmpty());
    if (marker.isEmpty())
        return;
    // The marker first appears and may still be growing, so its size is then awaited until it
    // matches the source file.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Marker(marker)), 10000);
    QTRY_COMPARE(QFileInfo(Marker(marker)).size(), QFileInfo(m_files.Path(file)).size());
}

void tst_SlDesktop::textEditorOnlyForText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opens");
    QTest::newRow("text without a suffix") << u"README"_s << true;
    QTest::newRow("picture") << u"photo.jpg"_s << false;
    QTest::newRow("unknown binary") << u"blob.qqqz"_s << false;
}

void tst_SlDesktop::textEditorOnlyForText()
{
    QFETCH(QString, file);
    QFETCH(bool, opens);
    QCOMPARE(OpenWithTextEditor(m_files.Path(file)), opens);
    // When no editor opens the file, the out folder stays empty, which shows that no other
    // application ran either.
    if (opens)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Marker(u"editor"_s)), 10000);
    else
        QVERIFY(QDir(m_env.filePath(u"out"_s)).isEmpty());
}

void tst_SlDesktop::openWithListsTheDefaultFirst()
{
    const QList<SlAppInfo> apps = AppsForType(u"image/jpeg"_s);
    QStringList ids;
    QList<bool> defaults;
    for (const SlAppInfo &app : apps) {
        ids.append(app.strId);
        defaults.append(app.bDefault);
    }
    // The default comes first, although the cache names aaa-other first.
    QCOMPARE(ids, (QStringList{u"fake-viewer.desktop"_s, u"aaa-other.desktop"_s}));
    QCOMPARE(defaults, (QList<bool>{true, false}));
}

REGISTER_TEST(tst_SlDesktop)
#include "tst_SlDesktop.moc"
