// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/HelpWindow.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

using namespace Qt::StringLiterals;

// The manual is embedded in a static library: its resources need registering by hand, from the
// global namespace.
static void InitHelpResource()
{
    Q_INIT_RESOURCE(help);
}

namespace {

const QString HELP_ROOT = u"qrc:/help/"_s;

QPointer<QTextBrowser> &HelpWindow()
{
    static QPointer<QTextBrowser> window;
    return window;
}

QTextBrowser *CreateHelpWindow()
{
    InitHelpResource();
    auto *browser = new QTextBrowser;
    browser->setObjectName(u"helpBrowser"_s);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    // Each page names itself; links between the pages keep the title right.
    QObject::connect(browser, &QTextBrowser::sourceChanged, browser,
                     [browser] { browser->setWindowTitle(browser->documentTitle()); });
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(false);
    browser->resize(640, 480);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), browser);
    QObject::connect(escape, &QShortcut::activated, browser, &QWidget::close);
    return browser;
}

// Keeps the window a child of the window that asked for it: an application-modal dialog blocks
// every other window but its own children. A dialog that ends hands the window back to its owner,
// so the manual outlives it; a top-level dialog that ends takes it along.
void Adopt(QTextBrowser *browser, QWidget *owner)
{
    if (browser->parentWidget() == owner)
        return;
    const bool wasVisible = browser->isVisible();
    const QRect geometry = browser->geometry();
    browser->setParent(owner, Qt::Window);
    // Only a window on screen has a place to keep; a new one is placed when first shown.
    if (wasVisible) {
        browser->setGeometry(geometry);
        browser->show();
    }
    if (auto *dialog = qobject_cast<QDialog *>(owner)) {
        QObject::connect(dialog, &QDialog::finished, browser, [browser, dialog] {
            if (browser->parentWidget() != dialog)
                return;
            if (QWidget *owner = dialog->parentWidget())
                Adopt(browser, owner->window());
            else
                browser->close();
        }, Qt::SingleShotConnection);
    }
}

// Centres a window that was never shown over its owner (or the screen), kept inside the
// screen's free area with its frame: move() places the frame, where setGeometry() would place
// the inside and push the title bar above a window at the top.
void PlaceOnScreen(QWidget *window, const QWidget *owner)
{
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(), window->size().boundedTo(area.size()));
    window->resize(frame.size());
    frame.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : area.center());
    frame.moveLeft(qBound(area.left(), frame.left(), area.right() + 1 - frame.width()));
    frame.moveTop(qBound(area.top(), frame.top(), area.bottom() + 1 - frame.height()));
    window->move(frame.topLeft());
}

} // namespace

void ShowHelp(QWidget *parent, const QString &page, const QString &anchor)
{
    QPointer<QTextBrowser> &window = HelpWindow();
    if (!window)
        window = CreateHelpWindow();
    Adopt(window, parent ? parent->window() : nullptr);

    QUrl url(HELP_ROOT + page);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    window->setSource(url);
    if (!window->isVisible())
        PlaceOnScreen(window, window->parentWidget());
    window->show();
    window->raise();
    window->activateWindow();
}
