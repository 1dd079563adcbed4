/*
 * Checks a dialog that splits a comma-separated text into names and moves them between a list of
 * available strings and a list of used ones. The fixture starts a host with a small script and
 * builds the dialog on it; the tests then drive it with synthetic Qt mouse, key and focus events.
 * Text and lists follow each other in both directions: FillLists goes from the text to the lists,
 * and moving items writes the text anew. Two later tests go through SelectStrings, which hands its
 * dialog to a runner if one is set and otherwise runs it modally. That runner outlives a single
 * dialog, so the fixture clears it after each test.
 */
#include "controls/stringSelectDialog.h"

#include "platform/codePage.h"
#include "stringsFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace velkora
{
namespace
{

// Returns the texts in row order, so comparing two results also checks where an item was inserted.
QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Walks the rows instead of asking for the selected items, so the result is in row order, whatever
// order they were selected in.
QStringList Selected(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            items << list->item(i)->text();
    return items;
}

// Replaces the selection: an empty `names` leaves nothing selected, and a name that occurs in
// several rows selects them all. The comparison is case-sensitive.
void Select(QListWidget *list, const QStringList &names)
{
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        if (names.contains(list->item(i)->text()))
            list->item(i)->setSelected(true);
}

// The point is in viewport coordinates, which is what the mouse helpers expect. A missing name
// records a failure and yields a null point, because front() on an empty list is not allowed and a
// fatal assertion cannot be used in a function that returns a value.
QPoint ItemCentre(const QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    EXPECT_FALSE(found.isEmpty()) << name.toStdString();
    return found.isEmpty() ? QPoint() : list->visualItemRect(found.front()).center();
}

// Delivers the event synchronously and straight to `target`, so its effects can be checked on the
// next line. `button` is the one that caused the event and `buttons` are those held after it: a
// press has the left button in both, a move has NoButton and left, a release has left and none.
void SendMouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons,
                      modifiers);
    QApplication::sendEvent(target, &event);
}

// Presses on `start` in `from`, moves to `end` in `to` and releases there. As
// under the mouse grab, every event goes to the list that was pressed.
void Drag(QListWidget *from, const QPoint &start, QListWidget *to, const QPoint &end,
          Qt::KeyboardModifiers modifiers)
{
    QWidget *view = from->viewport();
    // The end point goes through global coordinates into those of the pressed list, so it lies
    // outside that view when the drop is in the other list.
    const QPoint there = view->mapFromGlobal(to->viewport()->mapToGlobal(end));
    SendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, modifiers);
    SendMouse(view, QEvent::MouseMove, there, Qt::NoButton, Qt::LeftButton, modifiers);
    SendMouse(view, QEvent::MouseButtonRelease, there, Qt::LeftButton, Qt::NoButton, modifiers);
}

class StringSelectTest : public StringsHostTest
{
  protected:
    // The base class starts the plugin on the host first, since the dialog is built with what
    // ChannelIfAny returns afterwards.
    void SetUp() override
    {
        StringsHostTest::SetUp();
        dialog = std::make_unique<TfrmStringSelect>(ChannelIfAny());
    }
    void TearDown() override
    {
        // The dialog goes before the base class shuts down what it was built on. Emptying the
        // runner matters too: runners set by a test capture its local variables by reference, and
        // the modal test needs none to be set.
        dialog.reset();
        SetStringSelectRunner({});
        StringsHostTest::TearDown();
    }
    // Setting the text does not fill the lists by itself, so the two calls belong together and in
    // this order.
    void Fill(const char *text)
    {
        dialog->Edit1->setText(ToQString(text));
        dialog->FillLists();
    }
    // Keyboard focus needs an active window, so the tests that depend on focus call this first.
    void ShowActive()
    {
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Converts the text back to the program's byte strings, so it can be compared with plain
    // literals.
    std::string EditText() const { return FromQString(dialog->Edit1->text()); }

    std::unique_ptr<TfrmStringSelect> dialog;
};

TEST_F(StringSelectTest, ControlsCarryTheirNamesTextsAndDesignPlaces)
{
    EXPECT_EQ(dialog->objectName(), "frmStringSelect");
    EXPECT_EQ(dialog->windowTitle(), "Stringauswahl");
    EXPECT_TRUE(dialog->windowFlags() & Qt::Tool);
    EXPECT_EQ(dialog->parent(), nullptr);

    struct Texted {
        const char *name;
        const char *text;
    };
    // The byte \xFC is the u-umlaut in the Windows code page. The escape ends before the `g`,
    // which is not a hexadecimal digit. The label's text is converted to the same encoding before
    // it is compared.
    for (const Texted &t :
         {Texted{"Label1", "Verf\xFCgbare Strings"}, Texted{"Label2", "Verwendete Strings"},
          Texted{"Label3", "Strings:"}, Texted{"Label4", "(100)"}}) {
        auto *label = dialog->findChild<QLabel *>(t.name);
        ASSERT_NE(label, nullptr) << t.name;
        EXPECT_EQ(FromQString(label->text()), t.text) << t.name;
    }
    // The counter is hidden until a key is pressed in the edit field.
    EXPECT_TRUE(dialog->Label4->isHidden());

    struct Button {
        const char *name;
        const char *text;
        int tag;
    };
    // A tag of -1 marks the two closing buttons, for which tag and font are not compared. The
    // buttons that move to the right carry 0, those that move to the left 1.
    for (const Button &b : {Button{"BitBtn2", ">", 0}, Button{"BitBtn1", ">>", 0},
                            Button{"BitBtn4", "<", 1}, Button{"BitBtn3", "<<", 1},
                            Button{"BitBtn5", "OK", -1}, Button{"BitBtn6", "Abbrechen", -1}}) {
        auto *button = dialog->findChild<QPushButton *>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), b.text) << b.name;
        if (b.tag >= 0) {
            EXPECT_EQ(button->property("Tag").toInt(), b.tag) << b.name;
            EXPECT_TRUE(button->font().bold()) << b.name;
            EXPECT_EQ(button->font().pixelSize(), 13) << b.name;
        }
    }
    EXPECT_TRUE(dialog->BitBtn5->isDefault());

    struct Placed {
        const char *name;
        QRect rect;
    };
    // The places are relative to the parent widget. The top row adds up to the width of the bottom
    // panel: 200 + 4 + 28 + 204 = 436.
    for (const Placed &p :
         {Placed{"Panel1", {0, 0, 200, 240}}, Placed{"Splitter1", {200, 0, 4, 240}},
          Placed{"Panel2", {204, 0, 28, 240}}, Placed{"Panel3", {232, 0, 204, 240}},
          Placed{"Panel4", {0, 240, 436, 60}}, Placed{"ListBox1", {4, 17, 189, 216}},
          Placed{"Splitter2", {0, 0, 4, 240}}, Placed{"ListBox2", {6, 17, 193, 216}},
          Placed{"Edit1", {46, 5, 383, 21}}, Placed{"BitBtn2", {3, 12, 22, 23}},
          Placed{"BitBtn3", {3, 80, 22, 23}}, Placed{"BitBtn5", {6, 29, 91, 25}},
          Placed{"BitBtn6", {104, 28, 89, 25}}}) {
        auto *widget = dialog->findChild<QWidget *>(p.name);
        ASSERT_NE(widget, nullptr) << p.name;
        EXPECT_EQ(widget->geometry(), p.rect) << p.name;
    }
    EXPECT_EQ(dialog->Label4->pos(), QPoint(403, 27));
    EXPECT_EQ(dialog->ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(dialog->ListBox2->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(StringSelectTest, SplitterAndSizeKeepTheAnchoredMargins)
{
    ShowActive();
    QWidget *bar = dialog->Splitter1;
    // Drags the bar 40 pixels to the right. The left panel grows from 200 to 240 and its list from
    // 189 to 229, while the right panel shrinks from 204 to 164 and its list from 193 to 153.
    SendMouse(bar, QEvent::MouseButtonPress, {2, 50}, Qt::LeftButton, Qt::LeftButton, {});
    SendMouse(bar, QEvent::MouseMove, {42, 50}, Qt::NoButton, Qt::LeftButton, {});
    SendMouse(bar, QEvent::MouseButtonRelease, {42, 50}, Qt::LeftButton, Qt::NoButton, {});
    EXPECT_EQ(dialog->Panel1->width(), 240);
    EXPECT_EQ(dialog->ListBox1->width(), 229);
    EXPECT_EQ(dialog->Panel3->geometry(), QRect(272, 0, 164, 240));
    EXPECT_EQ(dialog->ListBox2->width(), 153);

    // The dialog grows by 100 in both directions from 436 x 300. The left panel keeps its dragged
    // width, so the added width goes to the right list (153 to 253) and the edit field (383 to
    // 483); both lists become 100 higher, and OK moves down from 269 to 369.
    dialog->resize(536, 400);
    EXPECT_EQ(dialog->ListBox1->geometry(), QRect(4, 17, 229, 316));
    EXPECT_EQ(dialog->ListBox2->geometry(), QRect(6, 17, 253, 316));
    EXPECT_EQ(dialog->Edit1->width(), 483);
    EXPECT_EQ(dialog->Label4->pos(), QPoint(503, 27));
    EXPECT_EQ(dialog->BitBtn5->mapTo(dialog.get(), QPoint()), QPoint(6, 369));
}

TEST_F(StringSelectTest, FillListsSplitsTheTextAndTakesKnownNames)
{
    struct Case {
        const char *text;
        QStringList available;
        QStringList used;
    };
    // Known names are matched without regard to case but keep the typed spelling in the used list,
    // so HELLO takes hello away. Blanks around a name and empty parts are dropped. A name given
    // twice stays twice in the used list, and unknown names are kept as well.
    const Case cases[] = {
        {"", {"hello", "World", "third", "NULL"}, {}},
        {"unknown", {"hello", "World", "third", "NULL"}, {"unknown"}},
        {" HELLO , world", {"third", "NULL"}, {"HELLO", "world"}},
        {"third,, hello ,", {"World", "NULL"}, {"third", "hello"}},
        {"third, x, third", {"hello", "World", "NULL"}, {"third", "x", "third"}},
        {"  ", {"hello", "World", "third", "NULL"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The first fill leaves an entry behind, so a FillLists that did not clear the old
        // contents would fail in every case.
        Fill("stale");
        Fill(c.text);
        EXPECT_EQ(Items(dialog->ListBox1), c.available);
        EXPECT_EQ(Items(dialog->ListBox2), c.used);
        // Filling the lists leaves the text as typed, with its blanks and empty parts; it is the
        // moves that rewrite it.
        EXPECT_EQ(EditText(), c.text);
    }
}

TEST_F(StringSelectTest, MoveButtonsMoveItemsAndRewriteTheText)
{
    ShowActive();
    Fill("");
    Select(dialog->ListBox1, {"hello", "third"});
    QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(Items(dialog->ListBox1), QStringList({"World", "NULL"}));
    EXPECT_EQ(Items(dialog->ListBox2), QStringList({"hello", "third"}));
    // A rewritten text joins the names with a comma and a blank and has one more blank at each
    // end. An empty list gives an empty text, without those blanks.
    EXPECT_EQ(EditText(), " hello, third ");

    Select(dialog->ListBox2, {"hello"});
    QTest::mouseClick(dialog->BitBtn4, Qt::LeftButton);
    // A moved item is appended, so hello comes back behind NULL and not to its first place.
    EXPECT_EQ(Items(dialog->ListBox1), QStringList({"World", "NULL", "hello"}));
    EXPECT_EQ(Items(dialog->ListBox2), QStringList({"third"}));
    EXPECT_EQ(EditText(), " third ");

    // The double arrows need no selection: the whole list is moved in its row order, behind what
    // the other list already holds.
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(Items(dialog->ListBox1).isEmpty());
    EXPECT_EQ(Items(dialog->ListBox2), QStringList({"third", "World", "NULL", "hello"}));
    EXPECT_EQ(EditText(), " third, World, NULL, hello ");

    QTest::mouseClick(dialog->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(Items(dialog->ListBox1), QStringList({"third", "World", "NULL", "hello"}));
    EXPECT_TRUE(Items(dialog->ListBox2).isEmpty());
    EXPECT_EQ(EditText(), "");

    // Nothing selected: nothing moves, the text is still rewritten.
    dialog->Edit1->setText("typed");
    QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(Items(dialog->ListBox2).isEmpty());
    EXPECT_EQ(EditText(), "");
}

TEST_F(StringSelectTest, DraggingMovesCopiesAndReorders)
{
    enum From { L1, L2 };
    // One drag: where it is pressed and dropped, and what both lists, the selection in the used
    // list and the text must be afterwards.
    struct Case {
        const char *what;
        From from;
        const char *pressed;
        From to;
        const char *dropOn; // null: below the last item
        Qt::KeyboardModifiers modifiers;
        // Selected in the used list before the press, to drag with more than one item selected.
        QStringList preselected2;
        QStringList available;
        QStringList used;
        QStringList selectedUsed;
        const char *text;
    };
    const QStringList all = {"hello", "World", "third", "NULL"};
    // The blanks at the ends of `text` tell whether a drop rewrote it: " a, c " was rebuilt from
    // the list, "a, b, c" is still the text that was filled in. Within the used list the item
    // takes the row it is dropped on, so c onto a gives c, a, b. Between the lists the target item
    // does not matter and the item is appended. With two items selected the used list is not
    // reordered.
    const Case cases[] = {
        {"reorder to the end",
         L2,
         "a",
         L2,
         nullptr,
         {},
         {},
         all,
         {"b", "c", "a"},
         {"a"},
         " b, c, a "},
        {"reorder onto an item",
         L2,
         "c",
         L2,
         "a",
         {},
         {},
         all,
         {"c", "a", "b"},
         {"c"},
         " c, a, b "},
        {"several selected",
         L2,
         "c",
         L2,
         nullptr,
         Qt::ControlModifier,
         {"a"},
         all,
         {"a", "b", "c"},
         {"a", "c"},
         "a, b, c"},
        {"available to used",
         L1,
         "World",
         L2,
         "a",
         {},
         {},
         {"hello", "third", "NULL"},
         {"a", "b", "c", "World"},
         {},
         " a, b, c, World "},
        {"copy with Ctrl",
         L1,
         "World",
         L2,
         nullptr,
         Qt::ControlModifier,
         {},
         all,
         {"a", "b", "c", "World"},
         {},
         " a, b, c, World "},
        {"used to available",
         L2,
         "b",
         L1,
         "hello",
         {},
         {},
         {"hello", "World", "third", "NULL", "b"},
         {"a", "c"},
         {},
         " a, c "},
        {"available onto itself",
         L1,
         "hello",
         L1,
         "NULL",
         {},
         {},
         all,
         {"a", "b", "c"},
         {},
         "a, b, c"},
        {"Shift starts no drag",
         L1,
         "hello",
         L2,
         nullptr,
         Qt::ShiftModifier,
         {},
         all,
         {"a", "b", "c"},
         {},
         "a, b, c"},
    };
    ShowActive();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Refills both lists, since the previous case changed them. The selection has to follow,
        // because it looks for the names among the filled rows.
        Fill("a, b, c");
        Select(dialog->ListBox2, c.preselected2);
        QListWidget *from = c.from == L1 ? dialog->ListBox1 : dialog->ListBox2;
        QListWidget *to = c.to == L1 ? dialog->ListBox1 : dialog->ListBox2;
        // Without a target item the drop is three pixels above the lower edge of the list, in the
        // empty space under its few rows.
        const QPoint end =
            c.dropOn ? ItemCentre(to, c.dropOn) : QPoint(5, to->viewport()->height() - 3);
        Drag(from, ItemCentre(from, c.pressed), to, end, c.modifiers);
        EXPECT_EQ(Items(dialog->ListBox1), c.available);
        EXPECT_EQ(Items(dialog->ListBox2), c.used);
        EXPECT_EQ(Selected(dialog->ListBox2), c.selectedUsed);
        EXPECT_EQ(EditText(), c.text);
    }
}

TEST_F(StringSelectTest, AShortMoveStartsNoDrag)
{
    ShowActive();
    Fill("");
    QWidget *view = dialog->ListBox1->viewport();
    const QPoint start = ItemCentre(dialog->ListBox1, "hello");
    SendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, {});
    // A move of 8 by 7 pixels is still a click; one pixel further down, the next move begins the
    // drag.
    SendMouse(view, QEvent::MouseMove, start + QPoint(8, 7), Qt::NoButton, Qt::LeftButton, {});
    EXPECT_FALSE(dialog->DragStarted);
    // Ctrl is held on this move but was not on the press, so copying is decided by the move that
    // starts the drag.
    SendMouse(view, QEvent::MouseMove, start + QPoint(8, 8), Qt::NoButton, Qt::LeftButton,
              Qt::ControlModifier);
    EXPECT_TRUE(dialog->DragStarted);
    EXPECT_TRUE(dialog->CopyMode);
    // Released over the list it came from, so nothing is moved or copied even though a drag had
    // started.
    SendMouse(view, QEvent::MouseButtonRelease, start + QPoint(8, 8), Qt::LeftButton, Qt::NoButton,
              {});
    EXPECT_EQ(Items(dialog->ListBox1), QStringList({"hello", "World", "third", "NULL"}));
    EXPECT_TRUE(Items(dialog->ListBox2).isEmpty());
}

TEST_F(StringSelectTest, EditFieldRebuildsOnLeavingAndCountsWhatIsLeft)
{
    ShowActive();
    Fill("hello");
    dialog->Edit1->setFocus();
    ASSERT_TRUE(dialog->Edit1->hasFocus());
    // Puts the cursor behind the text without selecting anything, so the comma is appended and
    // replaces nothing.
    dialog->Edit1->end(false);

    QTest::keyPress(dialog->Edit1, Qt::Key_Comma);
    EXPECT_TRUE(dialog->Label4->isVisible());
    // The counter shows what was left before this key: 100 less the 5 characters of hello, with
    // the comma not yet counted.
    EXPECT_EQ(dialog->Label4->text(), "(95)");
    QTest::keyRelease(dialog->Edit1, Qt::Key_Comma);
    EXPECT_FALSE(dialog->Label4->isVisible());
    QTest::keyClicks(dialog->Edit1, " third");
    EXPECT_EQ(EditText(), "hello, third");
    // Still in the field: the lists wait.
    EXPECT_EQ(Items(dialog->ListBox2), QStringList({"hello"}));

    // Its key comes up in the control that took the focus.
    QTest::keyPress(dialog->Edit1, Qt::Key_Tab);
    ASSERT_FALSE(dialog->Edit1->hasFocus());
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(dialog->Label4->isVisible());
    // Leaving the field is what rebuilds the lists, and third now moves from the available names
    // to the used ones.
    EXPECT_EQ(Items(dialog->ListBox1), QStringList({"World", "NULL"}));
    EXPECT_EQ(Items(dialog->ListBox2), QStringList({"hello", "third"}));

    // Entering and leaving without a change keeps the lists as they are.
    Select(dialog->ListBox1, {"NULL"});
    dialog->Edit1->setFocus();
    dialog->BitBtn5->setFocus();
    // The selection is the evidence here: refilling the list would have lost it.
    EXPECT_EQ(Selected(dialog->ListBox1), QStringList({"NULL"}));
}

TEST_F(StringSelectTest, TypingStopsAtTheLimitButBuiltTextsStayWhole)
{
    ShowActive();
    dialog->Edit1->setText(QString(98, 'x'));
    dialog->Edit1->setFocus();
    dialog->Edit1->end(false);
    // With 98 characters there is room for two more, so c and d are refused.
    QTest::keyClicks(dialog->Edit1, "abcd");
    EXPECT_EQ(dialog->Edit1->text(), QString(98, 'x') + "ab");

    // The four string names and nine of ten characters make a text of 135.
    dialog->BitBtn5->setFocus();
    Fill("a123456789,b123456789,c123456789,d123456789,e123456789,f123456789,g123456789,"
         "h123456789,i123456789");
    // The nine names go behind the four known ones, then all thirteen come back, which makes the
    // buttons and not the keyboard write the text.
    QTest::mouseClick(dialog->BitBtn3, Qt::LeftButton);
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    const QString built = dialog->Edit1->text();
    // Nine names of 10 characters make 90, the four known ones 19, twelve separators of two 24 and
    // the blanks at the ends 2, in total 135.
    ASSERT_EQ(built.size(), 135);

    dialog->Edit1->setFocus();
    dialog->Edit1->end(false);
    QTest::keyClick(dialog->Edit1, Qt::Key_Backspace);
    // Deleting still works above the limit; here it removes the closing blank.
    EXPECT_EQ(dialog->Edit1->text(), built.left(134));
    QTest::keyPress(dialog->Edit1, Qt::Key_Z);
    // 100 less the 134 characters present. The negative count goes with a key that is refused, as
    // the unchanged text shows below.
    EXPECT_EQ(dialog->Label4->text(), "(-34)");
    QTest::keyRelease(dialog->Edit1, Qt::Key_Z);
    EXPECT_EQ(dialog->Edit1->text(), built.left(134));
}

TEST_F(StringSelectTest, OkSetsTheResultAndCancelKeepsIt)
{
    // A value from before the calls, to show that cancelling does not touch it.
    SelectedStrings = "before";
    int runs = 0;
    // The runner stands in for the modal loop: it gets the dialog with its text and lists already
    // filled, and what it returns decides between a result and none.
    SetStringSelectRunner([&](TfrmStringSelect &d) {
        ++runs;
        EXPECT_EQ(FromQString(d.Edit1->text()), "world, gone");
        EXPECT_EQ(Items(d.ListBox2), QStringList({"world", "gone"}));
        EXPECT_EQ(Items(d.ListBox1), QStringList({"hello", "third", "NULL"}));
        d.reject();
        return d.result();
    });
    EXPECT_EQ(SelectStrings(ChannelIfAny(), "world, gone"), std::nullopt);
    EXPECT_EQ(SelectedStrings, "before");

    // Cancels after a real change, so the edited lists must be thrown away as well.
    SetStringSelectRunner([&](TfrmStringSelect &d) {
        ++runs;
        d.show();
        Select(d.ListBox2, {"gone"});
        QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
        QTest::mouseClick(d.BitBtn6, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(SelectStrings(ChannelIfAny(), "world, gone"), std::nullopt);
    EXPECT_EQ(SelectedStrings, "before");

    // Takes gone out, puts third in and confirms. The new text is both returned and stored, with
    // the typed spelling of world.
    SetStringSelectRunner([&](TfrmStringSelect &d) {
        ++runs;
        d.show();
        Select(d.ListBox2, {"gone"});
        QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
        Select(d.ListBox1, {"third"});
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        QTest::mouseClick(d.BitBtn5, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(SelectStrings(ChannelIfAny(), "world, gone"), " world, third ");
    EXPECT_EQ(SelectedStrings, " world, third ");
    // Shows that all three runners were called, as the checks inside them would otherwise be
    // skipped unnoticed.
    EXPECT_EQ(runs, 3);
}

TEST_F(StringSelectTest, WithoutARunnerTheDialogRunsModally)
{
    bool clicked = false;
    // SelectStrings does not return until the dialog is closed, so the click is queued beforehand
    // and fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        TfrmStringSelect *open = nullptr;
        // The open dialog belongs to SelectStrings and has to be searched for. The fixture's
        // dialog has the same type but is not shown in this test, so visibility tells them apart.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TfrmStringSelect *>(widget); d && d->isVisible())
                open = d;
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), open);
        EXPECT_EQ(Items(open->ListBox2), QStringList({"third"}));
        clicked = true;
        QTest::mouseClick(open->BitBtn5, Qt::LeftButton);
    });
    // No item was moved, so the text comes back as it was given, without blanks at its ends.
    EXPECT_EQ(SelectStrings(ChannelIfAny(), "third"), "third");
    EXPECT_TRUE(clicked);
}

TEST_F(StringSelectTest, WithoutAHostNothingIsAvailable)
{
    // A second dialog without a host, since the fixture's own has one. The typed name still
    // reaches the used list.
    TfrmStringSelect lonely(nullptr);
    lonely.Edit1->setText("hello");
    lonely.FillLists();
    EXPECT_TRUE(Items(lonely.ListBox1).isEmpty());
    EXPECT_EQ(Items(lonely.ListBox2), QStringList({"hello"}));
}

} // namespace
} // namespace velkora
