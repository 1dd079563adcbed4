/*
 * Drives a value list widget by keys, clicks, wheel and drags, and checks what it stores, reports
 * and paints. Each fixture test gets a fresh list of 200 by 100 pixels, fills it, and calls Show()
 * before it acts on rows. Typed text follows one path: it is normalised by the entry's type when
 * the row is left, offered to the leave event, then stored in the entry. Later tests draw the list
 * into an image and compare pixels with its palette, at one and two device pixels per logical
 * pixel.
 */
#include "controls/kivValueList.h"
#include "platform/numberFormat.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace velkora;

namespace
{

constexpr int Row = TKivValueList::RowHeight;

// Gives a point 7 pixels below the top of a row, half way down its 15. It ignores scrolling, so it
// fits only while the list stands at the top. The default x of 50 lies in the name column.
QPoint RowPoint(int row, int x = 50)
{
    return QPoint(x, row * Row + 7);
}

struct ValueListTest : ::testing::Test {
    void SetUp() override
    {
        list = std::make_unique<TKivValueList>();
        list->setObjectName("KivValueList1");
        list->resize(200, 100);
        list->Clear();
    }
    // The separator is not part of the list, so a comma set by one test would otherwise still hold
    // in the next.
    void TearDown() override { SetDecimalSeparatorForTesting(0); }

    // Called after the entries are added, so that Resize() lays out the rows that exist by then. A
    // failed ASSERT here ends only this helper, not the test that called it.
    void Show()
    {
        list->Resize();
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }
    // Types `text` into the edit box of the selected row and presses `key` there.
    void TypeAndPress(const std::string &text, Qt::Key key)
    {
        // The text is replaced in one go, without a key event for each character; only `key`
        // reaches the edit box as a key press, and it is what makes the list commit.
        list->SetEditorText(text);
        QTest::keyClick(list->Editor, key);
    }

    std::unique_ptr<TKivValueList> list;
};

// SetValues() makes the list work on the caller's entries instead of its own: an edit lands
// directly in `given`, and a null pointer brings back the list's own entries, which were kept
// meanwhile. `given` must therefore stay alive as long as it is set.
TEST_F(ValueListTest, ShowsAndEditsTheEntriesItIsGiven)
{
    TKivValues given;
    given.Clear();
    given.AddValue("name", "t1", vfString);
    given.AddValue("pos_x", "3", vfInteger);
    list->AddValue("own", "kept", vfString);
    list->SetValues(&given);
    Show();
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Editor->text(), "t1");

    // The click selects pos_x; Up then stores the typed text and goes back to row 0.
    QTest::mouseClick(list.get(), Qt::LeftButton, {}, RowPoint(1));
    TypeAndPress("12", Qt::Key_Up);
    EXPECT_EQ(given.GetValue("pos_x"), "12");

    list->SetValues(nullptr);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetValue(0), "kept");
    EXPECT_EQ(given.Count(), 2);
}

// One row's history: `stored` is the text it held, `typed` replaces that in the edit box, and
// `expected` is what the entry holds once Down has left the row.
struct NormaliseCase {
    std::uint8_t flags;
    char separator;
    std::string stored;
    std::string typed;
    std::string expected;
};

TEST_F(ValueListTest, LeavingARowNormalisesTheTypedText)
{
    // Refused text falls back to the stored one, which is normalised too: "\t +9" with "x" typed
    // ends as "9", and "junk" with "x" ends as "0". Integers must fit 32 signed bits, so
    // 2147483648 is refused while -2147483648 is kept. Reals are written with up to 15 significant
    // digits and the locale's separator. A choice ignores what is typed, and a string is kept as
    // it is, at any of the lengths tried.
    const std::vector<NormaliseCase> cases = {
        {vfString, '.', "old", " as typed ", " as typed "},
        {vfInteger, '.', "5", "five", "5"},
        {vfInteger, '.', "5", "007", "7"},
        {vfInteger, '.', "5", "-12", "-12"},
        {vfInteger, '.', "5", "99999999999", "5"},
        {vfInteger, '.', "junk", "x", "0"},
        // Blanks in front and one "+" are taken, in what is typed and in what is kept.
        {vfInteger, '.', "5", "  +8", "8"},
        {vfInteger, '.', "5", " -4", "-4"},
        {vfInteger, '.', "\t +9", "x", "9"},
        {vfInteger, '.', "5", "+-3", "5"},
        {vfInteger, '.', "5", "++3", "5"},
        {vfInteger, '.', "5", "+", "5"},
        {vfInteger, '.', "5", "8 ", "5"},
        {vfInteger, '.', "5", "2147483648", "5"},
        {vfInteger, '.', "5", "-2147483648", "-2147483648"},
        {vfInteger | vfComplex, '.', "3", "4", "4"},
        {vfBoolean, '.', "false", "AN", "true"},
        {vfBoolean, '.', "true", "aus", "false"},
        {vfBoolean, '.', "true", "maybe", "true"},
        {vfBoolean, '.', "false", "+", "true"},
        {vfReal, '.', "2.5", "1.50", "1.5"},
        {vfReal, '.', "2.5", "1,5", "2.5"},
        {vfReal, '.', "2.5", "0.1234567890123456789", "0.123456789012346"},
        {vfReal, ',', "2,5", "1,50", "1,5"},
        // The script's full stop is taken in every locale, in what is typed and kept.
        {vfReal, ',', "2,5", "1.5", "1,5"},
        {vfReal, ',', "1.5", "x", "1,5"},
        {vfChoice, '.', "kept", "typed", "kept"},
        {vfString, '.', "", std::string(40000, 'x'), std::string(40000, 'x')},
    };
    for (const NormaliseCase &c : cases) {
        SCOPED_TRACE(c.typed);
        // The separator has to be in place before the row is left, since reals are both read and
        // written with it.
        SetDecimalSeparatorForTesting(c.separator);
        list->Clear();
        list->AddValue("value", c.stored, c.flags);
        // A second row gives Down somewhere to go, so the index of 1 checked below shows that the
        // row was really left.
        list->AddValue("next", "", vfString);
        Show();
        list->SelectRow(0, true);
        TypeAndPress(c.typed, Qt::Key_Down);
        EXPECT_EQ(list->Entry(0).ValueText, c.expected);
        EXPECT_EQ(list->SelectedIndex, 1);
    }
}

// The second argument is the answer for a word that is not recognised, as "ja" and the empty
// string show at the end.
TEST_F(ValueListTest, TruthWords)
{
    // The fallback is the opposite of the expected answer, so a word that was not recognised would
    // fail here instead of passing by luck.
    for (const char *word : {"true", "TRUE", "1", "On", "an", "+"})
        EXPECT_TRUE(TKivValueList::ParseBool(word, false)) << word;
    for (const char *word : {"false", "0", "OFF", "Aus", "-"})
        EXPECT_FALSE(TKivValueList::ParseBool(word, true)) << word;
    EXPECT_TRUE(TKivValueList::ParseBool("ja", true));
    EXPECT_FALSE(TKivValueList::ParseBool("", false));
}

// Names are cut at 50 characters and choices at 75, while the text of a value has no such limit:
// all 120 characters stay.
TEST_F(ValueListTest, NamesAndChoicesAreCutToTheirLimitsButValuesStayWhole)
{
    const int i = list->AddValue(std::string(60, 'n'), std::string(120, 'v'), vfString);
    list->SetChoices(i, {std::string(80, 'c'), "NULL"});
    EXPECT_EQ(list->Entry(i).ValueName, std::string(50, 'n'));
    EXPECT_EQ(list->Entry(i).ValueText, std::string(120, 'v'));
    EXPECT_EQ(list->Entry(i).Choices, (std::vector<std::string>{std::string(75, 'c'), "NULL"}));
}

TEST_F(ValueListTest, SetValueGrowsTheListAndKeepsChoicesAndGroupState)
{
    // Writing index 3 of an empty list makes four entries; those before it are blank fillers with
    // no name and no type flags.
    list->SetValue(3, 0, "group", "a", vfGroup | vfString);
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->Entry(1).ValueName, "");
    EXPECT_EQ(list->Entry(1).TypeFlags, 0);
    list->Entry(3).Expanded = 1;
    list->SetChoices(3, {"x"});
    // Writing the same index again replaces name, parent, text and flags, but not what SetValue()
    // has no argument for: the open state and the choices.
    list->SetValue(3, 2, "renamed", "b", vfChild);
    EXPECT_EQ(list->Entry(3).ValueName, "renamed");
    EXPECT_EQ(list->Entry(3).ParentIndex, 2);
    EXPECT_EQ(list->Entry(3).Expanded, 1);
    EXPECT_EQ(list->Entry(3).Choices, std::vector<std::string>{"x"});
    EXPECT_EQ(list->AddValue("last", "", vfString), 4);
}

// Of two names that differ only in case the earlier entry wins. A miss leaves the caller's string
// alone and returns false; the forms that return the text give an empty string instead, also for
// an index past the end.
TEST_F(ValueListTest, GetValueFindsTheFirstNameWithoutRegardToCase)
{
    list->AddValue("Pos_X", "10", vfInteger);
    list->AddValue("pos_x", "20", vfInteger);
    std::string result = "untouched";
    EXPECT_TRUE(list->GetValue("POS_X", result));
    EXPECT_EQ(result, "10");
    result = "untouched";
    EXPECT_FALSE(list->GetValue("pos_y", result));
    EXPECT_EQ(result, "untouched");
    EXPECT_EQ(list->GetValue("pos_y"), "");
    EXPECT_EQ(list->GetValue(1), "20");
    EXPECT_EQ(list->GetValue(7), "");
}

// The handler is called once the typed text has been normalised, and before it is stored. It may
// change the value and, by setting `leave` to false, hold the selection where it is.
TEST_F(ValueListTest, LeaveHandlerCanKeepTheRowAndChooseTheStoredValue)
{
    list->AddValue("size_x", "8", vfInteger);
    list->AddValue("size_y", "9", vfInteger);
    Show();
    int calls = 0;
    list->OnObjectLeave = [&](TKivValueList *sender, int index, std::string &newValue,
                              const std::string &old, bool &leave) {
        ++calls;
        EXPECT_EQ(sender, list.get());
        EXPECT_EQ(index, 0);
        // "013" was typed, but the handler already sees the normalised "13".
        EXPECT_EQ(newValue, "13");
        EXPECT_EQ(old, "8");
        EXPECT_TRUE(leave);
        newValue = "16";
        leave = false;
    };
    list->SelectRow(0, true);
    TypeAndPress("013", Qt::Key_Down);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list->Entry(0).ValueText, "16");
    EXPECT_EQ(list->SelectedIndex, 0);
    EXPECT_EQ(list->SelectedRow, 0);
    // As the row was not left, the edit box was not loaded again: it still shows the typed text,
    // while the entry holds the handler's 16.
    EXPECT_EQ(list->EditorText(), "013");
}

// At either end of the list the arrow key has no row to go to, yet it commits like any other move:
// the leave event fires, the text is normalised and the selection stays.
TEST_F(ValueListTest, UpOnTheFirstRowCommitsAndStays)
{
    list->AddValue("alpha", "5", vfInteger);
    list->AddValue("beta", "6", vfInteger);
    Show();
    std::vector<int> entered;
    int leaves = 0;
    list->OnObjectEnter = [&](TKivValueList *, int index) { entered.push_back(index); };
    list->OnObjectLeave = [&](TKivValueList *, int, std::string &, const std::string &, bool &) {
        ++leaves;
    };
    list->SelectRow(0, true);
    // Drops whatever the selection above reported, so that only entries caused by the key presses
    // count.
    entered.clear();
    TypeAndPress("0042", Qt::Key_Up);
    EXPECT_EQ(list->Entry(0).ValueText, "42");
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(list->SelectedIndex, 0);
    EXPECT_EQ(list->SelectedRow, 0);
    // Staying on the row is not entering it, so no enter event follows the commit.
    EXPECT_TRUE(entered.empty());

    TypeAndPress("7", Qt::Key_Down);
    EXPECT_EQ(list->SelectedIndex, 1);
    EXPECT_EQ(entered, std::vector<int>{1});
    EXPECT_EQ(list->EditorText(), "6");
    // Down on the last row commits as well and stays.
    TypeAndPress("8", Qt::Key_Down);
    EXPECT_EQ(list->Entry(1).ValueText, "8");
    EXPECT_EQ(list->SelectedIndex, 1);
    // One leave for Up on the first row, one for Down to the second and one for Down on the last.
    EXPECT_EQ(leaves, 3);
}

// CommitValue() stores without any key or move. It runs the same normalising and leave event, then
// loads the row again, which is why the edit box ends up with "true" and not the typed "ON".
TEST_F(ValueListTest, CommitValueRunsTheLeaveRuleAndReselects)
{
    list->AddValue("visible", "false", vfBoolean);
    Show();
    int leaves = 0;
    list->OnObjectLeave = [&](TKivValueList *, int, std::string &, const std::string &, bool &) {
        ++leaves;
    };
    // No row is selected by hand: once shown, the list already edits row 0.
    list->SetEditorText("ON");
    list->CommitValue();
    EXPECT_EQ(list->Entry(0).ValueText, "true");
    EXPECT_EQ(list->EditorText(), "true");
    EXPECT_EQ(leaves, 1);
}

// A click first commits the row being edited and then selects the one under the pointer, so the 33
// typed in row 0 is stored before the edit box takes over the text of row 2.
TEST_F(ValueListTest, ClickSelectsTheRowUnderThePointer)
{
    for (int i = 0; i < 4; ++i)
        list->AddValue("entry" + std::to_string(i), std::to_string(i), vfInteger);
    Show();
    std::vector<int> entered;
    list->OnObjectEnter = [&](TKivValueList *, int index) { entered.push_back(index); };
    list->SetEditorText("33");
    QTest::mouseClick(list.get(), Qt::LeftButton, {}, RowPoint(2));
    EXPECT_EQ(list->SelectedIndex, 2);
    EXPECT_EQ(list->Entry(0).ValueText, "33");
    EXPECT_EQ(list->EditorText(), "2");
    // The edit box starts one pixel below the top of its row, here at 2 * 15 + 1 = 31.
    EXPECT_EQ(list->Editor->y(), 2 * Row + 1);
    EXPECT_EQ(entered, std::vector<int>{2});

    // Below the last row a click only commits.
    list->SetEditorText("22");
    // Four rows end at y 60, and this click is at 5 * 15 + 7 = 82, still inside the list but on no
    // row.
    QTest::mouseClick(list.get(), Qt::LeftButton, {}, RowPoint(5));
    EXPECT_EQ(list->SelectedIndex, 2);
    EXPECT_EQ(list->Entry(2).ValueText, "22");
}

TEST_F(ValueListTest, DoubleClickOnAClosedGroupOpensIt)
{
    list->AddValue("name", "n", vfString);
    const int group = list->AddValue("flags", "", vfGroup | vfString);
    for (const char *child : {"visible", "overlay", "refresh"})
        list->AddValue(child, "false", vfBoolean | vfChild, group);
    for (int i = 0; i < 5; ++i)
        list->AddValue("more" + std::to_string(i), "", vfString);
    Show();
    // Ten entries are in the list, but the closed group hides its three children, which leaves 7
    // rows.
    ASSERT_EQ(list->VisibleRowCount(), 7);
    const int closedMax = list->ScrollMax();
    // The scroll range is the height of the rows less that of the list: 7 * 15 - 100 = 5. Opening
    // the group adds three rows, for 5 + 45 = 50.
    EXPECT_EQ(closedMax, 7 * Row - 100);
    // A hidden entry has no row, which RowOfEntry() reports as -1.
    EXPECT_EQ(list->RowOfEntry(2), -1);

    // The value column does not toggle the group.
    QTest::mouseDClick(list.get(), Qt::LeftButton, {}, RowPoint(1, list->SplitX + 10));
    EXPECT_EQ(list->Entry(group).Expanded, 0);

    QTest::mouseDClick(list.get(), Qt::LeftButton, {}, RowPoint(1, 4));
    EXPECT_NE(list->Entry(group).Expanded, 0);
    EXPECT_EQ(list->ScrollMax(), closedMax + 3 * Row);
    EXPECT_EQ(list->RowOfEntry(2), 2);
    EXPECT_EQ(list->RowOfEntry(4), 4);
    EXPECT_EQ(list->SelectedIndex, group);

    QTest::mouseDClick(list.get(), Qt::LeftButton, {}, RowPoint(1, 4));
    EXPECT_EQ(list->Entry(group).Expanded, 0);
    EXPECT_EQ(list->ScrollMax(), closedMax);
}

// Entries may arrive in any order, even children before their group. Filling from the back sets
// entry 27 first, which grows the list to full size with blanks, and the others then replace
// those; rows and scroll range must come out as if filled from the front.
TEST_F(ValueListTest, TheOrderOfFillingDoesNotMatter)
{
    struct Fill {
        const char *name;
        std::uint8_t flags;
        int parent;
    };
    // 28 entries with long texts; the children of the group at 20 follow it.
    std::vector<Fill> rows;
    for (int i = 0; i < 28; ++i)
        rows.push_back({i == 20 ? "flags" : "entry",
                        std::uint8_t(i == 20  ? vfGroup | vfString
                                     : i > 20 ? vfBoolean | vfChild
                                              : vfString),
                        i > 20 ? 20 : 0});
    // Fills, shows and opens the group, and returns all that was seen as one vector: the entry of
    // each closed row, the closed scroll range, then row count and range with the group open. Two
    // runs can so be compared in one step.
    auto shownRows = [&](bool backwards) {
        // SetValue() keeps the open state of an existing entry, so without clearing, the group
        // opened by the first run would start the second one open.
        list->Clear();
        for (int n = 0; n < 28; ++n) {
            const int i = backwards ? 27 - n : n;
            list->SetValue(i, rows[i].parent,
                           rows[i].name + std::to_string(i) + std::string(80, 'n'),
                           std::string(120, 'v'), rows[i].flags);
        }
        Show();
        std::vector<int> shown;
        for (int r = 0; r < list->VisibleRowCount(); ++r)
            shown.push_back(list->EntryOfRow(r));
        shown.push_back(list->ScrollMax());
        // Row 20 lies at y 307 in the content, outside the 100 pixels shown. Scrolled to the end,
        // by 215, it is at y 92 and can be clicked.
        list->VertScrollBar->setValue(list->ScrollMax());
        QTest::mouseDClick(list.get(), Qt::LeftButton, {},
                           QPoint(4, 20 * Row + 7 - list->ScrollPos));
        shown.push_back(list->VisibleRowCount());
        shown.push_back(list->ScrollMax());
        return shown;
    };
    const std::vector<int> forwards = shownRows(false);
    // 21 rows are visible while the group is closed, entries 0 to 20, and three numbers follow
    // them.
    ASSERT_EQ(forwards.size(), 21u + 3u);
    EXPECT_EQ(forwards[20], 20);
    EXPECT_EQ(forwards[21], 21 * Row - 100);
    EXPECT_EQ(forwards[22], 28);
    EXPECT_EQ(shownRows(true), forwards);
}

// Ten rows of 15 pixels in a list 100 high leave 50 to scroll. A page step moves by one row, 15
// pixels, and a single step by 3. ScrollPos has to follow the bar, and the edit box moves with the
// content even when that takes it out of view.
TEST_F(ValueListTest, ScrollRangeAndSteps)
{
    for (int i = 0; i < 10; ++i)
        list->AddValue("row" + std::to_string(i), "", vfString);
    Show();
    EXPECT_EQ(list->VertScrollBar->minimum(), 0);
    EXPECT_EQ(list->ScrollMax(), 50);
    EXPECT_FALSE(list->VertScrollBar->isHidden());

    list->VertScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(list->ScrollPos, 15);
    EXPECT_EQ(list->Editor->y(), 1 - 15);
    list->VertScrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(list->ScrollPos, 18);
    // -120 is one notch towards the user. How far a notch scrolls depends on the system's
    // settings, so the check below asks only for some movement.
    QWheelEvent wheel(QPointF(50, 50), list->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.get(), &wheel);
    EXPECT_GT(list->ScrollPos, 18);
    list->VertScrollBar->setValue(1000);
    // The bar clamps the 1000 to its maximum.
    EXPECT_EQ(list->ScrollPos, 50);
    // The row under the pointer counts from the top of the content.
    QTest::mouseClick(list.get(), Qt::LeftButton, {}, QPoint(50, 5));
    // The click at y 5 is at 5 + 50 = 55 in the content, and 55 / 15 gives row 3.
    EXPECT_EQ(list->SelectedIndex, 3);
    EXPECT_EQ(list->Editor->y(), 3 * Row + 1 - 50);

    list->resize(200, 200);
    // All 150 pixels of rows now fit into 200, so the range is empty, the position must go back to
    // 0 and the bar disappears.
    EXPECT_EQ(list->ScrollMax(), 0);
    EXPECT_EQ(list->ScrollPos, 0);
    EXPECT_TRUE(list->VertScrollBar->isHidden());
}

// A resize lays the edit box and its button out again but must neither move the selection nor
// change the text being edited.
TEST_F(ValueListTest, ResizingKeepsTheSelection)
{
    for (int i = 0; i < 10; ++i)
        list->AddValue("row" + std::to_string(i), std::to_string(i), vfInteger);
    Show();
    list->SelectRow(6, true);
    list->resize(260, 60);
    EXPECT_EQ(list->SelectedIndex, 6);
    EXPECT_EQ(list->SelectedRow, 6);
    EXPECT_EQ(list->EditorText(), "6");
    EXPECT_EQ(list->Editor->width(), 260 - list->SplitX - 2);
    // The button is 13 pixels wide, so this puts its right edge at the end of the client area.
    EXPECT_EQ(list->EditButton->x(), list->ClientWidth() - 13);
}

// The caption shows what the button does: "V" drops down choices, "..." asks the owner through the
// complex edit event. vfComplex wins over vfChoice and vfBoolean, and with none of the three the
// button is hidden.
TEST_F(ValueListTest, ButtonFollowsTheEntryType)
{
    struct Case {
        std::uint8_t flags;
        const char *caption;
    };
    const std::vector<Case> cases = {
        {vfString, ""},
        {vfChoice, "V"},
        {vfBoolean, "V"},
        {vfComplex | vfInteger, "..."},
        {vfChoice | vfComplex, "..."},
        {vfBoolean | vfComplex, "..."},
    };
    for (const Case &c : cases)
        list->AddValue("entry", "", c.flags);
    Show();
    // No entry is a group's child, so row and entry numbers are the same here.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        list->SelectRow(static_cast<int>(i), true);
        EXPECT_EQ(list->EditButton->text().toStdString(), cases[i].caption);
        EXPECT_EQ(list->EditButton->isHidden(), std::string(cases[i].caption).empty());
        EXPECT_EQ(list->EditButton->y(), list->Editor->y());
        EXPECT_EQ(list->EditButton->size(), QSize(13, 13));
    }
}

TEST_F(ValueListTest, DropDownShowsEveryChoiceThatFitsAndItsLongestNameWhole)
{
    std::vector<std::string> choices;
    for (int i = 0; i < 30; ++i)
        choices.push_back("bitmap_" + std::to_string(i));
    choices.push_back("a_bitmap_with_a_name_far_longer_than_the_value_column");
    const int bmap = list->AddValue("bmap", "NULL", vfChoice | vfString);
    list->SetChoices(bmap, choices);
    Show();
    list->SelectRow(bmap, true);
    QTest::mouseClick(list->EditButton, Qt::LeftButton);
    ASSERT_TRUE(list->DropDown->isVisible());
    QListWidget &choiceList = *list->ChoiceList;
    const QRect area = list->DropDown->screen()->availableGeometry();
    // The number of choices that should be in sight: all 31, or as many as fit between the top of
    // the drop-down and the bottom of the screen area. The check that this is more than 6 keeps a
    // cramped screen from making the height test mean little.
    const int rows = std::min<int>(choiceList.count(), (area.bottom() - list->DropDown->y()) /
                                                           choiceList.sizeHintForRow(0));
    EXPECT_GE(list->DropDown->height(), rows * choiceList.sizeHintForRow(0));
    EXPECT_GT(rows, 6);
    EXPECT_GE(list->DropDown->width(), choiceList.sizeHintForColumn(0));
    // The last choice is longer than the value column is wide, so the drop-down has to grow beyond
    // that column instead of scrolling sideways.
    EXPECT_GT(list->DropDown->width(), list->ClientWidth() - list->SplitX - 2);
    EXPECT_FALSE(choiceList.horizontalScrollBar()->isVisible());
}

// The drop-down is framed, in the list's own font, and opens below the row,
// or above it near the screen's bottom, never over it.
TEST_F(ValueListTest, DropDownIsFramedInTheListsFontAndLeavesTheRowInSight)
{
    std::vector<std::string> choices;
    for (int i = 0; i < 12; ++i)
        choices.push_back("bitmap_" + std::to_string(i));
    const int bmap = list->AddValue("bmap", "NULL", vfChoice | vfString);
    list->SetChoices(bmap, choices);
    QFont own = list->font();
    // A size that differs from the default shows that the drop-down takes the font of this list
    // and not the application's.
    own.setPointSize(own.pointSize() + 5);
    list->setFont(own);
    Show();
    const QRect area = list->screen()->availableGeometry();
    struct Case {
        const char *where;
        int top;
        bool below;
    };
    // The bottom case puts the list's last pixel row on that of the screen area. QRect's bottom()
    // is itself part of the area, hence the + 1. No room is left below the row there, so the
    // drop-down has to open above it.
    const Case cases[] = {{"top", area.top() + 10, true},
                          {"bottom", area.bottom() - list->height() + 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        list->move(area.left() + 10, c.top);
        // Lets the move take effect before the drop-down is placed by the list's position on the
        // screen.
        QCoreApplication::processEvents();
        list->SelectRow(bmap, true);
        QTest::keyClick(list->Editor, Qt::Key_F4);
        ASSERT_TRUE(list->DropDown->isVisible());
        // The row's rectangle spans the full width of the list, names included, so a drop-down
        // that covered the name alone would be caught too.
        const QRect row(list->mapToGlobal(QPoint(0, list->Editor->y())),
                        QSize(list->width(), list->Editor->height()));
        const QRect drop = list->DropDown->frameGeometry();
        EXPECT_FALSE(drop.intersects(row)) << drop.y() << " " << row.y();
        EXPECT_EQ(drop.top() > row.top(), c.below);
        EXPECT_TRUE(area.contains(drop));
        EXPECT_NE(list->ChoiceList->frameShape(), QFrame::NoFrame);
        EXPECT_GT(list->ChoiceList->frameWidth(), 0);
        EXPECT_EQ(list->ChoiceList->font(), own);
        // Closed by hand, so that the next case has to open and place it again.
        list->DropDown->hide();
    }
}

// A pick with the mouse and one with Enter differ: the mouse only fills the edit box, and the text
// is stored when the row is left, whereas Enter stores at once and runs the leave event.
TEST_F(ValueListTest, DropDownPickRules)
{
    const int font = list->AddValue("font", "arial", vfChoice | vfString);
    list->SetChoices(font, {"arial", "digits", "NULL"});
    list->AddValue("visible", "false", vfBoolean);
    Show();
    list->SelectRow(font, true);

    QTest::mouseClick(list->EditButton, Qt::LeftButton);
    ASSERT_TRUE(list->DropDown->isVisible());
    ASSERT_EQ(list->ChoiceList->count(), 3);
    EXPECT_EQ(list->ChoiceList->item(1)->text(), "digits");
    // These choices are short, so the drop-down is exactly as wide as the value column.
    EXPECT_EQ(list->DropDown->width(), list->ClientWidth() - list->SplitX - 2);

    // Mouse-up only fills the edit box.
    const QRect item1 = list->ChoiceList->visualItemRect(list->ChoiceList->item(1));
    // The rectangle of an item is in viewport coordinates, so the click has to go to the viewport
    // and not to the list widget around it.
    QTest::mouseClick(list->ChoiceList->viewport(), Qt::LeftButton, {}, item1.center());
    EXPECT_EQ(list->EditorText(), "digits");
    EXPECT_EQ(list->Entry(font).ValueText, "arial");
    EXPECT_FALSE(list->DropDown->isVisible());

    // Enter with no item chosen picks nothing.
    QTest::mouseClick(list->EditButton, Qt::LeftButton);
    QTest::keyClick(list->ChoiceList, Qt::Key_Return);
    EXPECT_EQ(list->EditorText(), "digits");
    EXPECT_EQ(list->Entry(font).ValueText, "arial");

    // Enter stores at once through the leave event, so the rules carry the pick
    // into the model as they do a typed value; the first Down chooses the first item.
    std::vector<std::string> leaves;
    list->OnObjectLeave = [&](TKivValueList *, int, std::string &value, const std::string &,
                              bool &) { leaves.push_back(value); };
    QTest::mouseClick(list->EditButton, Qt::LeftButton);
    QTest::keyClick(list->ChoiceList, Qt::Key_Down);
    QTest::keyClick(list->ChoiceList, Qt::Key_Return);
    EXPECT_EQ(list->Entry(font).ValueText, "arial");
    EXPECT_EQ(list->EditorText(), "arial");
    QTest::mouseClick(list->EditButton, Qt::LeftButton);
    list->ChoiceList->setCurrentRow(2);
    QTest::keyClick(list->ChoiceList, Qt::Key_Return);
    EXPECT_EQ(list->Entry(font).ValueText, "NULL");
    EXPECT_EQ(list->EditorText(), "NULL");
    // The first Enter picked "arial", which the entry already held, and still counts as a leave:
    // the event reports each commit and not just changes.
    EXPECT_EQ(leaves, (std::vector<std::string>{"arial", "NULL"}));
    EXPECT_FALSE(list->DropDown->isVisible());

    // Alt+Down and F4 open the choices from the edit box.
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        list->DropDown->hide();
        QTest::keyClick(list->Editor, key, modifiers);
        EXPECT_TRUE(list->DropDown->isVisible());
        // Plain Down would commit and go to "visible"; with Alt it must open the choices and leave
        // the selection alone.
        EXPECT_EQ(list->SelectedIndex, font) << "the row stays selected";
    }
    list->DropDown->hide();

    // A boolean drops down its two words.
    list->SelectRow(1, true);
    QTest::mouseClick(list->EditButton, Qt::LeftButton);
    ASSERT_EQ(list->ChoiceList->count(), 2);
    EXPECT_EQ(list->ChoiceList->item(0)->text(), "true");
    EXPECT_EQ(list->ChoiceList->item(1)->text(), "false");
    list->DropDown->hide();
}

// The handler is given the text in the edit box, 12, and not the stored 10. Its answer goes back
// into the edit box only, so the entry keeps 10 until the row is left.
TEST_F(ValueListTest, ComplexEditChangesOnlyTheEditBox)
{
    list->AddValue("red", "10", vfInteger | vfComplex);
    Show();
    list->SelectRow(0, true);
    int calls = 0;
    list->OnObjectComplexEdit = [&](TKivValueList *, int index, std::string &newValue) {
        ++calls;
        EXPECT_EQ(index, 0);
        EXPECT_EQ(newValue, "12");
        newValue = "200";
    };
    list->SetEditorText("12");
    QTest::mouseClick(list->EditButton, Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list->EditorText(), "200");
    EXPECT_EQ(list->Entry(0).ValueText, "10");
}

// QLineEdit moves its cursor to the end when a text is set, which would scroll a long one to its
// tail. The cursor has to be put back to 0 each time the list sets the text: on selecting, after a
// complex edit and in SetEditorText().
TEST_F(ValueListTest, ALongValueIsShownFromItsStart)
{
    const std::string longText = "start" + std::string(95, 'x');
    list->AddValue("short", "1", vfString);
    list->AddValue("text", longText, vfString | vfComplex);
    Show();
    list->SelectRow(1, true);
    EXPECT_EQ(list->EditorText(), longText);
    EXPECT_EQ(list->Editor->cursorPosition(), 0);
    list->OnObjectComplexEdit = [&](TKivValueList *, int, std::string &newValue) {
        newValue = "begin" + longText;
    };
    QTest::mouseClick(list->EditButton, Qt::LeftButton);
    EXPECT_EQ(list->Editor->cursorPosition(), 0);
    list->SetEditorText(longText);
    EXPECT_EQ(list->Editor->cursorPosition(), 0);
}

// The type of the entry decides and not its text: "on" is a truth word, but in a string row it
// stays as it is and takes the blank like any other character.
TEST_F(ValueListTest, DoubleClickOrSpaceInTheEditBoxTogglesABoolean)
{
    list->AddValue("visible", "true", vfBoolean);
    list->AddValue("name", "on", vfString);
    Show();
    list->SelectRow(0, true);
    QTest::mouseDClick(list->Editor, Qt::LeftButton);
    EXPECT_EQ(list->EditorText(), "false");
    list->SetEditorText("junk");
    QTest::mouseDClick(list->Editor, Qt::LeftButton);
    // A text that is no truth word counts as false, so toggling "junk" gives "true".
    EXPECT_EQ(list->EditorText(), "true");
    QTest::keyClick(list->Editor, Qt::Key_Space);
    EXPECT_EQ(list->EditorText(), "false");

    list->SelectRow(1, true);
    QTest::mouseDClick(list->Editor, Qt::LeftButton);
    EXPECT_EQ(list->EditorText(), "on");
    // The double click above selected the word, and a blank typed then would replace it. Going to
    // the end without marking drops that selection.
    list->Editor->end(false);
    QTest::keyClick(list->Editor, Qt::Key_Space);
    EXPECT_EQ(list->EditorText(), "on ") << "a text takes the blank";
}

// The line is grabbed near SplitX at any height, here at y 40, below the only row. Once dropped,
// the edit box must be placed again: it begins 2 pixels right of the line and takes the rest of
// the width.
TEST_F(ValueListTest, SplitLineIsDraggedWithTheMouse)
{
    list->AddValue("name", "value", vfString);
    Show();
    const int y = 40;
    QTest::mouseMove(list.get(), QPoint(list->SplitX + 1, y));
    EXPECT_EQ(list->cursor().shape(), Qt::SplitHCursor);
    QTest::mouseMove(list.get(), QPoint(20, y));
    EXPECT_EQ(list->cursor().shape(), Qt::ArrowCursor);

    QTest::mousePress(list.get(), Qt::LeftButton, {}, QPoint(list->SplitX + 1, y));
    // Built by hand so that the event reports the left button as held, as it is in a real drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(140, y), list->mapToGlobal(QPointF(140, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.get(), &move);
    QTest::mouseRelease(list.get(), Qt::LeftButton, {}, QPoint(140, y));
    EXPECT_EQ(list->SplitX, 140);
    EXPECT_EQ(list->Editor->x(), 142);
    EXPECT_EQ(list->Editor->width(), 200 - 140 - 2);

    // Released, the split no longer follows the pointer.
    QMouseEvent later(QEvent::MouseMove, QPointF(60, y), list->mapToGlobal(QPointF(60, y)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.get(), &later);
    EXPECT_EQ(list->SplitX, 140);
}

// With no entries there is no row to store the "x" into, so keys, clicks and a commit must pass
// without touching an entry or making one.
TEST_F(ValueListTest, AnEmptyListDrawsNothingAndSurvivesEvents)
{
    Show();
    EXPECT_EQ(list->VisibleRowCount(), 0);
    list->SetEditorText("x");
    QTest::keyClick(list->Editor, Qt::Key_Down);
    QTest::mouseClick(list.get(), Qt::LeftButton, {}, RowPoint(0));
    list->CommitValue();
    EXPECT_EQ(list->Count(), 0);
}

// Counts the pixels of `area` that pass the test. QRect's bottom() and right() are the last pixels
// inside it, hence <= in both loops. The area is in device pixels and must lie within the image.
int CountPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                ++n;
    return n;
}

// Rows are 15 pixels high, so row n starts at 15 * n: the checks at y 16, 31 and 46 look at rows
// 1, 2 and 3. The names lie left of the split at x 100 and the values right of it.
TEST_F(ValueListTest, PaintsNamesValuesGroupMarkerAndSelection)
{
    list->AddValue("name", "picture", vfString);
    list->AddValue("pos_x", "12345", vfInteger);
    const int group = list->AddValue("flags", "", vfGroup | vfString);
    list->AddValue("overlay", "false", vfBoolean | vfChild, group);
    list->AddValue("layer", "beta", vfString);
    Show();
    list->SelectRow(0, true);
    const QImage image = list->grab().toImage();
    ASSERT_EQ(image.size(), QSize(200, 100));

    // The three tests compare channels loosely, since smoothed text blends its colour with the
    // background and few pixels may have the pure one.
    auto dark = [](QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; };
    auto navy = [](QColor c) { return c.blue() - c.red() > 50 && c.blue() - c.green() > 50; };
    auto maroon = [](QColor c) { return c.red() - c.green() > 50 && c.red() - c.blue() > 50; };

    // Row 1: a name in the left column, an integer value in navy on the right.
    EXPECT_GT(CountPixels(image, QRect(10, 16, 80, 13), dark), 5);
    EXPECT_GT(CountPixels(image, QRect(103, 16, 90, 13), navy), 5);
    EXPECT_EQ(CountPixels(image, QRect(103, 16, 90, 13), maroon), 0);
    // Row 3 (the closed group hides its child): a string value in maroon.
    EXPECT_GT(CountPixels(image, QRect(103, 46, 90, 13), maroon), 5);
    // The "+" of the closed group.
    EXPECT_GT(CountPixels(image, QRect(2, 31, 8, 13), dark), 2);
    // Row 3 is no group, so nothing dark may stand where a marker would be.
    EXPECT_EQ(CountPixels(image, QRect(0, 46, 10, 13), dark), 0);
    // The selected row's bevel: dark at the left and top, light at the bottom.
    const QPalette &pal = list->palette();
    EXPECT_EQ(image.pixel(0, 7), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixel(50, 0), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixel(5, 14), pal.color(QPalette::Light).rgb());
    // Other rows end with a dotted line.
    const QRgb mid = pal.color(QPalette::Mid).rgb();
    const int greyDots =
        CountPixels(image, QRect(0, 30, 100, 1), [&](QColor c) { return c.rgb() == mid; });
    // A dotted line sets about half of these 100 pixels. The bounds accept that but neither a
    // missing line nor a solid one.
    EXPECT_GT(greyDots, 20);
    EXPECT_LT(greyDots, 80);
    // The split line, with a light line beside it, below the rows too.
    EXPECT_EQ(image.pixel(100, 90), mid);
    EXPECT_EQ(image.pixel(101, 90), pal.color(QPalette::Light).rgb());
}

// A name or expression in a number row is drawn in the reference colour,
// a number in the number colour, whichever way the number is written.
TEST_F(ValueListTest, NumberRowsHoldingANameAreDrawnInTheReferenceColour)
{
    struct Case {
        std::uint8_t flags;
        const char *value;
        bool reference;
    };
    const Case cases[] = {
        {vfInteger, "menu_xpos", true}, {vfInteger, "0x10", true}, {vfInteger, "007", false},
        {vfReal, "2.5", false},         {vfReal, "w/2", true},     {vfInteger | vfComplex, "col", true},
    };
    list->AddValue("name", "t", vfString);
    for (const Case &c : cases)
        list->AddValue("v", c.value, c.flags);
    // Seven rows need 105 pixels and the default height is 100, so the list is made taller to show
    // them all.
    list->resize(200, Row * 8);
    Show();
    // The edit box stays on the text row and so covers none of the number rows being checked.
    list->SelectRow(0, true);
    const QImage image = list->grab().toImage();
    auto navy = [](QColor c) { return c.blue() - c.red() > 50 && c.blue() - c.green() > 50; };
    // Navy and teal exclude each other: in navy green is no stronger than red, and in teal blue is
    // no stronger than green. A value drawn in one colour can thus never pass for the other.
    auto teal = [](QColor c) { return c.green() - c.red() > 50 && c.blue() - c.red() > 50; };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].value);
        // Row 0 holds the name entry, so case i is drawn in row i + 1. The first pixel row is
        // skipped because a line may be drawn there.
        const QRect value(103, int(i + 1) * Row + 1, 90, 13);
        EXPECT_EQ(CountPixels(image, value, teal) > 5, cases[i].reference);
        EXPECT_EQ(CountPixels(image, value, navy) > 5, !cases[i].reference);
    }
}

// Passing over a row, by keys or by mouse, stores nothing new: what the row
// held is kept as written and the owner hears of no change.
TEST_F(ValueListTest, PassingOverARowKeepsItsTextAsWritten)
{
    // These are texts that normalising would change: "007" to "7", "2.50" to "2.5", "ON" to "true"
    // and menu_xpos to a number. That they survive shows that an untouched row is not normalised.
    const std::pair<std::uint8_t, const char *> rows[] = {
        {vfInteger, "menu_xpos"}, {vfInteger, "007"}, {vfReal, "2.50"}, {vfBoolean, "ON"}};
    list->AddValue("name", "t", vfString);
    for (const auto &[flags, value] : rows)
        list->AddValue("v", value, flags);
    int changes = 0;
    list->OnObjectLeave = [&](TKivValueList *, int, std::string &newValue, const std::string &old,
                              bool &) { changes += newValue != old; };
    Show();
    list->SelectRow(0, true);
    // Four Downs go from row 0 through all four value rows to the last, and four Ups lead back, so
    // the rows are passed in both directions.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        QTest::keyClick(list->Editor, Qt::Key_Down);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        QTest::keyClick(list->Editor, Qt::Key_Up);
    for (int row = 0; row <= int(std::size(rows)); ++row)
        QTest::mouseClick(list.get(), Qt::LeftButton, {}, RowPoint(row, 20));
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(list->Entry(int(i) + 1).ValueText, rows[i].second);
    EXPECT_EQ(changes, 0);

    // An edit still normalises.
    list->SelectRow(2, true);
    // Row 2 holds "007", and a text typed there goes through the usual rule: "0008" is stored as
    // "8" and is the only change counted.
    TypeAndPress("0008", Qt::Key_Down);
    EXPECT_EQ(list->Entry(2).ValueText, "8");
    EXPECT_EQ(changes, 1);
}

// A fixed dark palette, so that the themed tests do not depend on the desktop for it. Base, Mid,
// Light and Button differ from each other because the tests tell lines, marker and background
// apart by their exact colours.
QPalette DarkPalette()
{
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    pal.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    pal.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    pal.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    pal.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    pal.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    pal.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    pal.setColor(QPalette::HighlightedText, QColor(Qt::white));
    pal.setColor(QPalette::Light, QColor(0x5a, 0x5a, 0x5a));
    pal.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    pal.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
    pal.setColor(QPalette::Dark, QColor(0x10, 0x10, 0x10));
    return pal;
}

// The best contrast that any pixel of `area` has against `background`: a text
// drawn there in a readable colour has stems of that full colour.
double BestContrast(const QImage &image, const QRect &area, const QColor &background)
{
    // 1 is the ratio of a colour to itself, the lowest there is, so an area holding nothing but
    // background returns 1.
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, ContrastRatio(image.pixelColor(x, y), background));
    return best;
}

// `name` becomes the end of the test's name and may hold only letters, digits and underscores.
// `ratio` is the number of device pixels per logical pixel along each axis.
struct ThemeCase {
    const char *name;
    bool dark;
    int ratio;
};

struct ValueListThemeTest : ValueListTest, ::testing::WithParamInterface<ThemeCase> {
};

// The list drawn as a screen of the given pixel ratio and palette shows it.
QImage Render(TKivValueList &list, int ratio)
{
    QImage image(list.size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    // Whatever the list fails to paint stays magenta and shows up in the exact colour checks.
    image.fill(Qt::magenta);
    list.render(&image);
    return image;
}

TEST_P(ValueListThemeTest, RowsAreReadableAndSelectionUsesTheHighlight)
{
    const ThemeCase c = GetParam();
    list->AddValue("name", "picture", vfString);
    list->AddValue("pos_x", "12345", vfInteger);
    list->AddValue("scale", "2.5", vfReal);
    list->AddValue("visible", "false", vfBoolean);
    list->AddValue("bmap", "frame", vfChoice);
    const int group = list->AddValue("flags", "", vfGroup | vfString);
    list->AddValue("overlay", "false", vfBoolean | vfChild, group);
    Show();
    list->SelectRow(1, true);
    // The theme changes while a row is being edited.
    if (c.dark)
        list->setPalette(DarkPalette());
    const QImage image = Render(*list, c.ratio);
    ASSERT_EQ(image.size(), list->size() * c.ratio);
    const QPalette &pal = list->palette();
    const QColor base = pal.color(QPalette::Base);
    const int r = c.ratio;
    // The rectangles are written in logical pixels, as the list lays them out, but the image is
    // read in device pixels: at ratio 2 a box of 80 by 11 at (10, 17) becomes 160 by 22 at (20,
    // 34).
    auto device = [r](const QRect &logical) {
        return QRect(logical.topLeft() * r, logical.size() * r);
    };

    // Every row's name and value (the selected one's value in the edit box) reads
    // on the background it stands on, which is the base colour right of the split.
    for (int row = 0; row < list->VisibleRowCount(); ++row) {
        SCOPED_TRACE(row);
        // The selected name is as readable as the palette's own highlight pair allows.
        const QColor nameBackground = row == 1 ? pal.color(QPalette::Highlight) : base;
        const QColor nameColour = pal.color(row == 1 ? QPalette::HighlightedText : QPalette::Text);
        // 4.5 is asked for unless the palette's own pair of colours has less; then that contrast
        // is enough, less 0.01 for rounding.
        EXPECT_GE(BestContrast(image, device(QRect(10, row * Row + 2, 80, 11)), nameBackground),
                  std::min(4.5, ContrastRatio(nameColour, nameBackground) - 0.01));
        EXPECT_EQ(image.pixel(QPoint(180, row * Row + 7) * r), base.rgb());
        // A group without a text has no value to read. EntryOfRow() is needed since hidden
        // children have no row.
        if (list->Entry(list->EntryOfRow(row)).ValueText.empty())
            continue;
        // From x 107 on, clear of the edit box's cursor.
        EXPECT_GE(BestContrast(image, device(QRect(107, row * Row + 2, 70, 11)), base), 4.5);
    }
    // Away from the text, a row shows the palette's base and the selected one its highlight.
    EXPECT_EQ(image.pixel(QPoint(160, 2 * Row + 7) * r), base.rgb());
    // x 95 is still left of the split but past the end of the short name, so the bare highlight
    // shows there.
    EXPECT_EQ(image.pixel(QPoint(95, Row + 7) * r), pal.color(QPalette::Highlight).rgb());
    // The name of the selected row is drawn in the highlighted-text colour.
    const QRgb selectedText = pal.color(QPalette::HighlightedText).rgb();
    EXPECT_GT(CountPixels(image, device(QRect(10, Row + 2, 80, 11)),
                          [&](QColor p) { return p.rgb() == selectedText; }),
              0);
}

// At ratio 2 a line one logical pixel wide must cover exactly two device pixels, in pure colours.
// A line drawn between two pixels would be smeared over both in blended ones.
TEST_P(ValueListThemeTest, LinesAreWholeDevicePixels)
{
    const ThemeCase c = GetParam();
    if (c.dark)
        list->setPalette(DarkPalette());
    list->AddValue("name", "picture", vfString);
    list->AddValue("layer", "2", vfInteger);
    const int group = list->AddValue("flags", "", vfGroup | vfString);
    list->AddValue("overlay", "false", vfBoolean | vfChild, group);
    Show();
    const QImage image = Render(*list, c.ratio);
    const QPalette &pal = list->palette();
    const QRgb base = pal.color(QPalette::Base).rgb();
    const QRgb mid = pal.color(QPalette::Mid).rgb();
    const QRgb light = pal.color(QPalette::Light).rgb();
    const int r = c.ratio;

    // Below the rows, across the split line: only the background and the two
    // lines, each as wide as one logical pixel, with no blended pixels between.
    const int y = 80 * r;
    int midCount = 0;
    int lightCount = 0;
    for (int x = (list->SplitX - 3) * r; x < (list->SplitX + 4) * r; ++x) {
        const QRgb p = image.pixel(x, y);
        EXPECT_TRUE(p == base || p == mid || p == light) << x << " " << std::hex << p;
        midCount += p == mid;
        lightCount += p == light;
    }
    EXPECT_EQ(midCount, r);
    // A light line the colour of the background is no line to count.
    EXPECT_EQ(lightCount, light == base ? 7 * r - midCount : r);

    // Down the name column, the dotted line under row 1 is r device rows thick.
    int lineRows = 0;
    // Scans the logical rows from 28 to 31, around the border at 30 between rows 1 and 2, and
    // counts the device rows holding the line's colour. One matching pixel is enough for a row, as
    // the line is dotted.
    for (int dy = 0; dy < 4 * r; ++dy) {
        const int yy = (2 * Row - 2) * r + dy;
        bool any = false;
        // Left of the names, so no text pixel can pass for the line.
        for (int x = 0; x < 10 * r; ++x)
            any = any || image.pixel(x, yy) == mid;
        lineRows += any;
    }
    EXPECT_EQ(lineRows, r);

    // The group's "+" is a button-coloured box with a sign in the button-text
    // colour, both of whole device pixels.
    const QRect marker(1 * r, (2 * Row + 3) * r, 9 * r, 9 * r);
    const QRgb button = pal.color(QPalette::Button).rgb();
    const QRgb sign = pal.color(QPalette::ButtonText).rgb();
    EXPECT_GT(CountPixels(image, marker, [&](QColor p) { return p.rgb() == button; }), 0);
    // The "+" is two strokes of 5 logical pixels, one logical pixel wide.
    EXPECT_EQ(CountPixels(image, marker, [&](QColor p) { return p.rgb() == sign; }), 9 * r * r);
}

// Runs each themed test for both palettes at both ratios. The light cases set no palette and use
// the one the list already has.
INSTANTIATE_TEST_SUITE_P(Themes, ValueListThemeTest,
                         ::testing::Values(ThemeCase{"light_x1", false, 1},
                                           ThemeCase{"light_x2", false, 2},
                                           ThemeCase{"dark_x1", true, 1},
                                           ThemeCase{"dark_x2", true, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// A colour that already reaches a contrast of 4.5 comes back unchanged; any other is made lighter
// or darker until it does, and keeps its hue so that the colours of the value types can still be
// told apart.
TEST(ReadableColour, KeepsTheHueAndReachesTheContrast)
{
    const QColor white(Qt::white);
    const QColor darkBase(0x1e, 0x1e, 0x1e);
    // Already readable: kept as it is.
    EXPECT_EQ(ReadableOn(QColor(0x80, 0x00, 0x00), white), QColor(0x80, 0x00, 0x00));
    EXPECT_EQ(ReadableOn(QColor(0x00, 0x00, 0x80), white), QColor(0x00, 0x00, 0x80));
    struct Case {
        QColor colour;
        QColor background;
    } cases[] = {{QColor(0x00, 0x00, 0x80), darkBase},
                 {QColor(0x80, 0x00, 0x00), darkBase},
                 {QColor(0x80, 0x80, 0x00), darkBase},
                 {QColor(0x80, 0x80, 0x00), white},
                 {QColor(0xff, 0xff, 0x00), white}};
    // All five pairs begin below 4.5, so a colour returned unchanged would be wrong. Yellow on
    // white has to get darker, navy on the dark base lighter.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.colour.name().toStdString() + " on " + k.background.name().toStdString());
        const QColor readable = ReadableOn(k.colour, k.background);
        EXPECT_GE(ContrastRatio(readable, k.background), 4.5);
        EXPECT_NE(readable, k.colour);
        // The hue runs from 0 to 1 around the colour circle, so 0.01 is 3.6 degrees, enough for
        // the rounding of the channels.
        EXPECT_NEAR(readable.hslHueF(), k.colour.hslHueF(), 0.01);
    }
}

} // namespace
