// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/HistComboBox.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A window with the combo box and a second field to move the focus to.
struct ComboWindow {
    QWidget window;
    // The combo box and the line edit are children of this window, so they are deleted with it
    // when the fixture goes out of scope.
    CHistComboBox *combo = new CHistComboBox(&window);
    QLineEdit *other = new QLineEdit(&window);

    ComboWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
    }
    // Returns whether the window became active within the wait; the focus moves checked later only
    // take effect in an active window.
    bool Show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// Collects the item texts in index order, so a test can compare what the drop-down shows with the
// history list.
QStringList Items(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

// Builds the prefix followed by each number from first to last inclusive; for example ("/p", 0, 9)
// gives ten entries, "/p0" to "/p9".
QStringList Numbered(const QString &prefix, int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list.append(prefix + QString::number(i));
    return list;
}

} // namespace

class tst_HistComboBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leaveField_data();
    void leaveField();
    void dropDown_data();
    void dropDown();
    void pickNewestAfterDropDown();
    void withoutHistory();
    void setText_data();
    void setText();
};

// Each row gives the history before the edit, its size limit, the text typed into the field and
// the history expected once the focus leaves the field.
void tst_HistComboBox::leaveField_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<int>("maxHistory");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    const QStringList two{u"/home"_s, u"/tmp"_s};
    QTest::newRow("mask adds nothing") << two << 10 << u"*.*"_s << two;
    QTest::newRow("digits and slashes add nothing") << two << 10 << u"/1/2"_s << two;
    QTest::newRow("empty adds nothing") << two << 10 << QString() << two;
    QTest::newRow("new folder goes first")
        << two << 10 << u"/data"_s << QStringList{u"/data"_s, u"/home"_s, u"/tmp"_s};
    // Taken with the mask and digit rows, these rows expect text to enter the history only when it
    // holds a letter, in any script.
    QTest::newRow("non-Latin name counts as letters")
        << two << 10 << u"/写真"_s << QStringList{u"/写真"_s, u"/home"_s, u"/tmp"_s};
    // "/DATA" matches "/Data" ignoring case, so the old entry goes and the typed spelling is put
    // first, leaving three entries rather than four.
    QTest::newRow("known text in other case moves first as typed")
        << QStringList{u"/home"_s, u"/Data"_s, u"/tmp"_s} << 10 << u"/DATA"_s
        << QStringList{u"/DATA"_s, u"/home"_s, u"/tmp"_s};
    // Ten entries and a limit of 10: "/new" goes first and "/p9", the oldest, is dropped, so the
    // count stays ten.
    QTest::newRow("full history drops the last")
        << Numbered(u"/p"_s, 0, 9) << 10 << u"/new"_s
        << (QStringList{u"/new"_s} + Numbered(u"/p"_s, 0, 8));
    // "/P5" matches "/p5" ignoring case, so it is moved rather than added and no entry has to be
    // dropped.
    QTest::newRow("full history keeps all when the text is known")
        << Numbered(u"/p"_s, 0, 9) << 10 << u"/P5"_s
        << (QStringList{u"/P5"_s} + Numbered(u"/p"_s, 0, 4) + Numbered(u"/p"_s, 6, 9));
    QTest::newRow("maximum of one") << two << 1 << u"/data"_s << QStringList{u"/data"_s};
    // Even with a limit of zero the new text is kept, so the history ends as "/data" alone.
    QTest::newRow("maximum of zero keeps the newest")
        << two << 0 << u"/data"_s << QStringList{u"/data"_s};
}

void tst_HistComboBox::leaveField()
{
    QFETCH(QStringList, history);
    QFETCH(int, maxHistory);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);

    ComboWindow w;
    // The combo box edits this local list in place through the pointer; history is declared before
    // w, so it outlives the combo box that points at it.
    w.combo->m_pHistory = &history;
    w.combo->m_nMaxHistory = maxHistory;
    QVERIFY(w.Show());
    // The combo box must hold the focus first, so that moving the focus to the other field counts
    // as leaving it.
    w.combo->setFocus();
    QTRY_VERIFY(w.combo->hasFocus());
    w.combo->setEditText(typed);

    // This focus move is the leave that should update the history.
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    QCOMPARE(history, expected);
    // The items follow the history at the next drop-down, not now.
    QCOMPARE(w.combo->count(), 0);
    QCOMPARE(w.combo->currentText(), typed);
}

void tst_HistComboBox::dropDown_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    const QStringList three{u"/b"_s, u"/a"_s, u"/c"_s};
    QTest::newRow("unknown text stays out") << three << u"/x"_s << three;
    QTest::newRow("known text in other case moves first")
        << three << u"/A"_s << QStringList{u"/A"_s, u"/b"_s, u"/c"_s};
    QTest::newRow("mask stays out") << three << u"*.*"_s << three;
    QTest::newRow("empty field") << three << QString() << three;
    QTest::newRow("empty history") << QStringList() << u"/x"_s << QStringList();
}

// Each row types a text, opens the list and checks both the history and the items built from it.
void tst_HistComboBox::dropDown()
{
    QFETCH(QStringList, history);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);

    ComboWindow w;
    w.combo->m_pHistory = &history;
    // "/stale" is not in the history; the items must equal the expected list afterwards, which
    // shows that opening the list rebuilds them.
    w.combo->addItem(u"/stale"_s);
    QVERIFY(w.Show());
    w.combo->setFocus();
    QTRY_VERIFY(w.combo->hasFocus());
    w.combo->setEditText(typed);

    // Opening the list only reorders the history when the typed text matches an entry; unknown
    // text is not added here, unlike leaving the field.
    w.combo->showPopup();
    // An empty list does not drop down, but its items are still replaced.
    QCOMPARE(w.combo->view()->isVisible(), !expected.isEmpty());
    QCOMPARE(history, expected);
    QCOMPARE(Items(*w.combo), expected);
    QCOMPARE(w.combo->currentText(), typed);

    // The list taking the focus while it is open is not leaving the field.
    w.combo->hidePopup();
    QTRY_VERIFY(!w.combo->view()->isVisible());
    QCOMPARE(history, expected);
    QCOMPARE(w.combo->currentText(), typed);
}

void tst_HistComboBox::pickNewestAfterDropDown()
{
    QStringList history{u"/newest"_s, u"/older"_s};
    ComboWindow w;
    w.combo->m_pHistory = &history;
    QVERIFY(w.Show());
    w.combo->setFocus();
    QTRY_VERIFY(w.combo->hasFocus());
    w.combo->setEditText(u"/typed"_s);
    // The spies are created after the text is typed, so only the pick from the list is counted.
    QSignalSpy activated(w.combo, &QComboBox::textActivated);
    QSignalSpy indexChanged(w.combo, &QComboBox::currentIndexChanged);

    w.combo->showPopup();
    QTRY_VERIFY(w.combo->view()->isVisible());
    // Home moves to the first row, the newest entry, and Return activates it.
    QTest::keyClick(w.combo->view(), Qt::Key_Home);
    QTest::keyClick(w.combo->view(), Qt::Key_Return);

    QTRY_COMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), u"/newest"_s);
    QCOMPARE(w.combo->currentText(), u"/newest"_s);
    // Owners that follow the current entry hear of the pick, even of the first entry.
    QCOMPARE(indexChanged.count(), 1);
}

// m_pHistory is never set here, so the hand-added items must stay unchanged through both a
// drop-down and leaving the field.
void tst_HistComboBox::withoutHistory()
{
    ComboWindow w;
    w.combo->addItems({u"/one"_s, u"/two"_s});
    QVERIFY(w.Show());
    w.combo->setFocus();
    QTRY_VERIFY(w.combo->hasFocus());
    w.combo->setEditText(u"/typed"_s);

    w.combo->showPopup();
    QTRY_VERIFY(w.combo->view()->isVisible());
    QCOMPARE(Items(*w.combo), (QStringList{u"/one"_s, u"/two"_s}));
    w.combo->hidePopup();
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    QCOMPARE(Items(*w.combo), (QStringList{u"/one"_s, u"/two"_s}));
}

void tst_HistComboBox::setText_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("field has the focus") << true;
    QTest::newRow("focus elsewhere") << false;
}

void tst_HistComboBox::setText()
{
    QFETCH(bool, focused);

    ComboWindow w;
    QVERIFY(w.Show());
    // The cast gives both branches of the conditional operator the same pointer type, since
    // CHistComboBox and QLineEdit pointers have no common type otherwise.
    QWidget *target = focused ? static_cast<QWidget *>(w.combo) : w.other;
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    // An old text is typed first, so SetText has to replace existing content.
    w.combo->setEditText(u"/old"_s);

    w.combo->SetText(u"/home/user/photos"_s);
    QCOMPARE(w.combo->currentText(), u"/home/user/photos"_s);
    // The whole new text should be selected only when the field holds the focus.
    QCOMPARE(w.combo->lineEdit()->selectedText(), focused ? u"/home/user/photos"_s : QString());
}

REGISTER_TEST(tst_HistComboBox)
#include "tst_HistComboBox.moc"
