// SPDX-License-Identifier: GPL-3.0-or-later
// A share that stops answering, played by a FUSE file system whose file "stuck" cannot be read
// and whose folder "hang" cannot be listed: the window keeps answering.
#include "scanlet/list/SlColumns.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/scanlet_list/TestMount.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QElapsedTimer>
#include <QMimeDatabase>
#include <QProcess>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

int TypeColumn(const CSlListModel &model)
{
    for (int column = 0; column < model.columnCount(); ++column)
        if (model.ColumnKey(column) == CK_TYPE)
            return column;
    return -1;
}

} // namespace

class tst_SlowShare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeOfUnreadableFileDoesNotBlock();
    void hungListingDoesNotHoldUpTheNext();
    void typeByContentArrivesLater();
};

// An extension-less file says its type only by its content; reading that must not stop the
// window. The type shows once the content could be read (here: never, so the generic one stays).
void tst_SlowShare::typeOfUnreadableFileDoesNotBlock()
{
    TestTree tree({u"share/"_s});
    StallMount share(tree.Path(u"share"_s));
    if (!share.Mounted())
        QSKIP("no FUSE here (needs /dev/fuse, fuse3 and root)");
    ListWindow window;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(window.Show(tree.Path(u"share"_s)));
    window.view->repaint();
    const int type = TypeColumn(window.Model());
    QVERIFY(type >= 0);
    const QStringList types = window.Column(type);
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(types.size(), 2);
    QVERIFY(!types[window.RowOf(u"stuck"_s)].isEmpty());
}

// A folder whose listing hangs does not stop the next folder from being listed, and the view
// goes without waiting for it.
void tst_SlowShare::hungListingDoesNotHoldUpTheNext()
{
    TestTree tree({u"share/"_s, u"local/a.txt=a"_s, u"local/b.txt=b"_s});
    StallMount share(tree.Path(u"share"_s));
    if (!share.Mounted())
        QSKIP("no FUSE here (needs /dev/fuse, fuse3 and root)");
    ListWindow window;
    window.view->ShowFolder(tree.Path(u"share/hang"_s));
    QVERIFY(window.view->IsBusy());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(window.Show(tree.Path(u"local"_s)));
    QCOMPARE(window.Names(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    timer.restart();
    window.view.reset();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
}

// Where the content can be read, its type replaces the generic one when it arrives.
void tst_SlowShare::typeByContentArrivesLater()
{
    TestTree tree({u"notes=just some text\n"_s, u"image#64"_s});
    tree.MakeFile(u"image"_s, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(56, '\0'));
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    const int type = TypeColumn(window.Model());
    const QMimeDatabase db;
    QTRY_COMPARE(window.Column(type).at(window.RowOf(u"notes"_s)), db.mimeTypeForName(u"text/plain"_s).comment());
    QTRY_COMPARE(window.Column(type).at(window.RowOf(u"image"_s)), db.mimeTypeForName(u"image/png"_s).comment());
}

REGISTER_TEST(tst_SlowShare)
#include "tst_SlowShare.moc"
