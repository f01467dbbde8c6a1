// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CommonStrings.h"
#include "common/FTPFileOp.h"
#include "common/FileSide.h"
#include "common/PathText.h"
#include "common/PromptHandler.h"
#include "common/platform/Errors.h"
#include "common/platform/FileSystem.h"
#include "tests/common/FileOpProbe.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <sys/statvfs.h>
#include <utility>

using namespace Qt::StringLiterals;

// Tests CFTPFileOp bookkeeping and the helpers around it: how pre-pass counts become the job total
// and how totals are reset, how a mount root's disk usage seeds the grand total, which prompt
// handler an operation uses by default or once one is installed, the caption and text of error
// prompts, that a CFileSide with a connection handle refuses each file call with
// ERROR_NOT_SUPPORTED, and that Close leaves the last error alone. Most slots set member fields
// directly, make one call and compare the fields afterwards.
class tst_FileOpHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commitPrePass_data();
    void commitPrePass();
    void resetTotalsKeepsJobTotal();
    void useDriveUsage();
    void promptHandlerDefaultIsSafe();
    void errorPromptTexts();
    void remoteSideNotSupported();
    void closingReadKeepsLastError();
};

void tst_FileOpHelpers::commitPrePass_data()
{
    QTest::addColumn<quint64>("grandTotal");
    QTest::addColumn<quint32>("clusterSize");
    QTest::addColumn<quint64>("expectedTotal");

    // With cluster size 0 the counted bytes (1000) become the total; with 4096 the allocated bytes
    // (8192); a total already set is kept.
    QTest::newRow("bytes counted") << quint64(0) << 0u << quint64(1000);
    QTest::newRow("clusters counted") << quint64(0) << 4096u << quint64(8192);
    QTest::newRow("total known already") << quint64(777) << 4096u << quint64(777);
}

void tst_FileOpHelpers::commitPrePass()
{
    QFETCH(quint64, grandTotal);
    QFETCH(quint32, clusterSize);
    QFETCH(quint64, expectedTotal);

    CFTPFileOp op;
    op.m_nGrandTotal = grandTotal;
    op.m_nClusterSize = clusterSize;
    op.m_nBytesDone = 1000;
    op.m_nAllocDone = 8192;
    op.m_nFilesDone = 3;
    // After the pre-pass the counted files move to m_nGrandFiles and every done counter returns to
    // zero for the real pass.
    op.CommitPrePass();
    QCOMPARE(op.m_nGrandTotal, expectedTotal);
    QCOMPARE(op.m_nGrandFiles, 3u);
    QCOMPARE(op.m_nFilesDone, 0u);
    QCOMPARE(op.m_nBytesDone, 0u);
    QCOMPARE(op.m_nAllocDone, 0u);
}

void tst_FileOpHelpers::resetTotalsKeepsJobTotal()
{
    CFTPFileOp op;
    op.m_nToAll = TOALL_CLEAR_READONLY | TOALL_REPLACE;
    op.m_bError = op.m_bIgnoreErrors = true;
    op.m_aSkipCodes = {ERROR_FILE_NOT_FOUND};
    op.m_nGrandTotal = 5000;
    op.m_nClusterSize = 512;
    op.m_nGrandFiles = op.m_nFilesDone = 4;
    op.m_nBytesDone = op.m_nAllocDone = 100;
    op.m_nDirBytes = op.m_nDirBytesDone = 10;
    op.m_nDirFiles = op.m_nDirFilesDone = 2;

    // Clears choices made for all files, error flags and file and byte counters, but keeps the
    // grand total, cluster size, skip codes and folder counters.
    op.ResetTotals();
    QCOMPARE(op.m_nToAll, 0u);
    QVERIFY(!op.m_bError && !op.m_bIgnoreErrors);
    QCOMPARE(op.m_nGrandFiles + op.m_nFilesDone, 0u);
    QCOMPARE(op.m_nBytesDone + op.m_nAllocDone, 0u);
    QCOMPARE(op.m_nGrandTotal, 5000u);
    QCOMPARE(op.m_nClusterSize, 512u);
    QCOMPARE(op.m_aSkipCodes, QList<quint32>{ERROR_FILE_NOT_FOUND}); // kept for the whole job
    QCOMPARE(op.m_nDirBytes, 10u);

    // Folder counters are cleared only by this separate call.
    op.ResetFolderCounters();
    QCOMPARE(op.m_nDirBytes + op.m_nDirBytesDone, 0u);
    QCOMPARE(op.m_nDirFiles + op.m_nDirFilesDone, 0u);
}

void tst_FileOpHelpers::useDriveUsage()
{
    CFTPFileOp op;
    TestTree tree({u"sub/"_s});
    // A folder that is not a mount root is refused and leaves the total and cluster size at 0.
    QVERIFY(!op.UseDriveUsage(tree.Path(u"sub"_s))); // not the root of a mounted file system
    QCOMPARE(op.m_nGrandTotal, 0u);
    QCOMPARE(op.m_nClusterSize, 0u);

    struct statvfs before;
    QCOMPARE(::statvfs("/", &before), 0);
    QVERIFY(op.UseDriveUsage(u"/"_s));
    QCOMPARE(op.m_nClusterSize, quint32(before.f_frsize));
    // Others write to the disk meanwhile: allow for a little drift.
    const quint64 used = quint64(before.f_frsize) * (before.f_blocks - before.f_bavail);
    const quint64 drift = used > op.m_nGrandTotal ? used - op.m_nGrandTotal : op.m_nGrandTotal - used;
    QVERIFY2(drift <= used / 100, qPrintable(u"used %1, total %2"_s.arg(used).arg(op.m_nGrandTotal)));
    // The total is a whole number of clusters.
    QCOMPARE(op.m_nGrandTotal % op.m_nClusterSize, 0u);
}

void tst_FileOpHelpers::promptHandlerDefaultIsSafe()
{
    CPromptHandler *fallback = GetPromptHandler();
    QVERIFY(fallback);
    // Without an installed handler: Skip (IDYES) when skipping is offered, IDNO otherwise, and
    // retries are cancelled.
    QCOMPARE(fallback->ErrorPrompt(u"Copy Error (2)"_s, u"a.txt"_s, u"missing"_s, true), IDYES); // Skip
    QCOMPARE(fallback->ErrorPrompt(u"Copy Error (5)"_s, u"a.txt"_s, u"read-only"_s, false), IDNO);
    QCOMPARE(fallback->RetryPrompt(u"Retry"_s, u"failed"_s), IDCANCEL);

    ScriptedPrompt installed;
    InstallPromptHandler(&installed);
    // Restores the default even if a check below fails.
    const auto restore = qScopeGuard([] { InstallPromptHandler(nullptr); });
    QCOMPARE(GetPromptHandler(), &installed);
    CFTPFileOp op;
    // A new operation takes whichever handler is installed when it is constructed.
    QCOMPARE(op.m_pPrompt, &installed);
    InstallPromptHandler(nullptr);
    QCOMPARE(GetPromptHandler(), fallback);
}

void tst_FileOpHelpers::errorPromptTexts()
{
    FileOpProbe op;
    op.m_strOpName = u"Copy %2"_s; // a '%' in the name is text, not a placeholder
    op.m_nLastError = 32;
    Platform::SetLastError(ERROR_SHARING_VIOLATION);
    // Scripted answers are returned in order, one per prompt.
    op.m_prompt.Queue({IDNO, IDRETRY});

    QCOMPARE(op.ErrorPrompt(u"a.txt"_s, 0), IDNO);
    QCOMPARE(op.PromptRetry(u"Connect"_s), IDRETRY);

    const ScriptedPrompt::Call &error = op.m_prompt.m_calls.at(0);
    QCOMPARE(error.caption, u"Copy %2 Error"_s); // the number goes to the log, not to the user
    QCOMPARE(error.message, u"'a.txt': the file is busy"_s);
    QVERIFY(!error.message.isEmpty());
    QVERIFY(error.errorMode);
    const ScriptedPrompt::Call &retry = op.m_prompt.m_calls.at(1);
    QVERIFY(retry.retryBox);
    QCOMPARE(retry.caption, u"Connect"_s);
    QCOMPARE(retry.message, GetErrorText(ERROR_SHARING_VIOLATION)); // the dormant remote retry keeps its text

    // The three prompt strings must exist and differ from each other; an id with no string gives
    // empty text.
    const QStringList texts{LoadCommonString(IDS_PROMPT_READONLY), LoadCommonString(IDS_PROMPT_EXISTS),
                            LoadCommonString(IDS_PROMPT_REMOTE_FAIL)};
    for (const QString &text : texts) {
        QVERIFY(!text.isEmpty());
        QCOMPARE(texts.count(text), 1);
    }
    QVERIFY(LoadCommonString(40202).isEmpty());
}

void tst_FileOpHelpers::remoteSideNotSupported()
{
    TestTree tree({u"a.txt=a"_s, u"sub/"_s});
    CFileSide side;
    // A nonzero connection handle puts every call below on the refusing path.
    side.m_hConnect = 1;
    const QString file = tree.Path(u"a.txt"_s);
    const QString sub = tree.Path(u"sub"_s);
    const std::pair<const char *, std::function<bool()>> calls[] = {
        {"Open", [&] { return side.Open(file, 0, 2); }},
        {"Open to write", [&] { return side.Open(file, OPEN_WRITE, 2); }},
        {"SetAttributes", [&] { return side.SetAttributes(file, FILE_ATTRIBUTE_READONLY); }},
        {"GetAttributes", [&] { return side.GetAttributes(file) != INVALID_FILE_ATTRIBUTES; }},
        {"CreateDir", [&] { return side.CreateDir(tree.Path(u"made"_s)); }},
        {"DeleteFile", [&] { return side.DeleteFile(file); }},
        {"RemoveDir", [&] { return side.RemoveDir(sub); }},
        {"Rename", [&] { return side.Rename(file, tree.Path(u"b.txt"_s)); }},
    };
    for (const auto &[name, call] : calls) {
        // The last error is cleared first, so the check proves that the call itself set it.
        Platform::SetLastError(ERROR_SUCCESS);
        QVERIFY2(!call(), name);
        QCOMPARE(Platform::GetLastError(), ERROR_NOT_SUPPORTED);
    }
    // Nothing changed on disk: no made or b.txt, and a.txt keeps its content and its write bit.
    QCOMPARE(tree.List(), (QStringList{u"a.txt"_s, u"sub"_s}));
    QCOMPARE(tree.Read(u"a.txt"_s), "a");
    QCOMPARE(tree.Mode(u"a.txt"_s) & 0200, 0200u);

    // Through the error dialogue the user hears why.
    FileOpProbe op;
    op.m_strOpName = u"Copy"_s;
    op.m_src.m_hConnect = 1;
    // IDYES answers the single error dialogue, after which the copy returns 0 with nothing
    // written.
    op.m_prompt.Queue(IDYES);
    const CFindData entry = EntryOf(file);
    QCOMPARE(op.PerformFileOp(FO_COPY, tree.Root(), sub, &entry, nullptr), 0);
    QCOMPARE(op.m_prompt.m_calls.size(), 1);
    QCOMPARE(op.m_prompt.m_calls.first().caption, u"Copy Error"_s);
    QVERIFY(tree.List(u"sub"_s).isEmpty());
}

void tst_FileOpHelpers::closingReadKeepsLastError()
{
    TestTree tree({u"a.txt=abc"_s});
    CFileSide side;
    QVERIFY(side.Open(tree.Path(u"a.txt"_s), 0, 2));
    char buffer[8];
    QCOMPARE(side.Read(buffer, sizeof buffer), 3);
    // Set after the read, so Close must keep it rather than overwrite it.
    Platform::SetLastError(ERROR_SHARING_VIOLATION);
    QVERIFY(side.Close());
    QVERIFY(!side.IsOpen());
    QCOMPARE(Platform::GetLastError(), ERROR_SHARING_VIOLATION);
}

REGISTER_TEST(tst_FileOpHelpers)
#include "tst_FileOpHelpers.moc"
