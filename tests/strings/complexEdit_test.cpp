/*
 * Checks what pressing "..." on a property entry does in a text editor: the colour parts open a
 * colour dialog, "string" opens the string dialog, and the other entries tried open nothing. The
 * tests fill the entry list, call ComplexEditEntry through Press, and compare the returned text,
 * the entries, the model and the requests made to a fake window. Scripted answers replace the
 * user. The host channel must be busy while a dialog is open and free again afterwards.
 */
#include "controls/stringSelectDialog.h"
#include "editor/propertyRules.h"
#include "editor/propertySets.h"
#include "editor/stringComposer.h"
#include "fakeEditorWindow.h"
#include "platform/hostChannel.h"
#include "platform/codePage.h"
#include "stringsFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

using FakeWindow = test::FakeEditorWindow;

class ComplexEditTest : public StringsHostTest
{
  protected:
    void SetUp() override
    {
        StringsHostTest::SetUp();
        window.caption = "Texteditor";
        window.preview = true;
        EngineEdition = 10;
        model.Kind = ObjectKind::Text;
        SetUpNewObject(model, list);
        SetStringComposer(SelectStrings);
    }
    void TearDown() override
    {
        // Runner and composer outlive a single test, and the runners capture local variables of
        // their test by reference, so they must not stay installed.
        SetStringSelectRunner({});
        SetStringComposer({});
        StringsHostTest::TearDown();
    }
    int IndexOf(const std::string &name) const { return test::EntryIndex(list, name); }
    // Returns a reference into the list, so tests can assign through it. The name must exist in
    // the list, as the index is not checked here.
    std::string &Value(const std::string &name) { return list.Entry(IndexOf(name)).ValueText; }
    // Presses "..." on entry `name` in an editor of `kind`.
    std::string Press(const std::string &name, ObjectKind kind = ObjectKind::Text,
                      const std::string &typed = "typed")
    {
        // The text goes in by reference and may be replaced. If "typed" comes back, the press left
        // the edit field alone.
        std::string newValue = typed;
        ComplexEditEntry({model, list, kind, ShowPanel, false, ChannelIfAny(), window},
                         IndexOf(name), newValue);
        return newValue;
    }

    EditorModel model;
    TKivValues list;
    FakeWindow window;
};

// Records the colour the dialog starts with and the busy state meanwhile.
class ColourDialogs : public ScriptedDialogs
{
  public:
    std::optional<uint32_t> PickColor(uint32_t initial) override
    {
        starts.push_back(initial);
        // Minus one marks a missing channel, so it cannot be mistaken for an idle one.
        busy.push_back(ChannelIfAny() ? ChannelIfAny()->Busy : -1);
        return ScriptedDialogs::PickColor(initial);
    }
    std::vector<uint32_t> starts;
    std::vector<int> busy;
};

TEST_F(ComplexEditTest, ColourDialogStartsFromTheEntriesAndFillsThemIn)
{
    struct Case {
        const char *pressed;
        const char *red, *green, *blue;
        std::optional<uint32_t> answer;
        uint32_t start;
        const char *newRed, *newGreen, *newBlue;
        const char *newValue;
    };
    // Colours are packed with red in the lowest byte: 10, 20, 30 are hex 0A, 14, 1E and give
    // 0x1E140A. The answer 0x332211 splits the other way into red 17, green 34 and blue 51. All
    // three entries are filled, but the returned text is only the part whose button was pressed.
    // An empty answer means the dialog was cancelled.
    const Case cases[] = {
        {"red", "10", "20", "30", 0x332211, 0x1E140A, "17", "34", "51", "17"},
        {"green", "10", "20", "30", 0x332211, 0x1E140A, "17", "34", "51", "34"},
        {"blue", "10", "20", "30", 0x332211, 0x1E140A, "17", "34", "51", "51"},
        {"blue", "0", "0", "0", 0xFFFFFF, 0x000000, "255", "255", "255", "255"},
        {"green", "10", "20", "30", std::nullopt, 0x1E140A, "10", "20", "30", "typed"},
        // A script may hold any text there; the start colour stays in range.
        {"red", "300", "-4", "abc", std::nullopt, 0x0000FF, "300", "-4", "abc", "typed"},
        {"red", "99999999999", "", "256", 0x000000, 0xFF00FF, "0", "0", "0", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pressed) + " " + c.red + " " + c.green + " " + c.blue);
        ColourDialogs colours;
        colours.colorAnswers.push_back(c.answer);
        Value("red") = c.red;
        Value("green") = c.green;
        Value("blue") = c.blue;
        window.Forget();

        EXPECT_EQ(Press(c.pressed), c.newValue);

        ASSERT_EQ(colours.starts.size(), 1u);
        // Parts outside 0 to 255 are limited and text that is no number counts as 0: "300", "-4",
        // "abc" start at 0x0000FF, and "99999999999", "", "256" at 0xFF00FF. After a cancel the
        // entries keep their odd texts.
        EXPECT_EQ(colours.starts[0], c.start);
        EXPECT_EQ(colours.busy[0], 1);
        EXPECT_EQ(Value("red"), c.newRed);
        EXPECT_EQ(Value("green"), c.newGreen);
        EXPECT_EQ(Value("blue"), c.newBlue);
        // What the dialog chose is what the text's record, and so the writer, holds.
        if (c.answer) {
            const TTextProperties &text = model.TextProperties;
            EXPECT_EQ(text.red.Text() + " " + text.green.Text() + " " + text.blue.Text(),
                      std::string(c.newRed) + " " + c.newGreen + " " + c.newBlue);
        }
        EXPECT_TRUE(window.NothingAsked());
        EXPECT_EQ(ChannelIfAny()->Busy, 0);
    }
}

TEST_F(ComplexEditTest, StringDialogRebuildsTheLinesOnOk)
{
    // Two strings chosen with a count of one: the count follows the choice;
    // a text without a count shows them all and still has none.
    for (const char *count : {"1", ""}) {
        SCOPED_TRACE(std::string("strings \"") + count + "\"");
        // Entry and model record are set alike, as they would be before a press, so any later
        // difference comes from the dialog.
        Value("string") = model.TextProperties.string = "hello";
        Value("strings") = count;
        model.TextProperties.strings = ScriptNumber::FromText(count);
        window.calls.clear();
        model.TextLines = "old";
        std::vector<int> busy;
        // The runner takes the place of the modal loop: it operates the real dialog by mouse
        // clicks and hands back its result.
        SetStringSelectRunner([&](TfrmStringSelect &d) {
            busy.push_back(ChannelIfAny()->Busy);
            EXPECT_EQ(FromQString(d.Edit1->text()), "hello");
            d.show();
            // Every item is set explicitly, so a selection the dialog made beforehand cannot slip
            // into the result.
            for (int i = 0; i < d.ListBox1->count(); ++i)
                d.ListBox1->item(i)->setSelected(d.ListBox1->item(i)->text() == "World");
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            QTest::mouseClick(d.BitBtn5, Qt::LeftButton);
            return d.result();
        });

        EXPECT_EQ(Press("string"), " hello, World ");
        EXPECT_EQ(Value("strings"), *count ? "2" : "");
        EXPECT_EQ(model.TextProperties.string, " hello, World ");
        EXPECT_EQ(model.TextProperties.strings.Text(), *count ? "2" : "");
        // The old lines are replaced, not extended. They hold the texts belonging to the chosen
        // names, "Hi" for hello and "Earth" for World, each ended by CR LF.
        EXPECT_EQ(model.TextLines, "Hi\r\nEarth\r\n");
        EXPECT_EQ(window.calls, std::vector<std::string>({"compose"}));
        EXPECT_EQ(busy, std::vector<int>({1}));
        // The entry itself follows when it is left.
        EXPECT_EQ(Value("string"), "hello");
    }
}

TEST_F(ComplexEditTest, CancelledStringDialogChangesNothing)
{
    Value("string") = "hello";
    model.TextLines = "old";
    SelectedStrings = "earlier";
    SetStringSelectRunner([](TfrmStringSelect &d) {
        d.show();
        // The first click works on the dialog before the second one cancels it, so changes made
        // inside must be dropped, including those to the shared SelectedStrings.
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        QTest::mouseClick(d.BitBtn6, Qt::LeftButton);
        return d.result();
    });

    EXPECT_EQ(Press("string"), "typed");
    EXPECT_EQ(model.TextLines, "old");
    EXPECT_EQ(Value("string"), "hello");
    EXPECT_EQ(SelectedStrings, "earlier");
    EXPECT_TRUE(window.NothingAsked());
}

TEST_F(ComplexEditTest, OtherEntriesAndOtherKindsOpenNothing)
{
    struct Case {
        const char *entry;
        ObjectKind kind;
    };
    // The first three entries have no dialog even in a text editor. The last two would open one
    // there, but the kind passed along is another, although the list is still that of a text.
    const Case cases[] = {
        {"font", ObjectKind::Text}, {"alpha", ObjectKind::Text},  {"strings", ObjectKind::Text},
        {"red", ObjectKind::Panel}, {"string", ObjectKind::View},
    };
    int runs = 0;
    SetStringSelectRunner([&](TfrmStringSelect &d) {
        ++runs;
        return d.result();
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string before = Value(c.entry);
        EXPECT_EQ(Press(c.entry, c.kind), "typed");
        EXPECT_EQ(Value(c.entry), before);
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(dialogs.Count("color"), 0);
    EXPECT_TRUE(window.NothingAsked());
    EXPECT_EQ(model.TextLines, "");

    // An index off the list opens nothing either.
    std::string newValue = "typed";
    // Count() is one past the last valid index, the nearest one that is out of range.
    ComplexEditEntry({model, list, ObjectKind::Text, ShowPanel, false, ChannelIfAny(), window},
                     list.Count(), newValue);
    EXPECT_EQ(newValue, "typed");
}

} // namespace
} // namespace velkora
