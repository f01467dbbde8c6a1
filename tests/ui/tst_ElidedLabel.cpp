// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/ElidedLabel.h"
#include "tests/support/TestRegistry.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

class tst_ElidedLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longPathNeitherGrowsWindowNorLosesText();
};

// A status line fed deep paths must not push the window wider than the screen.
void tst_ElidedLabel::longPathNeitherGrowsWindowNorLosesText()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *label = new CElidedLabel(&window);
    layout->addWidget(label);
    window.resize(300, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // About 1400 characters, far wider than the 300-pixel window.
    const QString path = u"/data/"_s + u"folder/"_s.repeated(200) + u"file.txt"_s;
    label->setText(path);
    // Lets the layout react to the new text before any size is read.
    QCoreApplication::processEvents();
    // The label must keep the whole path as its text, so any shortening happens only in what it
    // draws.
    QCOMPARE(label->text(), path);
    QVERIFY(window.width() < 400);
    // A small minimum width is what lets the layout keep the window near its 300 pixels.
    QVERIFY(label->minimumSizeHint().width() < 50);
}

REGISTER_TEST(tst_ElidedLabel)
#include "tst_ElidedLabel.moc"
