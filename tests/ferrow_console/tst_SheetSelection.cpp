// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/BatchRun.h"
#include "ferrow/engine/FwInfoCtrl.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_SheetSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void select_data();
    void select();
};

// Each row has the labels asked for, the backup flag, and the indices expected from the six-sheet
// layout built in select().
void tst_SheetSelection::select_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("exact label") << QStringList{u"Photos"_s} << false << QList<int>{3};
    // "DAILY" matches index 1 and index 2 without regard to case; only the first match, 1, is
    // taken.
    QTest::newRow("first match without regard to case") << QStringList{u"DAILY"_s} << false << QList<int>{1};
    // Case folding must cover non-ASCII letters: "ÄÖ" matches "äö" at index 5.
    QTest::newRow("case beyond ASCII") << QStringList{u"FOTOS ÄÖ"_s} << false << QList<int>{5};
    QTest::newRow("order as given, repeats run again")
        << QStringList{u"music"_s, u"photos"_s, u"Music"_s} << false << QList<int>{4, 3, 4};
    // "Phot" is not taken as a prefix of "Photos": only a whole label matches.
    QTest::newRow("unknown labels skipped")
        << QStringList{u"nope"_s, u"Music"_s, u"Phot"_s} << false << QList<int>{4};
    QTest::newRow("nothing matches") << QStringList{u"nope"_s} << false << QList<int>{};
    // Index 0 is reachable by its label, even though the backup set leaves it out.
    QTest::newRow("the first tab runs by name") << QStringList{u"untitled"_s} << false << QList<int>{0};
    // With the backup flag the marked sheets 0, 1, 2 and 4 are candidates; index 0 is dropped and
    // "Photos" (3, unmarked) is ignored, giving 1, 2, 4.
    QTest::newRow("backup set skips the first tab, labels ignored")
        << QStringList{u"Photos"_s} << true << QList<int>{1, 2, 4};
}

void tst_SheetSelection::select()
{
    QFETCH(QStringList, labels);
    QFETCH(bool, backup);
    QFETCH(QList<int>, expected);

    // label, backup mark: the first tab carries the mark too and still is not in the set
    const QList<std::pair<QString, bool>> layout = {
        {u"Untitled"_s, true}, {u"Daily"_s, true}, {u"daily"_s, true},
        {u"Photos"_s, false}, {u"Music"_s, true}, {u"Fotos äö"_s, false},
    };
    // The sheets are appended straight into m_aSheets, so their order is the layout's order and
    // the indices match the expected lists.
    CFwInfoCtrl sheets;
    for (const auto &[label, marked] : layout) {
        CFwInfo sheet;
        sheet.m_strLabel = label;
        if (marked)
            sheet.m_nOptions |= OPT_BACKUP;
        sheets.m_aSheets.append(sheet);
    }
    QCOMPARE(SelectSheets(sheets, labels, backup), expected);
}

REGISTER_TEST(tst_SheetSelection)
#include "tst_SheetSelection.moc"
