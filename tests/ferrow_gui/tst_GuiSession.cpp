// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as a whole, from start to end: closing into the notification area and
// quitting from its menu.
#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/gui/FerrowDlg.h"
#include "ferrow/gui/FerrowGuiApp.h"
#include "tests/support/TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

CFerrowDlg *VisibleMainDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<CFerrowDlg *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The notification menu's item with this text, found as a user finds it: by its text.
QAction *TrayMenuItem(const QString &text)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(widget)) {
            for (QAction *action : menu->actions()) {
                if (action->text() == text)
                    return action;
            }
        }
    }
    return nullptr;
}

} // namespace

class tst_GuiSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void quitFromTrayAfterCloseToTray();

private:
    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
    QString m_strAppName;
};

void tst_GuiSession::initTestCase()
{
    QVERIFY(m_config.isValid() && m_runtime.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    // This process's own instance: a copy tool the user runs is neither reached nor disturbed.
    qputenv("FERROW_INSTANCE_NAME", QFile::encodeName(m_runtime.filePath(u"ferrow-session"_s)));
    QCOMPARE(CSettingsProfileStore::OpenUserStore()->FileName(),
             m_config.path() + u"/k.velt/Ferrow.conf"_s);
    m_strAppName = QCoreApplication::applicationName();
}

void tst_GuiSession::cleanup()
{
    FwSettings() = CFwSettings();
    QApplication::setQuitOnLastWindowClosed(true);
    QCoreApplication::setApplicationName(m_strAppName);
}

// The usual way to the tray: the window was shown and closed. Quit must then end the program at
// once, not at the next time the window is shown and closed.
void tst_GuiSession::quitFromTrayAfterCloseToTray()
{
    {
        std::unique_ptr<CSettingsProfileStore> store = CSettingsProfileStore::OpenUserStore();
        CFwSettings settings;
        settings.m_nOnTray = 1;
        settings.m_bDirty = true;
        settings.Save(*store);
        QVERIFY(store->Sync());
    }

    bool closedToTray = false;
    bool ended = false;
    bool quitFound = false;
    int step = 0;
    QTimer script;
    connect(&script, &QTimer::timeout, &script, [&] {
        if (step == 0) {
            CFerrowDlg *dialog = VisibleMainDialog();
            if (!dialog)
                return;
            // The offscreen platform has no notification area; this desktop has one.
            dialog->m_fnTrayAvailable = [] { return true; };
            connect(dialog, &QDialog::finished, &script, [&ended] { ended = true; });
            dialog->close(); // as the title bar's close button does
            closedToTray = !dialog->isVisible() && !ended;
            step = 1;
        } else if (step == 1) {
            step = 2;
            QAction *quit = TrayMenuItem(LoadFwString(IDS_TRAY_EXIT));
            quitFound = quit != nullptr;
            if (quit)
                quit->trigger();
            // Quit works at once or not at all: end the loop either way.
            QTimer::singleShot(0, &script, [&ended] {
                if (!ended)
                    QApplication::quit();
            });
        }
    });
    script.start(10);

    const int status = CFerrowGuiApp().Run({});
    script.stop();
    QVERIFY(closedToTray);
    QVERIFY(quitFound);
    QVERIFY2(ended, "the program did not end when Quit was chosen");
    QCOMPARE(status, 0);
}

REGISTER_TEST(tst_GuiSession)
#include "tst_GuiSession.moc"
