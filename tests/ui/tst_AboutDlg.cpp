// SPDX-License-Identifier: GPL-3.0-or-later
// The About box is as large as its caption and its text need.
#include "common/ui/AboutDlg.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_AboutDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizedToCaptionAndText();
};

void tst_AboutDlg::sizedToCaptionAndText()
{
    // The caption mixes Japanese and Latin and is longer than the version text, so only a dialog
    // sized to its caption passes the width check.
    const QString caption = u"バージョン情報(Scanlet) and a longer caption"_s;
    CAboutDlg dialog(caption, u"Scanlet Version 1.50"_s);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.width() > dialog.fontMetrics().horizontalAdvance(caption));
    const auto *text = dialog.findChild<QLabel *>(u"versionLabel"_s);
    // Both size checks fail when the version label is squeezed below its hint and would clip its
    // text.
    QVERIFY(text->width() >= text->sizeHint().width());
    QVERIFY(text->height() >= text->sizeHint().height());
}

REGISTER_TEST(tst_AboutDlg)
#include "tst_AboutDlg.moc"
