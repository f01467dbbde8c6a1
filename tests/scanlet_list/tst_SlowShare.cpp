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
    void typeByContentFindsItsRowAfterAResort();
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

// The rows are sorted anew between the question and the answer: the answer updates the row
// that shows the file now, not the one that showed it when it was asked for.
void tst_SlowShare::typeByContentFindsItsRowAfterAResort()
{
    TestTree tree({u"notes=just some text\n"_s, u"other.txt=x"_s});
    auto list = std::make_shared<CSlFindFiles>();
    QVERIFY(list->ListFolder(tree.Root(), 0, FF_FILES));
    QCOMPARE(list->GetCount(), 2);
    const quint32 notes = list->GetAt(0).GetName() == u"notes"_s ? 0 : 1;
    CSlListModel model;
    model.SetKind(LK_FILES);
    model.SetListing(list, {notes, 1 - notes}, {});
    const int type = TypeColumn(model);
    model.data(model.index(0, type), Qt::DisplayRole); // asks for the content of row 0
    model.SetOrder({1 - notes, notes});                  // which is row 1 from now on
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QString text = QMimeDatabase().mimeTypeForName(u"text/plain"_s).comment();
    QTRY_COMPARE(model.data(model.index(1, type), Qt::DisplayRole).toString(), text);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().value<QModelIndex>().row(), 1);
}

REGISTER_TEST(tst_SlowShare)
#include "tst_SlowShare.moc"
