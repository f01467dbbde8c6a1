// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CommonStrings.h"
#include "common/FTPFileOp.h"
#include "common/FindData.h"
#include "common/PathText.h"
#include "common/PromptHandler.h"
#include "common/platform/Errors.h"
#include "tests/common/FileOpProbe.h"
#include "tests/scanlet_list/TestMount.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Sets or clears the immutable flag; false where the file system or the process cannot.
bool SetImmutable(const QString &path, bool on)
{
    // Setting or clearing the immutable flag needs the CAP_LINUX_IMMUTABLE capability and a file
    // system that supports the flag ioctls, so a false result is expected on ordinary setups and
    // callers skip rather than fail.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes and every other
    // attribute bit is written back as it was.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The ternary either ORs FS_IMMUTABLE_FL in or masks it out, leaving the remaining bits
        // untouched.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    // The descriptor is closed on both paths; true only when both the read and the write of the
    // flags succeeded.
    return done;
}
} // namespace

// Each slot builds a fresh TestTree, sets up a FileOpProbe with an operation name, options and
// scripted prompt answers, calls PerformFileOp, then checks the files on disk, the recorded
// prompts and the probe's flags.
class tst_PerformFileOp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readOnlyTarget_data();
    void readOnlyTarget();
    void readOnlyThatCannotBeCleared();
    void generalErrorAnswers_data();
    void generalErrorAnswers();
    void skipToAllIsPerErrorCode();
    void ignoreErrorsAsksNothing();
    void existingTargetKeepsItsName();
    void moveDeletesSource_data();
    void moveDeletesSource();
    void renameIntoMissingChain();
    void renameOntoExisting_data();
    void renameOntoExisting();
    void removeFolder_data();
    void removeFolder();
    void messagesNameTheFile_data();
    void messagesNameTheFile();
    void neverReplacesItsOwnSource_data();
    void neverReplacesItsOwnSource();
};

void tst_PerformFileOp::readOnlyTarget_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("ignoreErrors");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("prompts");

    // Plain Yes and No answer only the current file, so each of the two read-only targets asks
    // once and two answers are queued.
    QTest::newRow("Yes") << QList<int>{IDYES, IDYES} << false << true << 2;
    QTest::newRow("No") << QList<int>{IDNO, IDNO} << false << false << 2;
    // One Yes to All answered for a.txt also covers b.txt, so only one question is asked in total.
    QTest::newRow("Yes to All") << QList<int>{ID_TOALL} << false << true << 1;
    // With errors ignored, the empty queue and zero prompts show the write-protection is cleared
    // and the file replaced without asking.
    QTest::newRow("ignore errors") << QList<int>{} << true << true << 0;
}

void tst_PerformFileOp::readOnlyTarget()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, ignoreErrors);
    QFETCH(bool, replaced);
    QFETCH(int, prompts);

    TestTree tree({u"src/a.txt=new a"_s, u"src/b.txt=new b"_s, u"dst/a.txt=old a"_s, u"dst/b.txt=old b"_s});
    // Both targets are made read-only with 0444, so each copy runs into the write-protected
    // question before it can replace the file.
    tree.SetMode(u"dst/a.txt"_s, 0444);
    tree.SetMode(u"dst/b.txt"_s, 0444);
    FileOpProbe op;
    op.m_strOpName = u"Copy"_s;
    op.m_bIgnoreErrors = ignoreErrors;
    op.m_prompt.Queue(answers);

    // The same probe handles both files, so a To All answer given for a.txt is still in force when
    // b.txt is copied.
    for (const QString &name : {u"a.txt"_s, u"b.txt"_s}) {
        const CFindData entry = EntryOf(tree.Path(u"src/"_s + name));
        const int result = op.PerformFileOp(FO_COPY, tree.Path(u"src"_s), tree.Path(u"dst"_s), &entry, nullptr);
        QCOMPARE(result != 0, replaced);
        // For a.txt this expects "new a" when replaced and "old a" when kept, built from the first
        // letter of the name.
        QCOMPARE(tree.Read(u"dst/"_s + name), (replaced ? "new " : "old ") + name.left(1).toLatin1());
        // A replaced target takes the source's mode, so the 0444 is gone; a kept target still has
        // 0444.
        QCOMPARE(tree.Mode(u"dst/"_s + name), replaced ? tree.Mode(u"src/"_s + name) : 0444u);
    }
    QCOMPARE(op.m_prompt.m_calls.size(), prompts);
    // Zero unused answers shows every queued answer was consumed, so no row asked fewer questions
    // than scripted.
    QCOMPARE(op.m_prompt.Unused(), 0);
    QVERIFY(!op.m_bError); // a question answered is not an error
    QCOMPARE(op.m_nCancels, 0);
    if (prompts > 0) {
        // a.txt is copied first, so when any question is asked the first one recorded is about it.
        const ScriptedPrompt::Call &call = op.m_prompt.m_calls.first();
        QCOMPARE(call.caption, u"Copy Error"_s);
        QCOMPARE(call.fileName, u"a.txt"_s);
        // The message carries the full target path while fileName holds only the bare name;
        // errorMode is false because this is a question, not an error report.
        QCOMPARE(call.message, u"'%1' is write-protected. Make it writable and go on?"_s.arg(tree.Path(u"dst/a.txt"_s)));
        QVERIFY(!call.errorMode);
    }
}

void tst_PerformFileOp::readOnlyThatCannotBeCleared()
{
    TestTree tree({u"src/a.txt=new"_s, u"dst/a.txt=old"_s});
    tree.SetMode(u"dst/a.txt"_s, 0444);
    // The immutable flag makes chmod fail even though the mode is 0444, so the read-only fix-up
    // cannot succeed.
    if (!SetImmutable(tree.Path(u"dst/a.txt"_s), true))
        QSKIP("the immutable flag is not available here");
    // The guard clears the flag on every exit from the function, including a failed comparison, so
    // the file is not left immutable.
    const auto release = qScopeGuard([&] { SetImmutable(tree.Path(u"dst/a.txt"_s), false); });

    // With the question already answered for all, a fix-up that keeps failing must reach the
    // user instead of being retried for ever.
    FileOpProbe op;
    op.m_strOpName = u"Copy"_s;
    // Presetting TOALL_CLEAR_READONLY skips the write-protected question; the single queued Yes
    // answers the error prompt that follows the failed fix-up.
    op.m_nToAll = TOALL_CLEAR_READONLY;
    op.m_prompt.Queue(IDYES);
    const CFindData entry = EntryOf(tree.Path(u"src/a.txt"_s));
    // Result 0 and the unchanged "old" content show the copy was given up after that one error.
    QCOMPARE(op.PerformFileOp(FO_COPY, tree.Path(u"src"_s), tree.Path(u"dst"_s), &entry, nullptr), 0);

    QCOMPARE(op.m_prompt.m_calls.size(), 1);
    QVERIFY(op.m_prompt.m_calls.first().errorMode);
    QVERIFY(op.m_bError);
    QCOMPARE(tree.Read(u"dst/a.txt"_s), "old");
}

void tst_PerformFileOp::generalErrorAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("cancels");

    // Yes skips the failing file and returns 0 without counting a cancel.
    QTest::newRow("Skip") << IDYES << 0 << 0;
    // In error mode No means retry; the queued action puts the source back, so the second attempt
    // copies it and the result is 1.
    QTest::newRow("Retry after the cause is gone") << IDNO << 1 << 0;
    // Cancel returns 0 and is counted in m_nCancels.
    QTest::newRow("Cancel") << IDCANCEL << 0 << 1;
}

void tst_PerformFileOp::generalErrorAnswers()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(int, cancels);

    // The source vanishes between listing and copying.
    TestTree tree({u"src/a.txt=data"_s, u"dst/"_s});
    const CFindData entry = EntryOf(tree.Path(u"src/a.txt"_s));
    // Removing the file after its entry was taken makes the copy fail with a missing source.
    QVERIFY(QFile::remove(tree.Path(u"src/a.txt"_s)));

    FileOpProbe op;
    op.m_strOpName = u"Copy"_s;
    // The action recreates src/a.txt with "back" around the question, so only the retry row finds
    // a source on its second try.
    op.m_prompt.Queue(answer, [&] { tree.MakeFile(u"src/a.txt"_s, "back"); });
    QCOMPARE(op.PerformFileOp(FO_COPY, tree.Path(u"src"_s), tree.Path(u"dst"_s), &entry, nullptr), result);

    QCOMPARE(op.m_nCancels, cancels);
    // m_bError is set in every row, even when the retry succeeds, because a real error was
    // reported.
    QVERIFY(op.m_bError);
    QCOMPARE(op.m_prompt.m_calls.size(), 1);
    const ScriptedPrompt::Call &call = op.m_prompt.m_calls.first();
    QCOMPARE(call.caption, u"Copy Error"_s);
    QCOMPARE(call.fileName, u"a.txt"_s);
    // Unlike the write-protected question, this message names the source file by its bare name and
    // the target folder, not the target file's path.
    QCOMPARE(call.message, u"Cannot copy 'a.txt' to '%1': no such file or folder"_s.arg(tree.Path(u"dst"_s)));
    QVERIFY(call.errorMode);
    // dst/a.txt exists only in the retry row, where the result is 1.
    QCOMPARE(tree.Exists(u"dst/a.txt"_s), result != 0);
}

void tst_PerformFileOp::skipToAllIsPerErrorCode()
{
    // Besides two regular files, the tree holds a pipe entry whose copy fails with an error code
    // different from a missing file.
    TestTree tree({u"src/a.txt=a"_s, u"src/b.txt=b"_s, u"src/pipe|"_s, u"dst/"_s});
    const CFindData a = EntryOf(tree.Path(u"src/a.txt"_s));
    const CFindData b = EntryOf(tree.Path(u"src/b.txt"_s));
    const CFindData pipe = EntryOf(tree.Path(u"src/pipe"_s));
    // Both files are removed after their entries were taken, so a and b fail with the same
    // file-not-found code.
    QVERIFY(QFile::remove(tree.Path(u"src/a.txt"_s)));
    QVERIFY(QFile::remove(tree.Path(u"src/b.txt"_s)));

    FileOpProbe op;
    op.m_strOpName = u"Copy"_s;
    // ID_TOALL answers a's error and records its code; IDYES skips the pipe's error only once.
    op.m_prompt.Queue({ID_TOALL, IDYES});
    const QString src = tree.Path(u"src"_s);
    const QString dst = tree.Path(u"dst"_s);
    QCOMPARE(op.PerformFileOp(FO_COPY, src, dst, &a, nullptr), 0);
    QCOMPARE(op.PerformFileOp(FO_COPY, src, dst, &b, nullptr), 0); // skipped without asking
    QCOMPARE(op.PerformFileOp(FO_COPY, src, dst, &pipe, nullptr), 0); // another code asks again

    QCOMPARE(op.m_prompt.m_calls.size(), 2);
    QCOMPARE(op.m_prompt.m_calls.at(1).caption, u"Copy Error"_s);
    // Only ERROR_FILE_NOT_FOUND is recorded, since the pipe's error was skipped with a plain Yes
    // rather than to all.
    QCOMPARE(op.m_aSkipCodes, QList<quint32>{ERROR_FILE_NOT_FOUND});
    QVERIFY(op.m_bError);
    // Nothing reached the target: both files were missing and the pipe was skipped.
    QVERIFY(tree.List(u"dst"_s).isEmpty());
}

void tst_PerformFileOp::ignoreErrorsAsksNothing()
{
    TestTree tree({u"src/a.txt=a"_s, u"dst/"_s});
    const CFindData entry = EntryOf(tree.Path(u"src/a.txt"_s));
    QVERIFY(QFile::remove(tree.Path(u"src/a.txt"_s)));

    FileOpProbe op; // no answers queued: any question fails the test
    op.m_bIgnoreErrors = true;
    QCOMPARE(op.PerformFileOp(FO_COPY, tree.Path(u"src"_s), tree.Path(u"dst"_s), &entry, nullptr), 0);
    QVERIFY(op.m_bError);
    // An error passed over because of m_bIgnoreErrors is still recorded as a skipped code.
    QCOMPARE(op.m_aSkipCodes, QList<quint32>{ERROR_FILE_NOT_FOUND});
    // With m_bIgnoreErrors set, PromptRetry and ErrorPrompt return ID_TOALL without calling the
    // prompt.
    QCOMPARE(op.PromptRetry(u"Retry"_s), ID_TOALL);
    QCOMPARE(op.ErrorPrompt(u"a.txt"_s, IDS_PROMPT_EXISTS), ID_TOALL);
    QVERIFY(op.m_prompt.m_calls.isEmpty());
}

void tst_PerformFileOp::existingTargetKeepsItsName()
{
    // The two names differ only in letter case, which the file system treats as different files.
    TestTree tree({u"src/Readme.txt=new"_s, u"dst/README.TXT=old"_s});
    const CFindData source = EntryOf(tree.Path(u"src/Readme.txt"_s));
    const CFindData target = EntryOf(tree.Path(u"dst/README.TXT"_s));
    FileOpProbe op;
    // Passing the existing entry as target makes the copy overwrite it under its own name; no
    // answers are queued, so this happens without a question.
    QCOMPARE(op.PerformFileOp(FO_COPY, tree.Path(u"src"_s), tree.Path(u"dst"_s), &source, &target), 1);
    // A single README.TXT shows no second, differently-cased file was created.
    QCOMPARE(tree.List(u"dst"_s), QStringList{u"README.TXT"_s});
    QCOMPARE(tree.Read(u"dst/README.TXT"_s), "new");
    QVERIFY(op.m_bAnyDone);
}

void tst_PerformFileOp::moveDeletesSource_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("sourceGone");

    QTest::newRow("writable source") << false << QList<int>{} << true;
    QTest::newRow("read-only source, Yes") << true << QList<int>{IDYES} << true;
    // No keeps the read-only source, so the move ends with the file in both places and a result of
    // 0.
    QTest::newRow("read-only source, No") << true << QList<int>{IDNO} << false;
}

void tst_PerformFileOp::moveDeletesSource()
{
    QFETCH(bool, readOnly);
    QFETCH(QList<int>, answers);
    QFETCH(bool, sourceGone);

    TestTree tree({u"src/a.txt=moved"_s, u"dst/"_s});
    // A read-only source is only met when the source is deleted after the copy, which is where the
    // question comes from.
    if (readOnly)
        tree.SetMode(u"src/a.txt"_s, 0444);
    const CFindData entry = EntryOf(tree.Path(u"src/a.txt"_s));
    FileOpProbe op;
    op.m_strOpName = u"Move"_s;
    op.m_prompt.Queue(answers);

    // A nonzero result here means the source was removed as well as copied.
    const int result = op.PerformFileOp(FO_MOVE, tree.Path(u"src"_s), tree.Path(u"dst"_s), &entry, nullptr);
    QCOMPARE(result != 0, sourceGone);
    QCOMPARE(tree.Read(u"dst/a.txt"_s), "moved"); // copied once, whatever the answer
    QCOMPARE(tree.Exists(u"src/a.txt"_s), !sourceGone);
    QCOMPARE(op.m_prompt.m_calls.size(), answers.size());
    QCOMPARE(op.m_prompt.Unused(), 0);
    if (readOnly) {
        const ScriptedPrompt::Call &call = op.m_prompt.m_calls.first();
        QCOMPARE(call.caption, u"Move Error"_s);
        QCOMPARE(call.message, u"'%1' is write-protected. Make it writable and go on?"_s.arg(tree.Path(u"src/a.txt"_s)));
        QVERIFY(!call.errorMode);
    }
}

void tst_PerformFileOp::renameIntoMissingChain()
{
    // dst/blocker is a regular file, so a folder cannot later be made under it.
    TestTree tree({u"src/a.txt=a"_s, u"src/b.txt=b"_s, u"dst/blocker=file"_s});
    FileOpProbe op;
    op.m_strOpName = u"Rename"_s;
    const CFindData a = EntryOf(tree.Path(u"src/a.txt"_s));
    // None of x, y or z exist yet; the chain is created without asking and the file lands at its
    // end.
    QCOMPARE(op.PerformFileOp(FO_RENAME, tree.Path(u"src"_s), tree.Path(u"dst/x/y/z"_s), &a, nullptr), 1);
    QCOMPARE(tree.Read(u"dst/x/y/z/a.txt"_s), "a");
    QVERIFY(!tree.Exists(u"src/a.txt"_s));
    QVERIFY(op.m_prompt.m_calls.isEmpty());

    // A chain that cannot be made is reported instead of retried for ever.
    op.m_prompt.Queue(IDYES);
    const CFindData b = EntryOf(tree.Path(u"src/b.txt"_s));
    // Making dst/blocker/sub fails, the queued Yes skips that error and the rename returns 0.
    QCOMPARE(op.PerformFileOp(FO_RENAME, tree.Path(u"src"_s), tree.Path(u"dst/blocker/sub"_s), &b, nullptr), 0);
    QCOMPARE(op.m_prompt.m_calls.size(), 1);
    QVERIFY(op.m_prompt.m_calls.first().errorMode);
    QCOMPARE(op.m_prompt.m_calls.first().caption, u"Rename Error"_s);
    // The failed rename leaves the source where it was.
    QVERIFY(tree.Exists(u"src/b.txt"_s));
}

void tst_PerformFileOp::renameOntoExisting_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("renamed");

    // Null entries make the call rename the folder old onto the existing new; that is refused
    // without a question and without an error.
    QTest::newRow("folder onto folder") << true << QList<int>{} << false;
    // A file rename onto an existing file asks whether to replace; Yes moves "source" over
    // "target".
    QTest::newRow("file, Yes") << false << QList<int>{IDYES} << true;
    QTest::newRow("file, No") << false << QList<int>{IDNO} << false;
}

void tst_PerformFileOp::renameOntoExisting()
{
    QFETCH(bool, folder);
    QFETCH(QList<int>, answers);
    QFETCH(bool, renamed);

    TestTree tree({u"old/a.txt=source"_s, u"new/a.txt=target"_s});
    FileOpProbe op;
    op.m_strOpName = u"Rename"_s;
    op.m_prompt.Queue(answers);
    int result = 0;
    if (folder) {
        result = op.PerformFileOp(FO_RENAME, tree.Path(u"old"_s), tree.Path(u"new"_s), nullptr, nullptr);
    } else {
        const CFindData entry = EntryOf(tree.Path(u"old/a.txt"_s));
        result = op.PerformFileOp(FO_RENAME, tree.Path(u"old"_s), tree.Path(u"new"_s), &entry, nullptr);
    }

    QCOMPARE(result != 0, renamed);
    QCOMPARE(tree.Read(u"new/a.txt"_s), renamed ? "source" : "target");
    QCOMPARE(tree.Exists(u"old/a.txt"_s), !renamed);
    QCOMPARE(op.m_prompt.m_calls.size(), answers.size());
    // No row counts as an error: a declined replace and a refused folder rename are not errors.
    QVERIFY(!op.m_bError);
    if (!answers.isEmpty()) {
        QCOMPARE(op.m_prompt.m_calls.first().caption, u"Rename Error"_s);
        QCOMPARE(op.m_prompt.m_calls.first().message, u"'%1' already exists. Replace it?"_s.arg(tree.Path(u"new/a.txt"_s)));
    }
}

void tst_PerformFileOp::removeFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("onTargetSide");
    QTest::addColumn<bool>("stays");

    // FO_DELETE on a folder with content leaves it in place yet still reports 1 and no error; an
    // empty folder is removed.
    QTest::newRow("not empty") << u"full"_s << false << true;
    QTest::newRow("empty") << u"empty"_s << false << false;
    // The folder may be given as either the source or the target argument with the same outcome.
    QTest::newRow("empty, target side") << u"empty"_s << true << false;
}

void tst_PerformFileOp::removeFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, onTargetSide);
    QFETCH(bool, stays);

    TestTree tree({u"full/keep.txt=k"_s, u"empty/"_s});
    FileOpProbe op;
    const QString path = tree.Path(folder);
    const int result = onTargetSide ? op.PerformFileOp(FO_DELETE, QString(), path, nullptr, nullptr)
                                    : op.PerformFileOp(FO_DELETE, path, QString(), nullptr, nullptr);
    // The result is 1 in every row, including the one where the folder stays.
    QCOMPARE(result, 1);
    QCOMPARE(tree.Exists(folder), stays);
    QVERIFY(op.m_bAnyDone);
    QVERIFY(!op.m_bError);
}

void tst_PerformFileOp::neverReplacesItsOwnSource_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("targetDir");
    QTest::addColumn<QStringList>("after");
    // Whatever the answers, the data stays: at worst under the first free numbered name.
    QTest::newRow("rename through a link") << FO_RENAME << u"lnk"_s << QStringList{u"a.txt"_s};
    QTest::newRow("rename through a hard link") << FO_RENAME << u"hard"_s << QStringList{u"a.txt"_s};
    QTest::newRow("move through a link") << FO_MOVE << u"lnk"_s << QStringList{u"a1.txt"_s};
    QTest::newRow("copy through a link") << FO_COPY << u"lnk"_s << QStringList{u"a.txt"_s, u"a1.txt"_s};
}

void tst_PerformFileOp::neverReplacesItsOwnSource()
{
    QFETCH(int, kind);
    QFETCH(QString, targetDir);
    QFETCH(QStringList, after);
    TestTree tree({u"d/a.txt=precious"_s, u"hard/"_s});
    tree.MakeLink(u"lnk"_s, tree.Path(u"d"_s));
    // The hard link makes hard/a.txt the same file as d/a.txt under a different path.
    QVERIFY(::link(QFile::encodeName(tree.Path(u"d/a.txt"_s)).constData(),
                   QFile::encodeName(tree.Path(u"hard/a.txt"_s)).constData()) == 0);
    FileOpProbe op;
    op.m_bIgnoreErrors = true; // every question answered "to All"
    const CFindData entry = EntryOf(tree.Path(u"d/a.txt"_s));

    // The return value is not checked; only the listing of d and the file contents matter.
    op.PerformFileOp(kind, tree.Path(u"d"_s), tree.Path(targetDir), &entry, nullptr);

    QCOMPARE(tree.List(u"d"_s), after);
    // Each name left in d must still hold the original content, so no path deleted or truncated
    // the data.
    for (const QString &name : after)
        QCOMPARE(tree.Read(u"d/"_s + name), "precious");
}

// Chooses which real failure messagesNameTheFile provokes.
enum MessageCase { TargetExists, PermissionDenied, DiskFull };

void tst_PerformFileOp::messagesNameTheFile_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message"); // %1: the tree's root
    // The exists message names the full target path, the delete message only the file name, and
    // the copy message the file name plus the target folder.
    QTest::newRow("exists") << int(TargetExists) << u"Rename Error"_s << u"'%1/dst/a.txt' already exists. Replace it?"_s;
    QTest::newRow("permission denied")
        << int(PermissionDenied) << u"Delete Error"_s << u"Cannot delete 'a.txt': permission denied"_s;
    QTest::newRow("no space") << int(DiskFull) << u"Copy Error"_s
                              << u"Cannot copy 'a.txt' to '%1/dst': no space left on the device"_s;
}

// Real failures reach the user with the file named, the reason in plain words, and no error
// number in the caption.
void tst_PerformFileOp::messagesNameTheFile()
{
    QFETCH(int, failure);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    TestTree tree({u"src/a.txt=new"_s, u"dst/"_s});
    // Held in an optional so that a tmpfs is only mounted for the DiskFull row.
    std::optional<TestMount> tmpfs;
    bool immutable = false;
    // The flag is cleared only if it was actually set, whichever way the test exits.
    const auto release = qScopeGuard([&] {
        if (immutable)
            SetImmutable(tree.Path(u"src/a.txt"_s), false);
    });
    FileOpProbe op;
    // The operation name is the first word of the caption, for example "Rename" from "Rename
    // Error", so the caption checked later is that name plus " Error".
    op.m_strOpName = caption.section(u' ', 0, 0);
    op.m_prompt.Queue(failure == TargetExists ? IDNO : IDYES); // keep the target; skip the error
    int kind = FO_COPY;
    QString folder = tree.Path(u"src"_s);
    QString target = tree.Path(u"dst"_s);
    if (failure == TargetExists) {
        tree.MakeFile(u"dst/a.txt"_s, "old");
        kind = FO_RENAME;
    } else if (failure == PermissionDenied) {
        immutable = SetImmutable(tree.Path(u"src/a.txt"_s), true);
        if (!immutable)
            QSKIP("the immutable flag is not available here");
        kind = FO_DELETE;
        // Delete takes only the source folder, as in removeFolder, so the target is emptied.
        target.clear();
    } else {
        // A 64k tmpfs is mounted over dst, giving a 65536-byte device.
        tmpfs.emplace(TestMount::Tmpfs(target, u"64k"_s));
        if (!tmpfs->Mounted())
            QSKIP("mounting a small tmpfs needs root");
        // The 524288-byte source is eight times the tmpfs size, so the copy must run out of space.
        tree.MakeFile(u"src/a.txt"_s, QByteArray(512 * 1024, 'x'));
    }
    const CFindData entry = EntryOf(tree.Path(u"src/a.txt"_s));
    op.PerformFileOp(kind, folder, target, &entry, nullptr);

    QCOMPARE(op.m_prompt.m_calls.size(), 1);
    const ScriptedPrompt::Call &call = op.m_prompt.m_calls.first();
    QCOMPARE(call.caption, caption);
    QCOMPARE(call.fileName, u"a.txt"_s);
    // Where the expected text has %1 it is filled with the tree root, giving for example
    // root/dst/a.txt.
    QCOMPARE(call.message, message.contains(u"%1"_s) ? message.arg(tree.Root()) : message);
}

REGISTER_TEST(tst_PerformFileOp)
#include "tst_PerformFileOp.moc"
