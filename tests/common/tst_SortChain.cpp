// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FTPFindFiles.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QRandomGenerator>
#include <QTest>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// 2^30 bytes. Multiples of it push sizes past 32 bits.
constexpr quint64 GB = 1024ULL * 1024 * 1024;

// Values the test writes over a listed entry, which is matched to its row by name.
struct Fixture {
    QString name;
    quint64 size;
    quint64 lastWrite;
    quint32 attributes;
    QString subPath;
};

// Sizes and times differ in their high words in another order than in their low words, and
// one attribute word has bit 31 set, so any truncated or signed comparison shows.
const Fixture kEntries[] = {
    {u"Alpha.doc"_s, 1 * GB, 0x1F0000000ULL, 0x01, u"B"_s},
    {u"bravo.txt"_s, 1 * GB, 0x300000000ULL, 0x01, u"b"_s},
    {u"charlie.TXT"_s, 5 * GB, 0x280000000ULL, 0x10, u"a"_s},
    {u"delta.txt"_s, 3 * GB, 0x300000000ULL, 0x80000020, u"x"_s},
    {u"Echo"_s, 0, 0x210000000ULL, 0x10, u"A"_s},
};

// Names along the chain from head; a broken back link shows as a marker.
QStringList ChainNames(const CFindData *head)
{
    QStringList names;
    // previous starts null, so the head must have no back link. Each later entry must link back to
    // the one visited before it.
    const CFindData *previous = nullptr;
    for (const CFindData *entry = head; entry; entry = entry->m_pNext) {
        if (entry->m_pPrev != previous)
            return {u"<broken back link>"_s};
        names << entry->GetName();
        previous = entry;
    }
    return names;
}

int Sign(int value)
{
    // Maps any int to -1, 0 or 1 from two comparisons; for example, 42 gives 1 - 0 = 1. The tests
    // compare only the sign of a result.
    return (value > 0) - (value < 0);
}

} // namespace

class tst_SortChain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected orders follow from kEntries. Ties on the key are broken by name ascending,
    // whichever direction is asked.
    void sortByEveryKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("expected");
        const QString a = u"Alpha.doc"_s, b = u"bravo.txt"_s, c = u"charlie.TXT"_s, d = u"delta.txt"_s,
                      e = u"Echo"_s;
        QTest::newRow("name") << int(SORT_NAME) << false << QStringList({a, b, c, d, e});
        QTest::newRow("name, descending") << int(SORT_NAME) << true << QStringList({e, d, c, b, a});
        // Echo has no extension and comes first. The .txt and .TXT names tie whatever their case,
        // so they come by name.
        QTest::newRow("extension") << int(SORT_EXT) << false << QStringList({e, a, b, c, d});
        QTest::newRow("extension, descending") << int(SORT_EXT) << true << QStringList({b, c, d, a, e});
        QTest::newRow("size") << int(SORT_SIZE) << false << QStringList({e, a, b, d, c});
        // Equal sizes still come by name ascending.
        QTest::newRow("size, descending") << int(SORT_SIZE) << true << QStringList({c, d, a, b, e});
        // Times order by their high words first. Alpha's 0x1F0000000 is below Echo's 0x210000000
        // although its low word 0xF0000000 is larger. bravo and delta tie, so they come by name.
        QTest::newRow("date") << int(SORT_DATE) << false << QStringList({a, e, c, b, d});
        QTest::newRow("date, descending") << int(SORT_DATE) << true << QStringList({b, d, c, e, a});
        // delta's 0x80000020 comes last, so attribute words compare unsigned.
        QTest::newRow("attributes") << int(SORT_ATTR) << false << QStringList({a, b, c, e, d});
        QTest::newRow("attributes, descending") << int(SORT_ATTR) << true << QStringList({d, c, e, a, b});
        // Sub-paths compare with case folded: "a" ties with "A" and "B" ties with "b". Each tie
        // then goes by name.
        QTest::newRow("sub-path") << int(SORT_SUBPATH) << false << QStringList({c, e, a, b, d});
        QTest::newRow("sub-path, descending") << int(SORT_SUBPATH) << true << QStringList({d, a, b, c, e});
        // For keys 0 and 7 the chain stays in name order, and the descending flag does not reverse
        // it.
        QTest::newRow("unknown key") << 0 << false << QStringList({a, b, c, d, e});
        QTest::newRow("unknown key, descending") << 7 << true << QStringList({a, b, c, d, e});
    }
    void sortByEveryKey()
    {
        QFETCH(int, key);
        QFETCH(bool, descending);
        QFETCH(QStringList, expected);
        // The files are made under their names only. The fixture values are then set on the listed
        // entries.
        TestTree tree;
        for (const Fixture &fixture : kEntries)
            tree.MakeFile(fixture.name, {});
        CFTPFindFiles list;
        QVERIFY(list.ListFolder(tree.Root(), 0, FF_FILES));
        QCOMPARE(list.GetCount(), qsizetype(std::size(kEntries)));
        // Addresses and names are recorded in array order before sorting, to check below that
        // SortBy only links the entries.
        std::vector<const CFindData *> addresses;
        QStringList arrayOrder;
        for (CFindData &entry : list) {
            for (const Fixture &fixture : kEntries) {
                if (fixture.name == entry.GetName()) {
                    entry.m_nFileSize = fixture.size;
                    entry.m_ftLastWrite = fixture.lastWrite;
                    entry.m_dwAttributes = fixture.attributes;
                    entry.m_strSubPath = fixture.subPath;
                }
            }
            addresses.push_back(&entry);
            arrayOrder << entry.GetName();
        }

        // SortBy leaves its key and direction in the globals g_nSortKey and g_bSortDescending,
        // which SortCompare reads.
        list.SortBy(key, descending);
        QCOMPARE(g_nSortKey, key);
        QCOMPARE(g_bSortDescending, descending);
        QCOMPARE(ChainNames(list.m_pSortHead), expected);
        // The array itself stays where and as it was.
        for (qsizetype i = 0; i < list.GetCount(); ++i) {
            QVERIFY(&list[i] == addresses[size_t(i)]);
            QCOMPARE(list[i].GetName(), arrayOrder[i]);
        }
    }

    void namesFoldAsciiOnly_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        // Only ASCII letters fold, and they fold to lower case. So "Zulu" comes after "alpha", and
        // '_' (0x5F) comes before 'b' (0x62) though it is after 'B' (0x42).
        QTest::newRow("letters fold") << u"abc"_s << u"ABC"_s << 0;
        QTest::newRow("folded before compared") << u"Zulu"_s << u"alpha"_s << 1;
        QTest::newRow("underscore against a folded letter") << u"a_"_s << u"aB"_s << -1;
        // "Ä" (U+00C4) and "ä" (U+00E4) are not folded, so "Äb" comes first despite its second
        // letter.
        QTest::newRow("other letters by code unit") << u"Äb"_s << u"äa"_s << -1;
        QTest::newRow("prefix first") << u"ab"_s << u"abc"_s << -1;
        // Digits compare unit by unit: '1' is below '9', so file10 comes before file9.
        QTest::newRow("digits plainly") << u"file10"_s << u"file9"_s << -1;
        // A 17-unit name against a 14-unit one with the same folded start compares greater.
        QTest::newRow("long against inline") << u"abcdefghijklmnopq"_s << u"ABCDEFGHIJKLMN"_s << 1;
    }
    void namesFoldAsciiOnly()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        CFindData first, second;
        first.SetName(a);
        second.SetName(b);
        g_nSortKey = SORT_NAME;
        g_bSortDescending = false;
        // Swapping the arguments negates the sign, and so does setting the descending flag.
        QCOMPARE(Sign(first.SortCompare(first, second)), sign);
        QCOMPARE(Sign(first.SortCompare(second, first)), -sign);
        g_bSortDescending = true;
        QCOMPARE(Sign(first.SortCompare(first, second)), -sign);
        g_nSortKey = SORT_SIZE; // equal sizes: the names decide, ascending
        QCOMPARE(Sign(first.SortCompare(first, second)), sign);
    }

    void chainIsStableAndLeavesArrayInPlace()
    {
        // Many ties on size and on name, so any reordering of equal entries shows.
        constexpr int count = 100000;
        const QString names[] = {u"x"_s, u"X"_s, u"y"_s};
        // A fixed seed makes every run draw the same names and sizes.
        QRandomGenerator random(42);
        std::vector<CFindData> entries(count);
        std::vector<quint64> sizes(count);
        for (int i = 0; i < count; ++i) {
            // "x" and "X" fold to the same name, so with ten sizes most entries tie with many
            // others on both size and name.
            entries[size_t(i)].SetName(names[random.bounded(3)]);
            entries[size_t(i)].m_nFileSize = sizes[size_t(i)] = random.bounded(10);
        }
        const CFindData *base = entries.data();

        g_nSortKey = SORT_SIZE;
        g_bSortDescending = true;
        // SortChain links the array entries through m_pNext and m_pPrev and returns the head. With
        // SORT_SIZE descending, larger sizes come first.
        const CFindData *head = SortChain(entries.data(), qsizetype(count));
        QVERIFY(head);
        QVERIFY(!head->m_pPrev);
        int walked = 1;
        for (const CFindData *entry = head; entry->m_pNext; entry = entry->m_pNext, ++walked) {
            const CFindData *next = entry->m_pNext;
            QVERIFY(next->m_pPrev == entry);
            const int order = entry->SortCompare(*entry, *next);
            // Neighbours never compare out of order. Fully equal ones keep their array order,
            // which shows as increasing addresses.
            QVERIFY(order <= 0);
            if (order == 0)
                QVERIFY(entry < next);
        }
        // walked counts the head and then one per link, so all 100000 entries must be in the
        // chain.
        QCOMPARE(walked, count);
        // The vector was not reallocated and each size is still at its own index: only the links
        // changed.
        QVERIFY(entries.data() == base);
        for (int i = 0; i < count; ++i)
            QCOMPARE(entries[size_t(i)].m_nFileSize, sizes[size_t(i)]);
    }

    void sortingAnEmptyListing()
    {
        TestTree tree({u"empty/"_s});
        CFTPFindFiles list;
        QVERIFY(list.ListFolder(tree.Path(u"empty"_s), 0, FF_FILES));
        // Sorting an empty listing leaves no head, and SortChain over no entries returns null.
        list.SortBy(SORT_SIZE, false);
        QVERIFY(!list.m_pSortHead);
        QCOMPARE(SortChain<CFindData>(nullptr, 0), nullptr);
    }

    // Names as people read them; each pair in its order, both ways round.
    void naturalNameOrder_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Digit runs compare by value, even past 64 bits. Equal values put more leading zeros
        // first. Names equal but for case go by exact units: "LOG" before "Log", since 'O' (0x4F)
        // < 'o' (0x6F).
        QTest::newRow("by value") << u"note2"_s << u"note10"_s;
        QTest::newRow("with extension") << u"note9.txt"_s << u"note10.txt"_s;
        QTest::newRow("leading zeros by value") << u"a007"_s << u"a10"_s;
        QTest::newRow("equal value: zeros first, as before") << u"a01"_s << u"a1"_s;
        QTest::newRow("longer than 64 bits") << u"x99999999999999999999999"_s << u"x100000000000000000000000"_s;
        QTest::newRow("case folded") << u"Note2"_s << u"note10"_s;
        QTest::newRow("digits before letters") << u"2b"_s << u"b2"_s;
        QTest::newRow("prefix first") << u"note"_s << u"note1"_s;
        QTest::newRow("second number") << u"v1.2"_s << u"v1.10"_s;
        QTest::newRow("only case differs: exact units") << u"LOG"_s << u"Log"_s;
    }
    void naturalNameOrder()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Each pair must give -1 one way and 1 the other, and a name must equal itself.
        QCOMPARE(Sign(CompareNamesNatural(before, after)), -1);
        QCOMPARE(Sign(CompareNamesNatural(after, before)), 1);
        QCOMPARE(CompareNamesNatural(before, before), 0);
        // Without the case step only names equal but for case compare equal.
        QCOMPARE(CompareNaturalNoCase(before, after) == 0, before.compare(after, Qt::CaseInsensitive) == 0);
    }

    // The sort key of a name orders as CompareNaturalNoCase wherever the keys differ: every
    // pair of short names over digits, letters of both cases and punctuation around them.
    void naturalKeyKeepsTheOrder()
    {
        // Eight units give 1 + 8 + 64 + 512 = 585 names of up to three units. Every ordered pair,
        // about 342000 of them, is checked.
        const QString units = u"aB019.!~"_s;
        QStringList names{QString()};
        // Each round walks a copy, since it appends to names. Only names one unit shorter than the
        // length are extended.
        for (int length = 1; length <= 3; ++length)
            for (const QString &shorter : QStringList(names))
                if (shorter.size() == length - 1)
                    for (QChar unit : units)
                        names.append(shorter + unit);
        std::vector<std::u16string> keys;
        for (const QString &name : names) {
            keys.emplace_back();
            // Each name gets its own empty key to fill. Keys then compare as plain UTF-16 strings.
            AppendNaturalKey(name, keys.back());
        }
        for (qsizetype i = 0; i < names.size(); ++i)
            for (qsizetype j = 0; j < names.size(); ++j) {
                const int byKey = Sign(keys[size_t(i)].compare(keys[size_t(j)]));
                // Equal keys are not checked. A pair whose key order disagrees with the comparison
                // fails the test with both names shown.
                if (byKey != 0 && byKey != Sign(CompareNaturalNoCase(names[i], names[j])))
                    QFAIL(qPrintable(names[i] + u" / "_s + names[j]));
            }
    }

    void cleanup()
    {
        // This runs after each test function, some of which set the globals directly. It restores
        // name order, ascending, for the next test.
        g_nSortKey = SORT_NAME;
        g_bSortDescending = false;
    }
};

REGISTER_TEST(tst_SortChain)
#include "tst_SortChain.moc"
