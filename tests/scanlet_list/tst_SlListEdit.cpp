// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PathText.h"
#include "common/platform/Errors.h"
#include "common/platform/NameCodec.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QLineEdit>
#include <QPointer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Polls for up to 5 seconds for the line edit the delegate places in the viewport, and returns
// null if none becomes visible in that time.
QLineEdit *OpenEditor(const ListWindow &window)
{
    QLineEdit *editor = nullptr;
    const bool open = QTest::qWaitFor([&] {
        editor = window.view->ItemView()->viewport()->findChild<QLineEdit *>();
        return editor && editor->isVisible();
    }, 5000);
    return open ? editor : nullptr;
}

// Types text into the open editor and commits it with Enter; returns once the editor is gone
// (the commit is queued by the delegate).
bool Commit(const ListWindow &window, const QString &text)
{
    // A QPointer because the editor is deleted once the commit is handled; the wait below then
    // sees null instead of a dangling pointer.
    QPointer<QLineEdit> editor = OpenEditor(window);
    if (!editor)
        return false;
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    return QTest::qWaitFor([&] { return !editor || !editor->isVisible(); }, 5000);
}

// Takes raw bytes so that names which are not valid UTF-8 can be checked; lstat reports the entry
// itself, not a link's target.
bool ExistsBytes(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// The expected error for a typed name that contains a slash.
const QString BAD_NAME_TEXT = u"A name cannot contain \"/\"."_s;

} // namespace

class tst_SlListEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rename_data();
    void rename();
    void newItem_data();
    void newItem();
    void newFileOverExistingReopensEditor();
    void oddNamesListedAndRenamed_data();
    void oddNamesListedAndRenamed();
};

void tst_SlListEdit::rename_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("error");   // empty: none
    QTest::addColumn<QStringList>("onDisk");
    // Each onDisk list is the folder's sorted listing after the attempt; a refused or empty name
    // leaves a.txt where it was.
    QTest::newRow("renamed") << u"renamed.txt"_s << QString() << QStringList{u"other.txt"_s, u"renamed.txt"_s, u"sub"_s};
    // Committing an empty name is no error: the rename is dropped and the old name stays.
    QTest::newRow("empty keeps the name") << QString() << QString() << QStringList{u"a.txt"_s, u"other.txt"_s, u"sub"_s};
    QTest::newRow("slash refused") << u"sub/a.txt"_s << BAD_NAME_TEXT << QStringList{u"a.txt"_s, u"other.txt"_s, u"sub"_s};
    // The message names both names and says why, as a Linux program would.
    QTest::newRow("existing refused") << u"other.txt"_s
                                      << u"Cannot rename 'a.txt' to 'other.txt': a file of that name exists"_s
                                      << QStringList{u"a.txt"_s, u"other.txt"_s, u"sub"_s};
    // A folder of the target name blocks the rename too, with the same message as a file.
    QTest::newRow("existing folder refused") << u"sub"_s
                                             << u"Cannot rename 'a.txt' to 'sub': a file of that name exists"_s
                                             << QStringList{u"a.txt"_s, u"other.txt"_s, u"sub"_s};
}

void tst_SlListEdit::rename()
{
    QFETCH(QString, newName);
    QFETCH(QString, error);
    QFETCH(QStringList, onDisk);
    TestTree tree({u"a.txt=first"_s, u"other.txt=second"_s, u"sub/"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    // Only a.txt is selected, so StartRename edits that item.
    window.Select({u"a.txt"_s});
    QVERIFY(window.view->CanRename());
    window.view->StartRename();
    QVERIFY(Commit(window, newName));
    // Errors are reported asynchronously, so the list is polled: empty for a done or dropped
    // rename, exactly the one expected message otherwise.
    QTRY_COMPARE(window.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QVERIFY(window.Settle());
    QCOMPARE(tree.List(), onDisk);
    // other.txt keeps "second" in every row, so a refused rename leaves the existing file
    // untouched.
    QCOMPARE(tree.Read(u"other.txt"_s), QByteArray("second"));
    if (error.isEmpty() && !newName.isEmpty()) {
        QCOMPARE(tree.Read(newName), QByteArray("first"));
        QTRY_COMPARE(window.view->SelectedCount(), 1);
        // The copy title is compared with a text built from the new name, which shows the
        // selection now refers to the renamed entry.
        QCOMPARE(window.view->GetCopyTitle(), u"5 "_s + newName);
    }
}

void tst_SlListEdit::newItem_data()
{
    // viewStyle goes to ListWindow; the rows use 1, and 0 for the large icons row.
    QTest::addColumn<int>("viewStyle");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("onDisk");
    QTest::newRow("folder") << 1 << true << u"made"_s << QStringList{u"a.txt"_s, u"made"_s};
    QTest::newRow("file") << 1 << false << u"made.txt"_s << QStringList{u"a.txt"_s, u"made.txt"_s};
    QTest::newRow("file in large icons") << 0 << false << u"made.txt"_s << QStringList{u"a.txt"_s, u"made.txt"_s};
    // An empty name for a new folder creates nothing, and the placeholder row goes.
    QTest::newRow("empty folder name: nothing") << 1 << true << QString() << QStringList{u"a.txt"_s};
}

void tst_SlListEdit::newItem()
{
    QFETCH(int, viewStyle);
    QFETCH(bool, folder);
    QFETCH(QString, name);
    QFETCH(QStringList, onDisk);
    TestTree tree({u"a.txt=x"_s});
    ListWindow window(viewStyle);
    QVERIFY(window.Show(tree.Root()));
    window.view->NewItem(folder);
    // NewItem adds a placeholder row before anything exists on disk: one file plus the placeholder
    // gives 2.
    QCOMPARE(window.Model().rowCount(), 2);
    QVERIFY(Commit(window, name));
    QVERIFY(window.Settle());
    // After the commit the row count settles to what is on disk: 2 when an item was made, 1 when
    // the placeholder was dropped.
    QTRY_COMPARE(window.Model().rowCount(), onDisk.size());
    QCOMPARE(tree.List(), onDisk);
    QVERIFY(window.errors.isEmpty());
    if (!name.isEmpty()) {
        QCOMPARE(window.Model().EntryAt(window.RowOf(name))->IsDirectory(), folder);
        QTRY_COMPARE(window.view->GetCopyTitle(), u"0 "_s + name);
        if (!folder) {
            // A new file is created empty.
            QCOMPARE(tree.Read(name), QByteArray());
            // The umask can only be read by setting it, so it is set to 0 and put back at once;
            // the new file's mode must be 0666 minus the umask, e.g. 0644 under umask 022.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            QCOMPARE(tree.Mode(name), 0666u & ~unsigned(mask));
        }
    }
}

// A refused new name comes back in the editor instead of an empty one.
void tst_SlListEdit::newFileOverExistingReopensEditor()
{
    TestTree tree({u"a.txt=keep"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.view->NewItem(false);
    QVERIFY(Commit(window, u"a.txt"_s));
    QTRY_COMPARE(window.errors, QStringList{u"Cannot create 'a.txt': a file of that name exists"_s});
    // The refused create leaves the existing file's content "keep" as it was.
    QCOMPARE(tree.Read(u"a.txt"_s), QByteArray("keep"));
    // The same placeholder is edited again, with the typed name to mend; Esc gives up and it goes.
    QLineEdit *editor = OpenEditor(window);
    QVERIFY(editor);
    // Row 1, after a.txt in row 0, still holds the placeholder.
    QCOMPARE(window.Model().PlaceholderRow(), 1);
    QCOMPARE(editor->text(), u"a.txt"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_COMPARE(window.Model().rowCount(), 1);
    QCOMPARE(tree.List(), QStringList{u"a.txt"_s});
}

void tst_SlListEdit::oddNamesListedAndRenamed_data()
{
    QTest::addColumn<QByteArray>("oldName");
    QTest::addColumn<QByteArray>("newName");
    // Raw byte names: one with bytes that are invalid in UTF-8, one with a newline; both must be
    // listed and renamed.
    QTest::newRow("not UTF-8") << QByteArray("bad\xff.txt") << QByteArray("still\xfe\xff");
    QTest::newRow("newline") << QByteArray("line\nbreak") << QByteArray("two\nlines");
}

void tst_SlListEdit::oddNamesListedAndRenamed()
{
    QFETCH(QByteArray, oldName);
    QFETCH(QByteArray, newName);
    TestTree tree({u"plain"_s});
    // Built as bytes with QFile::encodeName so the odd name can be appended unchanged and created
    // with open(2), without passing through QString.
    const QByteArray root = QFile::encodeName(tree.Root()) + '/';
    const int fd = ::open((root + oldName).constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "data", 4), ssize_t(4));
    ::close(fd);

    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    // The list shows names as Platform::DecodeName gives them, so the same call yields the text to
    // look for and select.
    const QString decoded = Platform::DecodeName(oldName);
    QVERIFY(window.Names().contains(decoded));
    window.Select({decoded});
    window.view->StartRename();
    // The typed text is the decoded new name; the view must turn it back into exactly newName's
    // bytes, which the ExistsBytes checks below confirm.
    QVERIFY(Commit(window, Platform::DecodeName(newName)));
    QVERIFY(window.Settle());
    QTRY_VERIFY(window.Names().contains(Platform::DecodeName(newName)));
    QVERIFY(window.errors.isEmpty());
    // Checked byte for byte: the new name exists and the old one is gone.
    QVERIFY(ExistsBytes(root + newName));
    QVERIFY(!ExistsBytes(root + oldName));
}

REGISTER_TEST(tst_SlListEdit)
#include "tst_SlListEdit.moc"
