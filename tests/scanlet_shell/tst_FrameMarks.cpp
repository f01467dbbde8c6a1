// SPDX-License-Identifier: GPL-3.0-or-later
// What the panes mark so that things are not taken for others: a link to a folder carries the
// link emblem in the list, the tree and Expand Subfolders; a folder Tree Size could not read
// shows no size rather than 0KB.
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/SlTreeModel.h"
#include "scanlet/shell/SlTreeView.h"
#include "tests/scanlet_shell/FrameFixture.h"
#include "tests/scanlet_shell/RecordingTreeHost.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 5000;

QImage ImageOf(const QVariant &decoration)
{
    return decoration.value<QIcon>().pixmap(16, 16).toImage();
}

QVariant ListIcon(const FrameFixture &f, const QString &name)
{
    const int row = int(f.Names().indexOf(name));
    return row < 0 ? QVariant() : f.List()->Model()->index(row, 0).data(Qt::DecorationRole);
}

// A chain of folders below root whose last member's path is too long to open (even for root,
// which reads every folder whatever its mode). Returns the path of the deepest folder that
// can still be opened; its one subfolder cannot.
QString MakeTooDeepChain(const QString &root, QString &childName)
{
    childName = QString(200, u'd');
    const QByteArray name = childName.toUtf8();
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString path = root;
    while (fd >= 0 && (path.size() + 1 + childName.size()) < PATH_MAX) {
        ::mkdirat(fd, name.constData(), 0755);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        path += u'/' + childName;
    }
    if (fd >= 0) {
        ::mkdirat(fd, name.constData(), 0755);
        ::close(fd);
    }
    return path;
}

// Removes the chain from its bottom up, through folder handles (its paths are too long).
void RemoveChain(const QString &root, const QString &childName)
{
    const QByteArray name = childName.toUtf8();
    for (;;) {
        int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int parent = -1;
        // Down to the last folder, then remove it from its parent.
        while (fd >= 0) {
            const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (next < 0)
                break;
            if (parent >= 0)
                ::close(parent);
            parent = fd;
            fd = next;
        }
        if (fd >= 0)
            ::close(fd);
        if (parent < 0)
            return;
        ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
        ::close(parent);
    }
}

struct ChainRemover
{
    QString strRoot;
    QString strName;
    ~ChainRemover() { RemoveChain(strRoot, strName); }
};

} // namespace

class tst_FrameMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkToFolderCarriesEmblem();
    void unreadableFolderSizeUnknown();
};

void tst_FrameMarks::linkToFolderCarriesEmblem()
{
    TestTree tree({u"real/inner.txt=x"_s, u"real/sub/"_s});
    tree.MakeLink(u"to-real"_s, tree.Path(u"real"_s));
    FrameFixture f(tree.Root());
    QVERIFY(f.Opened(tree.Root()));
    QTRY_COMPARE_WITH_TIMEOUT(f.List()->Model()->rowCount(), 2, WAIT_MS);
    const QImage folder = ImageOf(ListIcon(f, u"real"_s));
    const QImage link = ImageOf(ListIcon(f, u"to-real"_s));
    QVERIFY(!folder.isNull() && !link.isNull());
    QVERIFY(link != folder);

    // The tree: its items for both, once the folder holding them was read.
    f.frame->NavigateTo(tree.Path(u"real"_s));
    QVERIFY(f.Opened(tree.Path(u"real"_s)));
    const CSlTreeModel &model = *f.frame->Tree()->TreeModel();
    QTRY_VERIFY_WITH_TIMEOUT(FindNode(model, tree.Path(u"to-real"_s)), WAIT_MS);
    const auto treeIcon = [&](const QString &rel) {
        return ImageOf(model.IndexOf(FindNode(model, tree.Path(rel))).data(Qt::DecorationRole));
    };
    QVERIFY(treeIcon(u"to-real"_s) != treeIcon(u"real"_s));

    // Expand Subfolders lists the link among the files, with its emblem.
    f.frame->NavigateTo(tree.Root());
    QVERIFY(f.Opened(tree.Root()));
    f.frame->Action(ID_EXPAND_SUBFOLDERS)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(f.List()->Kind() == LK_EXPANDED && !f.List()->IsBusy(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(f.Names().contains(u"to-real"_s), WAIT_MS);
    QCOMPARE(ImageOf(ListIcon(f, u"to-real"_s)), link);
}

void tst_FrameMarks::unreadableFolderSizeUnknown()
{
    TestTree tree({u"top/file#3000"_s});
    QString childName;
    const QString deepest = MakeTooDeepChain(tree.Path(u"top"_s), childName);
    const ChainRemover remover{tree.Path(u"top"_s), childName};
    FrameFixture f(tree.Path(u"top"_s));
    QVERIFY(f.Opened(tree.Path(u"top"_s)));
    // The test's folder stands for a drive of its own.
    CSlListView::Hooks hooks = f.List()->CurrentHooks();
    hooks.mountPointOf = [&tree](const QString &) { return tree.Root(); };
    f.List()->SetHooks(hooks);
    f.List()->ShowFolder(deepest);
    QTRY_VERIFY_WITH_TIMEOUT(f.List()->CurrentFolder() == deepest && !f.List()->IsBusy(), WAIT_MS);

    QSignalSpy listed(f.List(), &CSlListView::ListingDone);
    f.frame->Action(ID_TREE_SIZE)->trigger();
    QVERIFY(listed.wait(20000));
    QTRY_VERIFY_WITH_TIMEOUT(f.List()->IsSizesKnown() && !f.List()->IsBusy(), WAIT_MS);
    const int row = int(f.Names().indexOf(childName));
    QVERIFY(row >= 0);
    const int sizeColumn = ColumnPosition(LK_FILES_WITH_USE, CK_SIZE);
    const QString size = f.List()->Model()->index(row, sizeColumn).data().toString();
    QVERIFY2(!size.isEmpty() && !size.contains(u"KB"_s), qPrintable(size));
}

REGISTER_TEST(tst_FrameMarks)
#include "tst_FrameMarks.moc"
