// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PathText.h"
#include "common/platform/Errors.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_PathText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void joinAndSlash();
    void removeFileSpec_data();
    void removeFileSpec();
    void splitPathParts_data();
    void splitPathParts();
    void wildMatch_data();
    void wildMatch();
    void pathMatch_data();
    void pathMatch();
    void classifyMask_data();
    void classifyMask();
    void nextToken_data();
    void nextToken();
    void nextTokenCursorOutOfRange();
    void formatNumber_data();
    void formatNumber();
    void formatClusterSize_data();
    void formatClusterSize();
    void errorText();
    void trimTrailingSpace();
    void diskSpace();
    void driveRoot();
};

// With true, backslashes in the added name become '/', but a trailing backslash already on the
// folder stays and counts as a separator. An empty folder gives an empty result, and a folder
// given alone is returned unchanged.
void tst_PathText::joinAndSlash()
{
    QCOMPARE(JoinPath(true, u"/pub"_s, u"a\\b.txt"_s), u"/pub/a/b.txt"_s);
    // On a local side '\' is an ordinary file-name character.
    QCOMPARE(JoinPath(false, u"/home"_s, u"a\\b.txt"_s), u"/home/a\\b.txt"_s);
    QCOMPARE(JoinPath(false, u"/home/"_s, u"x"_s), u"/home/x"_s);
    QCOMPARE(JoinPath(true, u"/pub\\"_s, u"x"_s), u"/pub\\x"_s);
    QCOMPARE(JoinPath(false, QString(), u"x"_s), QString());
    QCOMPARE(JoinPath(false, u"/home"_s), u"/home"_s);

    QString text;
    // An empty string gets a '/'. "dir\" with true already ends in a separator, so nothing is
    // added.
    AddSlash(text, false);
    QCOMPARE(text, u"/"_s);
    text = u"dir\\"_s;
    AddSlash(text, true);
    QCOMPARE(text, u"dir\\"_s);

    // It returns true only when it removed something, so the second call finds no slash and
    // returns false.
    QVERIFY(RemoveTrailingSlash(text));
    QCOMPARE(text, u"dir"_s);
    QVERIFY(!RemoveTrailingSlash(text));
    QVERIFY(!EndsWithSlash(QString()));

    text = u"/a\\b/c"_s;
    // Both conversions rewrite every separator, whichever kind it was.
    ToBackslashes(text);
    QCOMPARE(text, u"\\a\\b\\c"_s);
    ToForwardSlashes(text);
    QCOMPARE(text, u"/a/b/c"_s);
}

// Each row gives a path, whether RemoveFileSpec should change it and the result. A root stays as
// it is, a bare name is untouched and returns false, and a trailing slash alone is removed.
void tst_PathText::removeFileSpec_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("result");

    QTest::newRow("file in folder") << u"/dir/file"_s << true << u"/dir"_s;
    QTest::newRow("folder below root keeps root") << u"/dir"_s << true << u"/"_s;
    QTest::newRow("root") << u"/"_s << false << u"/"_s;
    QTest::newRow("bare name") << u"name"_s << false << u"name"_s;
    QTest::newRow("trailing slash") << u"dir/"_s << true << u"dir"_s;
    QTest::newRow("backslash") << u"dir\\sub"_s << true << u"dir"_s;
    QTest::newRow("empty") << QString() << false << QString();
}

void tst_PathText::removeFileSpec()
{
    QFETCH(QString, path);
    QFETCH(bool, changed);
    QFETCH(QString, result);

    QCOMPARE(RemoveFileSpec(path), changed);
    QCOMPARE(path, result);
}

// Each row gives a path, the parts asked for, the text expected and the parts the path should
// contain. A leading-dot name is all extension with no base, and a dot in a folder name gives no
// extension.
void tst_PathText::splitPathParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<unsigned>("parts");
    QTest::addColumn<QString>("result");
    QTest::addColumn<unsigned>("presence");

    const unsigned all = SPLIT_DRIVE | SPLIT_FOLDER | SPLIT_BASE | SPLIT_EXT;
    const unsigned fbe = SPLIT_FOLDER | SPLIT_BASE | SPLIT_EXT;
    QTest::newRow("without extension") << u"/home/u/a.b.txt"_s << 7u << u"/home/u/a.b"_s << fbe;
    QTest::newRow("extension") << u"/home/u/a.b.txt"_s << unsigned(SPLIT_EXT) << u".txt"_s << fbe;
    QTest::newRow("base") << u"/home/u/a.b.txt"_s << unsigned(SPLIT_BASE) << u"a.b"_s << fbe;
    QTest::newRow("dot file is all extension") << u".bashrc"_s << all << u".bashrc"_s << unsigned(SPLIT_EXT);
    QTest::newRow("dot file base") << u"/h/.bashrc"_s << unsigned(SPLIT_BASE) << QString()
                                   << unsigned(SPLIT_FOLDER | SPLIT_EXT);
    QTest::newRow("backslash folder") << u"dir\\file"_s << unsigned(SPLIT_FOLDER) << u"dir\\"_s
                                      << unsigned(SPLIT_FOLDER | SPLIT_BASE);
    QTest::newRow("dot in folder only") << u"a.d/file"_s << unsigned(SPLIT_EXT) << QString()
                                        << unsigned(SPLIT_FOLDER | SPLIT_BASE);
    QTest::newRow("folder only") << u"/dir/"_s << all << u"/dir/"_s << unsigned(SPLIT_FOLDER);
    QTest::newRow("empty") << QString() << all << QString() << 0u;
}

void tst_PathText::splitPathParts()
{
    QFETCH(QString, path);
    QFETCH(unsigned, parts);
    QFETCH(QString, result);
    QFETCH(unsigned, presence);

    // The mask starts with every bit set, so the test proves it is overwritten rather than OR-ed
    // into. The call without the pointer must give the same text.
    unsigned present = 0xFF;
    QCOMPARE(SplitPathParts(path, parts, &present), result);
    QCOMPARE(present, presence);
    QCOMPARE(SplitPathParts(path, parts), result);
}

// WildMatch returns 0 for a match and -1 otherwise. '*' may cross separators and may match
// nothing, '?' needs exactly one character, and only ASCII letters fold case.
void tst_PathText::wildMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("separatorRule");
    QTest::addColumn<int>("result");

    QTest::newRow("star suffix, any case") << u"README"_s << u"read*"_s << false << 0;
    QTest::newRow("piece repeated before the end") << u"abab"_s << u"*ab"_s << false << 0;
    QTest::newRow("star after last char") << u"ab"_s << u"a?*"_s << false << 0;
    QTest::newRow("question mark needs a char") << u"a"_s << u"a?"_s << false << -1;
    QTest::newRow("question mark in piece is a wildcard") << u"xabc"_s << u"*a?c"_s << false << 0;
    QTest::newRow("later star does not end the match") << u"xay"_s << u"*a*b"_s << false << -1;
    QTest::newRow("two stars") << u"xaybz"_s << u"*a*b?"_s << false << 0;
    QTest::newRow("star matches nothing") << u"ab"_s << u"a*b"_s << false << 0;
    // With the separator rule the pattern need only cover the text up to a '/' or '\'. "dirx/sub"
    // fails because "dir" ends before the separator.
    QTest::newRow("separator rule, backslash") << u"dir\\sub"_s << u"dir"_s << true << 0;
    QTest::newRow("separator rule, slash") << u"dir/sub/x"_s << u"d?r"_s << true << 0;
    QTest::newRow("without separator rule") << u"dir\\sub"_s << u"dir"_s << false << -1;
    QTest::newRow("separator rule needs a separator") << u"dirx/sub"_s << u"dir"_s << true << -1;
    QTest::newRow("star crosses separators") << u"a/b/c.txt"_s << u"a*.txt"_s << false << 0;
    QTest::newRow("ASCII folding only") << u"\u00C9t\u00E9"_s << u"\u00E9t\u00E9"_s << false << -1;
    QTest::newRow("non-ASCII equal") << u"\u65E5\u672C.txt"_s << u"\u65E5*.TXT"_s << false << 0;
    QTest::newRow("empty both") << QString() << QString() << false << 0;
    QTest::newRow("empty pattern") << u"a"_s << QString() << false << -1;
    QTest::newRow("empty text, star") << QString() << u"*"_s << false << 0;
    QTest::newRow("empty text, question mark") << QString() << u"?"_s << false << -1;
    // 400 characters against a 300-character run after '*' make the star retry many start points,
    // and both the match and the mismatch must be found.
    QTest::newRow("long rest, match") << QString(400, u'x') + u"end"_s << u"*"_s + QString(300, u'X') + u"END"_s
                                      << false << 0;
    QTest::newRow("long rest, mismatch") << QString(400, u'x') << u"*"_s + QString(300, u'x') + u"y"_s << false
                                         << -1;
}

void tst_PathText::wildMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, separatorRule);
    QFETCH(int, result);

    QCOMPARE(WildMatch(text, pattern, separatorRule), result);
}

// Each row gives a name, a mask, the separator rule, a mode and the result. In mode 0 a bare '*'
// matches only names without an extension, while "*.*" needs one. Mode 1 looks for the mask inside
// the base name only and leaves the extension out.
void tst_PathText::pathMatch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("separatorRule");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");

    QTest::newRow("* rejects an extension") << u"a.txt"_s << u"*"_s << false << 0 << -1;
    QTest::newRow("* accepts no extension") << u"Makefile"_s << u"*"_s << false << 0 << 0;
    QTest::newRow("*.* needs an extension") << u"Makefile"_s << u"*.*"_s << false << 0 << -1;
    QTest::newRow("*.* with extension") << u"a.txt"_s << u"*.*"_s << false << 0 << 0;
    QTest::newRow("*.txt any case") << u"A.TXT"_s << u"*.txt"_s << false << 0 << 0;
    QTest::newRow("*.txt inner dots") << u"a.b.txt"_s << u"*.txt"_s << false << 0 << 0;
    QTest::newRow("*.txt other extension") << u"a.txt.bak"_s << u"*.txt"_s << false << 0 << -1;
    QTest::newRow("data.* needs an extension") << u"data"_s << u"data.*"_s << false << 0 << -1;
    QTest::newRow("data.* with extension") << u"data.csv"_s << u"data.*"_s << false << 0 << 0;
    QTest::newRow("mask folder compared") << u"sub/a.txt"_s << u"s*/*.txt"_s << false << 0 << 0;
    QTest::newRow("mask folder, name has none") << u"a.txt"_s << u"sub/*.txt"_s << false << 0 << -1;
    QTest::newRow("wildcard class is part-wise") << u"a.txt"_s << u"*"_s << false << 3 << -1;
    QTest::newRow("fragment of base") << u"MyReport.txt"_s << u"report"_s << false << 1 << 0;
    QTest::newRow("fragment ignores extension") << u"MyReport.txt"_s << u"txt"_s << false << 1 << -1;
    QTest::newRow("fragment is case-sensitive") << u"MyReport.txt"_s << u"Report"_s << false << 1 << -1;
    QTest::newRow("fragment empty") << u"x"_s << QString() << false << 1 << 0;
    QTest::newRow("separator rule") << u"dir/sub"_s << u"d*r"_s << true << 0 << 0;
    QTest::newRow("empty name and mask") << QString() << QString() << false << 0 << 0;
}

void tst_PathText::pathMatch()
{
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, separatorRule);
    QFETCH(int, mode);
    QFETCH(int, result);

    QCOMPARE(PathMatch(name, mask, separatorRule, mode), result);
}

// Expected ClassifyMask values: 1 for a plain word or an empty mask, 3 with a wildcard, 5 with a
// '.', a folder separator or ':', and 7 with both a wildcard and a separator. PathMatch takes
// these same values as its mode.
void tst_PathText::classifyMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("mode");

    QTest::newRow("word") << u"report"_s << 1;
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("wildcard") << u"re?ort*"_s << 3;
    QTest::newRow("dot") << u"a.txt"_s << 5;
    QTest::newRow("folder") << u"dir\\"_s << 5;
    QTest::newRow("colon") << u"c:"_s << 5;
    QTest::newRow("both") << u"*/x"_s << 7;
}

void tst_PathText::classifyMask()
{
    QFETCH(QString, mask);
    QFETCH(int, mode);

    QCOMPARE(ClassifyMask(mask), mode);
}

// Blanks separate tokens and double quotes group them. Empty quoted tokens are skipped, a quote
// right after a token starts a new one, commas and semicolons are ordinary characters, and an
// unclosed quote ends the text.
void tst_PathText::nextToken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");

    QTest::newRow("quoted blank") << u"*.txt \"my file.doc\" \\tmp\\"_s
                                  << QStringList{u"*.txt"_s, u"my file.doc"_s, u"\\tmp\\"_s};
    QTest::newRow("runs of blanks") << u"   a   b  "_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("empty quotes skipped") << u"\"\" a \"\""_s << QStringList{u"a"_s};
    QTest::newRow("quote right after token") << u"\"x y\"z w"_s << QStringList{u"x y"_s, u"z"_s, u"w"_s};
    QTest::newRow("commas and semicolons") << u"a,b;c d"_s << QStringList{u"a,b;c"_s, u"d"_s};
    QTest::newRow("lone quote ends the text") << u"a \"b c"_s << QStringList{u"a"_s};
    QTest::newRow("only a quote") << u"\""_s << QStringList();
    QTest::newRow("empty") << QString() << QStringList();
}

void tst_PathText::nextToken()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);

    QStringList found;
    qsizetype cursor = 0;
    // The loop stops at the first empty token, and the size guard keeps a tokenizer that fails to
    // advance from looping forever.
    for (QString token = NextToken(text, cursor); !token.isEmpty(); token = NextToken(text, cursor)) {
        QVERIFY(cursor <= text.size());
        found << token;
        QVERIFY2(found.size() <= tokens.size() + 1, "tokenizer does not advance");
    }
    QCOMPARE(found, tokens);
    // After the last token the cursor must rest at the end of the text.
    QCOMPARE(cursor, text.size());
}

// An out-of-range cursor is clamped. 100 goes to the end and yields nothing; -5 starts at 0,
// yields "abc" and leaves the cursor at 4, just past the blank.
void tst_PathText::nextTokenCursorOutOfRange()
{
    const QString text = u"abc def"_s;
    qsizetype cursor = 100;
    QCOMPARE(NextToken(text, cursor), QString());
    QCOMPARE(cursor, text.size());
    cursor = -5;
    QCOMPARE(NextToken(text, cursor), u"abc"_s);
    QCOMPARE(cursor, 4);
}

// Groups of three digits are joined by commas, up to the largest 64-bit value.
void tst_PathText::formatNumber_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << quint64(0) << u"0"_s;
    QTest::newRow("999") << quint64(999) << u"999"_s;
    QTest::newRow("1000") << quint64(1000) << u"1,000"_s;
    QTest::newRow("1234567") << quint64(1234567) << u"1,234,567"_s;
    QTest::newRow("100000") << quint64(100000) << u"100,000"_s;
    QTest::newRow("max") << ~quint64(0) << u"18,446,744,073,709,551,615"_s;
}

void tst_PathText::formatNumber()
{
    QFETCH(quint64, value);
    QFETCH(QString, text);

    QCOMPARE(FormatNumber(value), text);
}

// Each row gives a cluster count, a cluster size and the text. 300000 clusters of 4096 bytes make
// 1171.875 MB, shown truncated as "1,171MB". Below a megabyte, kilobytes are rounded to the
// nearest with halves going up, so 512 bytes give "1KB" and 4608 bytes give "5KB". The huge row
// equals the count divided by 256 clusters per megabyte, since the byte product would overflow. A
// cluster larger than a megabyte, or of size zero, gives empty text.
void tst_PathText::formatClusterSize_data()
{
    QTest::addColumn<quint64>("clusters");
    QTest::addColumn<quint32>("clusterSize");
    QTest::addColumn<QString>("text");

    QTest::newRow("megabytes") << quint64(300000) << quint32(4096) << u"1,171MB"_s;
    QTest::newRow("one megabyte") << quint64(1) << quint32(1048576) << u"1MB"_s;
    QTest::newRow("kilobytes") << quint64(100) << quint32(4096) << u"400KB"_s;
    QTest::newRow("half a kilobyte rounds up") << quint64(1) << quint32(512) << u"1KB"_s;
    QTest::newRow("rounded to nearest") << quint64(3) << quint32(1536) << u"5KB"_s;
    QTest::newRow("nothing") << quint64(0) << quint32(4096) << u"0MB"_s;
    QTest::newRow("huge count") << ~quint64(0) << quint32(4096) << u"72,057,594,037,927,935MB"_s;
    QTest::newRow("cluster over a megabyte") << quint64(5) << quint32(2 * 1048576) << QString();
    QTest::newRow("zero cluster size") << quint64(5) << quint32(0) << QString();
}

void tst_PathText::formatClusterSize()
{
    QFETCH(quint64, clusters);
    QFETCH(quint32, clusterSize);
    QFETCH(QString, text);

    QCOMPARE(FormatClusterSize(clusters, clusterSize), text);
}

// Error text must be non-empty, have no trailing blanks and differ between codes. Code 0 reads
// this thread's last error, and the loop checks that codes outside the usual set still get text.
void tst_PathText::errorText()
{
    const QString missing = GetErrorText(ERROR_FILE_NOT_FOUND);
    QVERIFY(!missing.isEmpty());
    QVERIFY(!missing.back().isSpace());
    QVERIFY(missing != GetErrorText(ERROR_ACCESS_DENIED));

    // Code 0 reads this thread's last error.
    Platform::SetLastError(ERROR_ACCESS_DENIED);
    QCOMPARE(GetErrorText(0), GetErrorText(ERROR_ACCESS_DENIED));

    for (quint32 code : {12003u, 12029u, ERROR_ERRNO_BASE | 9999u, 0xDEADu}) {
        const QString text = GetErrorText(code);
        QVERIFY2(!text.isEmpty() && !text.back().isSpace(), qPrintable(QString::number(code)));
    }
}

// Trailing blanks, including carriage return, newline and tab, are removed while leading ones
// stay. All-blank text becomes empty, and trimming empty text leaves it empty.
void tst_PathText::trimTrailingSpace()
{
    QString text = u"  message \r\n\t"_s;
    TrimTrailingSpace(text);
    QCOMPARE(text, u"  message"_s);
    text = u" \n"_s;
    TrimTrailingSpace(text);
    QCOMPARE(text, QString());
    TrimTrailingSpace(text);
    QCOMPARE(text, QString());
}

// GetDiskSpace works on a folder below the root, accepts null for any output, and fails with
// file-not-found for a path that does not exist.
void tst_PathText::diskSpace()
{
    TestTree tree({u"sub/file=x"_s});
    QVERIFY(tree.IsValid());

    quint64 total = 0;
    quint64 free = 0;
    quint32 clusterSize = 0;
    QVERIFY(GetDiskSpace(tree.Path(u"sub"_s), &total, &free, &clusterSize));
    QVERIFY(clusterSize > 0);
    QVERIFY(total > 0);
    QVERIFY(free <= total);
    QVERIFY(GetDiskSpace(tree.Root(), nullptr, nullptr, nullptr));

    QString totalText;
    QString freeText;
    QVERIFY(GetDiskSpaceText(tree.Root(), &totalText, &freeText, nullptr));
    QVERIFY(totalText.endsWith(u"MB"_s) || totalText.endsWith(u"KB"_s));
    QVERIFY(!freeText.isEmpty());

    // Clearing the last error first ensures that the file-not-found seen next comes from this
    // call.
    Platform::SetLastError(ERROR_SUCCESS);
    QVERIFY(!GetDiskSpace(tree.Path(u"missing"_s), &total, &free, &clusterSize));
    QCOMPARE(Platform::GetLastError(), ERROR_FILE_NOT_FOUND);
    QVERIFY(!GetDiskSpaceText(tree.Path(u"missing"_s), &totalText, &freeText, &clusterSize));
}

// Only "/" counts as a root here; a subfolder, a path that does not exist and an empty string do
// not.
void tst_PathText::driveRoot()
{
    TestTree tree({u"sub/"_s});
    QVERIFY(tree.IsValid());

    QVERIFY(IsDriveRoot(u"/"_s));
    QVERIFY(!IsDriveRoot(tree.Path(u"sub"_s)));
    QVERIFY(!IsDriveRoot(tree.Path(u"missing"_s)));
    QVERIFY(!IsDriveRoot(QString()));
}

REGISTER_TEST(tst_PathText)
#include "tst_PathText.moc"
