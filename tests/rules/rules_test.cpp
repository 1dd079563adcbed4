/*
 * Runs the property rules on an editor model and its value list, with a fake window that records
 * what it is asked to do and a host that knows a small project. Nearly every test follows one
 * path: Start creates an object, Type commits a text to a row, and the rule's effects are read
 * from the entry, the model's record, the recorded window calls and the dialogs. Tests about panel
 * elements fill model.Elements first and then call Show, which decides where an edit is stored.
 * Engine edition and decimal separator are globals, which have to be put back after use.
 */
#include "controls/kivValueList.h"
#include "editor/propertyRules.h"
#include "editor/propertySets.h"
#include "editorOnHost.h"
#include "fakeEditorWindow.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/numberFormat.h"
#include "pluginOnHost.h"
#include "script/objectWriter.h"

#include <host.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

using FakeWindow = test::FakeEditorWindow;
using Calls = std::vector<std::string>;

// An editor's model and value list beside a host core with a small project.
class RulesTest : public test::EditorOnHost
{
  protected:
    void SetUp() override
    {
        // Becomes the title of the questions, which the rounding test compares.
        window.caption = "Vieweditor";
        // A fatal failure in the base returns only from the base function; the macro ends this one
        // too, so nothing goes on with a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(EditorOnHost::SetUp());
        // Three columns wide, which is the "3" that the bitmap cases expect once the picture has
        // been loaded.
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(dir.filePath("back.bmp"), "BMP"));
        // These are the names the tests rely on: "back" leads to the picture, "big" to the face
        // Arial, "hello" and "bye" to texts, and title, hud and camera are objects the host knows.
        Write("main.wdl", "bmap back = <back.bmp>;\r\n"
                          "font big = \"Arial\", 12;\r\n"
                          "string hello = \"Hi\";\r\n"
                          "string bye = \"Bye\";\r\n"
                          "text title { }\r\n"
                          "panel hud { }\r\n"
                          "view camera { }\r\n");
        ASSERT_NO_FATAL_FAILURE(StartPlugin("main.wdl"));
    }
    void TearDown() override
    {
        EditorOnHost::TearDown();
        // Start may have chosen another edition, and the global outlives the test.
        EngineEdition = 10;
    }

    // A new object of `kind`, on the engine of `edition`.
    void Start(ObjectKind kind, int edition = 10)
    {
        // Set before the object is created, so that it is built for this edition.
        EngineEdition = static_cast<uint8_t>(edition);
        NewObject(kind);
        // Creating the object may call the window as well; only calls caused by the edit should
        // remain.
        window.calls.clear();
    }
    // Shows Elements[element], as the element selector does.
    void Show(int element)
    {
        // ShowProperties fills the values and returns the index from which the list shows them.
        // `shown` is set along with it, so that edits go to this element and not to the object.
        list.ShowFrom(ShowProperties(model, list.Values(), element));
        shown = element;
    }
    int IndexOf(const std::string &name) const { return test::EntryIndex(list.Values(), name); }
    // Types `text` into the entry and leaves it, as the value list does.
    void Type(const std::string &name, const std::string &text)
    {
        // The order matters: the row has to be selected before its text is set, and CommitValue is
        // what runs the rule. The rule's effects are complete when it returns.
        list.SelectRow(IndexOf(name), true);
        list.SetEditorText(text);
        list.CommitValue();
    }
    std::string Value(const std::string &name) const { return list.Entry(IndexOf(name)).ValueText; }
    // The flag children whose value is "true".
    std::set<std::string> SetChildren() const
    {
        // Takes everything behind the flags row for a flag child. That holds while the object
        // itself is shown, not while an element is. The result is a set, so the order of the
        // children is not compared.
        std::set<std::string> set;
        for (int i = model.FlagsIndex + 1; i < list.Count(); ++i)
            if (list.Entry(i).ValueText == "true")
                set.insert(list.Entry(i).ValueName);
        return set;
    }
};

TEST_F(RulesTest, TypedNumbersAreClampedAndSizesRounded)
{
    struct Case {
        ObjectKind kind;
        int edition;
        const char *property;
        const char *typed;
        std::vector<bool> answers; // one per question expected
        const char *stored;
    };
    // size_x goes in steps of 4 and size_y in steps of 2: 799 becomes 800 when the question is
    // answered with yes and 796 with no, 3 becomes 4 or 2. A value that already fits, like 800,
    // raises no question, nor does one that is moved to a limit, such as 1601 to 1600.
    const Case cases[] = {
        {ObjectKind::View, 10, "size_x", "799", {true}, "800"},
        {ObjectKind::View, 10, "size_x", "799", {false}, "796"},
        {ObjectKind::View, 10, "size_x", "800", {}, "800"},
        {ObjectKind::View, 10, "size_x", "1601", {}, "1600"},
        {ObjectKind::View, 10, "size_x", "-5", {}, "0"},
        {ObjectKind::View, 10, "size_y", "3", {true}, "4"},
        {ObjectKind::View, 10, "size_y", "3", {false}, "2"},
        {ObjectKind::Text, 10, "alpha", "150", {}, "100"},
        {ObjectKind::Text, 10, "red", "-1", {}, "0"},
        {ObjectKind::Text, 10, "blue", "300", {}, "255"},
        {ObjectKind::Text, 10, "green", "255", {}, "255"},
        {ObjectKind::Panel, 4, "alpha", "150", {}, "100"},
        {ObjectKind::Panel, 4, "alpha", "-3", {}, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.typed);
        Start(c.kind, c.edition);
        dialogs.requests.clear();
        // Answers left from an earlier case are replaced, so each case starts with exactly its
        // own.
        dialogs.yesNoAnswers.assign(c.answers.begin(), c.answers.end());

        Type(c.property, c.typed);

        EXPECT_EQ(Value(c.property), c.stored);
        // Must stop the test on a mismatch, because the first request is read next.
        ASSERT_EQ(dialogs.Count("yesno"), int(c.answers.size()));
        if (!c.answers.empty()) {
            EXPECT_EQ(dialogs.requests[0].title, "Vieweditor");
            EXPECT_NE(dialogs.requests[0].text.find(std::string("value of ") + c.property +
                                                    " must be a multipe of"),
                      std::string::npos)
                << dialogs.requests[0].text;
        }
        // For a panel the limited value has to arrive in the record as well as in the list.
        if (c.kind == ObjectKind::Panel) {
            EXPECT_EQ(model.PanelProperties.alpha.Text(), c.stored);
        }
    }
}

TEST_F(RulesTest, TypedFlagsSetTheChildrenFoundInThem)
{
    struct Case {
        ObjectKind kind;
        const char *typed;
        const char *group;
        std::set<std::string> set;
    };
    // The group is rebuilt from the flags found in the text, not copied from it: "Visible,
    // NOSHADOW" comes back in lower case, and "invisible" yields "visible".
    const Case cases[] = {
        {ObjectKind::View, "Visible, NOSHADOW", "visible, noshadow", {"visible", "noshadow"}},
        // Names are found inside other words.
        {ObjectKind::Text, "invisible", "visible", {"visible"}},
        {ObjectKind::Text, "", "", {}},
        {ObjectKind::Panel, "Overlay, D3D", "overlay, d3d", {"overlay", "d3d"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Start(c.kind);
        Type("flags", c.typed);
        EXPECT_EQ(Value("flags"), c.group);
        EXPECT_EQ(SetChildren(), c.set);
        // The panel record keeps its flags twice, as text and as bits, and both have to follow the
        // edit.
        if (c.kind == ObjectKind::Panel) {
            const TPanelProperties &p = model.PanelProperties;
            EXPECT_EQ(p.flags, c.group);
            EXPECT_EQ(p.flagSet, pfOverlay | pfD3d);
        }
    }
}

TEST_F(RulesTest, AnEditedFlagRebuildsTheGroupInListOrder)
{
    struct Case {
        ObjectKind kind;
        const char *child;
        const char *value;
        const char *group;
        std::uint8_t record; // the panel record's flags afterwards
    };
    // The group follows the order of the list and not the order of editing. A new panel has
    // "visible, transparent"; switching on overlay puts it between the two, and switching off
    // visible leaves "transparent" alone.
    const Case cases[] = {
        {ObjectKind::Panel, "overlay", "true", "visible, overlay, transparent",
         pfVisible | pfOverlay | pfTransparent},
        {ObjectKind::Panel, "visible", "false", "transparent", pfTransparent},
        {ObjectKind::Text, "visible", "false", "", 0},
        {ObjectKind::View, "noshadow", "true", "visible, noshadow", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.child) + " " + c.value);
        Start(c.kind);
        Type(c.child, c.value);
        EXPECT_EQ(Value("flags"), c.group);
        if (c.kind == ObjectKind::Panel) {
            EXPECT_EQ(model.PanelProperties.flags, c.group);
            EXPECT_EQ(model.PanelProperties.flagSet, c.record);
        }
    }
}

// FlagsIndex keeps the value it had for the panel while an element is shown. Row 7 is then
// "functionoff", and an edit of a row behind it must not be taken for a flag and rebuild row 7 as
// a group.
TEST_F(RulesTest, AnElementBehindTheFlagsIndexIsNoFlagChild)
{
    Start(ObjectKind::Panel);
    // The premise of the test; if the index moved, the row checks below would no longer meet the
    // case.
    ASSERT_EQ(model.FlagsIndex, 7);
    TPanelSubElement button;
    button.name = "knob";
    button.functionon = button.functionoff = button.functionover = "NULL";
    model.Elements.push_back(button);
    Show(0);
    ASSERT_EQ(list.Entry(7).ValueName, "functionoff");

    Type("functionover", "go");

    EXPECT_EQ(model.Elements[0].functionover, "go");
    EXPECT_EQ(model.Elements[0].functionoff, "NULL");
    EXPECT_EQ(Value("functionoff"), "NULL");
    EXPECT_EQ(model.PanelProperties.flags, "visible, transparent");
}

TEST_F(RulesTest, RenamingAnElementRenamesItsSelectorItemOnly)
{
    Start(ObjectKind::Panel);
    TPanelSubElement button;
    button.name = "knob";
    // Two elements of the same name, so that a rename going by name instead of by index would hit
    // both.
    model.Elements = {button, button};
    Show(1);
    // Remembered because the typed name is one the host knows: a lookup would leave a trace here.
    const std::size_t items = Channel().Items.size();

    Type("name", "hud"); // a panel the host knows

    EXPECT_EQ(model.Elements[1].name, "hud");
    EXPECT_EQ(model.Elements[0].name, "knob");
    // Element 1 has the selector item 2, since item 0 stands for the panel itself.
    EXPECT_EQ(window.captions, (std::map<int, std::string>{{2, "hud"}}));
    EXPECT_EQ(Channel().Items.size(), items) << "the host is asked nothing";
    EXPECT_FALSE(window.selectEnabled.has_value());
    EXPECT_EQ(model.PanelProperties.name, "NoNamePanel");
}

TEST_F(RulesTest, RenamingTheObjectAsksTheHostForTheName)
{
    struct Case {
        ObjectKind kind;
        const char *typed;
        bool known;
    };
    // The host's names are compared whole and without regard to letter case: "TITLE" finds title,
    // "titl" does not. Whether the name is known decides whether selecting is enabled.
    const Case cases[] = {
        {ObjectKind::Text, "nothing", false}, {ObjectKind::Text, "TITLE", true},
        {ObjectKind::Text, "titl", false},    {ObjectKind::View, "Camera", true},
        {ObjectKind::Panel, "HUD", true},     {ObjectKind::Panel, "hud2", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Start(c.kind);
        // Start clears only the window calls, so the other records of the previous case are
        // emptied here.
        window.selectEnabled.reset();
        window.captions.clear();

        Type("name", c.typed);

        ASSERT_TRUE(window.selectEnabled.has_value());
        EXPECT_EQ(*window.selectEnabled, c.known);
        if (c.kind == ObjectKind::Panel) {
            EXPECT_EQ(window.captions,
                      (std::map<int, std::string>{{0, std::string("Panel ") + c.typed}}));
            EXPECT_EQ(window.calls.front(), "first");
            // The name is kept as typed, even where the host spells it differently.
            EXPECT_EQ(model.PanelProperties.name, c.typed);
        }
    }
}

TEST_F(RulesTest, PanelValuesAreStoredInTheRecordOrTheShownElement)
{
    using Get = std::function<std::string(const EditorModel &)>;
    // The return type is written out because a lambda would otherwise return a copy of the
    // element. at() throws if the element is missing instead of reading past the end.
    const auto element = [](const EditorModel &m) -> const TPanelSubElement & {
        return m.Elements.at(0);
    };
    const auto columns = [](const TRawBitmap &b) { return std::to_string(b.size()); };
    struct Case {
        int elementType; // -1: the panel itself
        const char *property;
        const char *typed;
        // Reads the place where the value should have arrived, so one loop can check fields,
        // accessors and bitmaps alike.
        Get get;
        const char *expected;
    };
    // "bmap" of the panel appears twice because one edit has two results, the name in the record
    // and the loaded pixels. A font is resolved in the same way: "big" must bring in the face
    // Arial. The factor of a digits element is held in ten-thousandths, so 0.5 is stored as 5000.
    const Case cases[] = {
        {-1, "pos_x", "12", [](auto &m) { return m.PanelProperties.pos_x.Text(); }, "12"},
        {-1, "on_click", "start", [](auto &m) { return m.PanelProperties.on_click; }, "start"},
        {-1, "bmap", "back", [](auto &m) { return m.PanelProperties.bmap; }, "back"},
        {-1, "bmap", "back", [&](auto &m) { return columns(m.PanelBitmap); }, "3"},
        {etButton, "x", "-7", [&](auto &m) { return std::to_string(element(m).x); }, "-7"},
        {etButton, "y", "9", [&](auto &m) { return std::to_string(element(m).y); }, "9"},
        {etButton, "bmapon", "back", [&](auto &m) { return element(m).bmapon.name; }, "back"},
        {etButton, "bmapover", "back", [&](auto &m) { return columns(element(m).bmapover.pixels); },
         "3"},
        {etButton, "functionon", "go", [&](auto &m) { return element(m).functionon; }, "go"},
        {etSlider, "len", "30", [&](auto &m) { return std::to_string(element(m).len()); }, "30"},
        {etSlider, "min", "5", [&](auto &m) { return std::to_string(element(m).min()); }, "5"},
        {etSlider, "max", "50", [&](auto &m) { return std::to_string(element(m).max()); }, "50"},
        {etSlider, "var", "volume", [&](auto &m) { return element(m).var; }, "volume"},
        {etBar, "factor", "3", [&](auto &m) { return std::to_string(element(m).factor()); }, "3"},
        {etWindow, "dx", "12", [&](auto &m) { return std::to_string(element(m).dx()); }, "12"},
        {etWindow, "dy", "14", [&](auto &m) { return std::to_string(element(m).dy()); }, "14"},
        {etWindow, "vary", "h", [&](auto &m) { return element(m).vary; }, "h"},
        {etWindow, "bmap", "back", [&](auto &m) { return columns(element(m).bmap.pixels); }, "3"},
        {etDigits, "font", "big", [&](auto &m) { return element(m).font.face; }, "Arial"},
        {etDigits, "factor", "0.5",
         [&](auto &m) { return std::to_string(element(m).fixedFactor()); }, "5000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.typed);
        Start(ObjectKind::Panel);
        // The previous case may have left an element shown, and the panel's own properties would
        // then be looked for in it.
        shown = ShowPanel;
        if (c.elementType >= 0) {
            TPanelSubElement e;
            e.elementType = static_cast<uint8_t>(c.elementType);
            // The element has to be in the model before Show builds its rows.
            model.Elements = {e};
            Show(0);
        }
        window.calls.clear();
        window.busy.clear();

        Type(c.property, c.typed);

        EXPECT_EQ(c.get(model), c.expected);
        if (c.elementType >= 0) {
            // Panel and element both have a "bmap"; an edit of the element's must not end up in
            // the panel.
            EXPECT_EQ(model.PanelProperties.bmap, "NULL") << "the panel keeps its bitmap";
        }
        EXPECT_EQ(window.calls, (Calls{"redraw", "paint"}));
        // Both recorded entries are 1, so the window is marked busy during the redraw and the
        // paint, and the channel's count has to be back at 0 after the edit.
        EXPECT_EQ(window.busy, (std::vector<int>{1, 1}));
        EXPECT_EQ(Channel().Busy, 0);
    }
}

TEST_F(RulesTest, DigitsLenIsKeptWithFourDecimals)
{
    Start(ObjectKind::Panel);
    TPanelSubElement digits;
    digits.elementType = etDigits;
    digits.font.name = "big";
    digits.var = "score";
    digits.setFixedFactor(10000);
    model.Elements = {digits};
    Show(0);

    Type("len", "2.5");

    // Four decimals are kept as a whole number: 2.5 times 10000 is 25000.
    EXPECT_EQ(model.Elements[0].fixedLen(), 25000);
    // In the written element the 2.5 stands before the font, and the factor 10000 appears as 1.
    EXPECT_NE(FormatElement(model.Elements[0]).find("0, 0, 2.5, big, 1, score"), std::string::npos)
        << FormatElement(model.Elements[0]);
    // Builds the rows again from the model, so the value read next is the stored one and not the
    // text still left from typing.
    Show(0);
    EXPECT_EQ(Value("len"), "2.5");
}

TEST_F(RulesTest, DigitsTellWhenTheyRoundToFourDecimals)
{
    struct Case {
        const char *property;
        const char *typed;
        std::int64_t fixed;
        std::vector<std::string> notes;
    };
    // Scaled by 10000, 2.55555 gives 25555.5 and is rounded to 25556, while 0.12344 gives 1234.4
    // and becomes 1234. Negative values round away from zero in the same way: -12345.6 becomes
    // -12346. A value that needs no rounding gives no note.
    const Case cases[] = {
        {"len", "2.5", 25000, {}},
        {"len", "2.55555", 25556, {"len keeps four decimal places: 2.55555 is used as 2.5556."}},
        {"factor", "0.12344", 1234, {"factor keeps four decimal places: 0.12344 is used as 0.1234."}},
        {"factor", "-1.23456", -12346,
         {"factor keeps four decimal places: -1.23456 is used as -1.2346."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.typed);
        Start(ObjectKind::Panel);
        TPanelSubElement digits;
        digits.elementType = etDigits;
        model.Elements = {digits};
        Show(0);
        window.notes.clear();

        Type(c.property, c.typed);

        const TPanelSubElement &e = model.Elements[0];
        EXPECT_EQ(std::string(c.property) == "len" ? e.fixedLen() : e.fixedFactor(), c.fixed);
        // Only the element holds the rounded number; the row still shows the typed text.
        EXPECT_EQ(Value(c.property), c.typed) << "the entry keeps what was typed";
        EXPECT_EQ(window.notes, c.notes);
    }
}

TEST_F(RulesTest, AHugeRealEndsTheEditWithAnErrorAndStoresNothing)
{
    Start(ObjectKind::Panel);
    TPanelSubElement digits;
    digits.elementType = etDigits;
    digits.setFixedLen(10000);
    model.Elements = {digits};
    Show(0);
    // Done step by step instead of through Type, so that only the commit stands inside the check
    // for the exception.
    list.SelectRow(IndexOf("len"), true);
    list.SetEditorText("1E300");

    EXPECT_THROW(list.CommitValue(), std::range_error);

    // The old length has to survive, and the busy count has to be taken back even though an
    // exception ended the edit.
    EXPECT_EQ(model.Elements[0].fixedLen(), 10000);
    EXPECT_EQ(Channel().Busy, 0);
}

TEST_F(RulesTest, ANameThatIsNoIdentifierIsRefusedAndChangesNothing)
{
    for (const ObjectKind kind : {ObjectKind::Text, ObjectKind::View, ObjectKind::Panel}) {
        // One input for each way to fail: a blank inside, a digit in front, a character with a
        // meaning in scripts, and no text at all.
        for (const char *typed : {"my panel", "9lives", "a;b", "x{", ""}) {
            SCOPED_TRACE(typed);
            Start(kind);
            const std::string before = Value("name");
            // The requests add up over the loop, so the count is compared with the one before this
            // input.
            const std::size_t requests = dialogs.requests.size();
            window.captions.clear();
            window.notes.clear();
            window.selectEnabled.reset();

            Type("name", typed);

            EXPECT_EQ(Value("name"), before);
            // Told beside the value like any refused input, naming both names.
            EXPECT_EQ(dialogs.requests.size(), requests);
            ASSERT_EQ(window.notes.size(), 1u);
            EXPECT_NE(window.notes[0].find("\"" + std::string(typed) + "\""), std::string::npos);
            EXPECT_NE(window.notes[0].find("\"" + before + "\""), std::string::npos);
            // The panel record has a name only when the object is a panel; for the other kinds it
            // has to stay empty.
            EXPECT_EQ(model.PanelProperties.name, kind == ObjectKind::Panel ? before : "");
            EXPECT_TRUE(window.captions.empty());
            EXPECT_FALSE(window.selectEnabled.has_value());
        }
    }
    // Letters beyond ASCII and underscores are names; an element's name is free.
    Start(ObjectKind::Text);
    Type("name", "_gr\xfcn2");
    EXPECT_EQ(Value("name"), "_gr\xfcn2");
    Start(ObjectKind::Panel);
    // The rule for identifiers applies to objects only: the same blank that "my panel" is refused
    // for is accepted in the name of an element.
    model.Elements = {TPanelSubElement()};
    Show(0);
    Type("name", "start button");
    EXPECT_EQ(model.Elements[0].name, "start button");
}

TEST_F(RulesTest, AnElementNameTheScriptCannotKeepIsRefusedAndChangesNothing)
{
    Start(ObjectKind::Panel);
    TPanelSubElement button;
    button.name = "knob";
    model.Elements = {button};
    Show(0);
    for (const char *typed : {"a*/b", "end,*/", "two\nlines", "cr\r", " lead", "trail "}) {
        SCOPED_TRACE(typed);
        const std::size_t requests = dialogs.requests.size();
        window.captions.clear();
        window.notes.clear();

        Type("name", typed);

        EXPECT_EQ(Value("name"), "knob");
        EXPECT_EQ(model.Elements[0].name, "knob");
        EXPECT_TRUE(window.captions.empty());
        EXPECT_EQ(dialogs.requests.size(), requests);
        ASSERT_EQ(window.notes.size(), 1u);
        EXPECT_NE(window.notes[0].find("\"" + std::string(typed) + "\""), std::string::npos);
    }
}

TEST_F(RulesTest, EditsOfAnElementThatIsGoneReachNothing)
{
    Start(ObjectKind::Panel);
    TPanelSubElement button;
    button.name = "knob";
    model.Elements = {button};
    Show(0);
    // `shown` still refers to element 0, which no longer exists. The edits must neither read past
    // the end of the list nor fall back to the panel, whose name has to stay "NoNamePanel".
    model.Elements.clear(); // deleted while the list still shows it

    Type("name", "other");
    Type("x", "5");
    Type("bmapon", "back");

    EXPECT_TRUE(window.captions.empty());
    EXPECT_EQ(model.PanelProperties.name, "NoNamePanel");
    EXPECT_FALSE(window.selectEnabled.has_value());
}

TEST_F(RulesTest, NoRuleRunsWithoutAChangeOrWhileTheWindowIsSetUp)
{
    Start(ObjectKind::View);
    // Written straight into the entry, past the rules. Typing the same text again is no change, so
    // no question comes up although 799 is not a multiple of 4.
    list.Entry(IndexOf("size_x")).ValueText = "799";
    Type("size_x", "799");
    Type("name", "NoNameView");
    EXPECT_EQ(dialogs.Count("yesno"), 0);
    EXPECT_FALSE(window.selectEnabled.has_value());

    // While this is set, a typed value is stored as it is: 3 stays 3, where the rule would
    // otherwise ask whether to round it.
    initialising = true;
    Type("size_y", "3");
    EXPECT_EQ(Value("size_y"), "3");
    EXPECT_EQ(dialogs.Count("yesno"), 0);

    initialising = false;
    Start(ObjectKind::Panel);
    // A new panel already has 0 here, so nothing changes and the window is not called.
    Type("pos_x", "0");
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(RulesTest, TextPreviewEffectsFollowThePreviewCheckBox)
{
    struct Case {
        bool preview;
        bool trueType;
        const char *property;
        const char *typed;
        Calls calls;
    };
    // With the preview on, a new position or alpha only composes the picture again, while font,
    // centering and flags need a full redraw. The colours depend on the font: with a TrueType font
    // they take effect even when the preview is off. "layer" has no effect on the preview.
    const Case cases[] = {
        {false, false, "font", "big", {}},
        {true, false, "font", "big", {"redraw"}},
        {true, false, "pos_x", "5", {"compose"}},
        {false, false, "pos_x", "5", {}},
        {true, false, "alpha", "50", {"compose"}},
        {true, false, "center_x", "true", {"redraw"}},
        {true, false, "flags", "narrow", {"redraw"}},
        {true, false, "layer", "2", {}},
        {false, true, "red", "10", {"compose"}},
        {false, false, "red", "10", {}},
        {true, true, "green", "10", {"compose"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.property) + (c.preview ? " preview" : ""));
        Start(ObjectKind::Text);
        window.preview = c.preview;
        // Replaced after Start, so that neither the new object nor an earlier case decides which
        // font kind the rule sees.
        model.TextFont = TFont{};
        model.TextFont.kind = c.trueType ? 2 : 0;

        Type(c.property, c.typed);

        EXPECT_EQ(window.calls, c.calls);
        if (std::string(c.property) == "font") {
            // Without the preview the font is not even looked up, and the record stays empty.
            EXPECT_EQ(model.TextFont.name, c.preview ? "big" : "");
            EXPECT_EQ(model.TextFont.face, c.preview ? "Arial" : "");
        }
    }
}

// A text without a count of its own shows every entry it names; a quoted
// entry is a string of its own.
TEST_F(RulesTest, TextLinesFollowTheStringsAndTheirCount)
{
    // Each line shown ends with CR LF. A comma inside quotes does not split an entry, \" inside
    // quotes stands for a quote, and an empty entry between two commas is skipped. A count limits
    // the lines from the front, so 1 leaves "Hi" and 0 leaves nothing.
    const struct {
        const char *string;
        const char *strings; // nullptr: left as a new text has it
        const char *lines;
    } cases[] = {
        {"hello, bye", nullptr, "Hi\r\nBye\r\n"},
        {"hello, bye", "1", "Hi\r\n"},
        {"hello, bye", "0", ""},
        {"\"Start, now\", bye", nullptr, "Start, now\r\nBye\r\n"},
        {"bye, \"say \\\"x\\\"\"", nullptr, "Bye\r\nsay \"x\"\r\n"},
        {"hello, , bye", nullptr, "Hi\r\nBye\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.string) + " / " + (c.strings ? c.strings : "none"));
        Start(ObjectKind::Text);
        // Here the count is set before the strings; the block after the loop does it the other way
        // round, since an edit of either has to build the lines again.
        if (c.strings)
            Type("strings", c.strings);
        Type("string", c.string);
        EXPECT_EQ(model.TextLines, c.lines);
        // Leaving the count untouched keeps it as it was.
        Type("strings", c.strings ? c.strings : "");
        EXPECT_EQ(list.GetValue("strings"), c.strings ? c.strings : "");
        EXPECT_EQ(model.TextLines, c.lines);
    }
    Start(ObjectKind::Text);
    Type("string", "hello, bye");
    Type("strings", "1");
    EXPECT_EQ(model.TextLines, "Hi\r\n");
}

} // namespace
} // namespace velkora

namespace velkora
{
namespace
{

// Where the locale writes "1,5", the script still holds "1.5": a "," there
// would split the statement. A real read from the script and left again, or
// typed with either separator, reaches the record in the script's form.
TEST_F(RulesTest, RealsReachTheScriptWithAFullStopInEveryLocale)
{
    struct Case {
        char separator;
        const char *typed;
        const char *recorded;
    };
    // With "," as the separator both "1,5" and "1.5" are accepted, and both have to be recorded as
    // "1.5".
    const Case cases[] = {
        {',', "1,5", "1.5"}, {',', "1.5", "1.5"}, {',', "2,25", "2.25"},
        {'.', "1.5", "1.5"}, {'.', "0.75", "0.75"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " " + c.typed);
        Start(ObjectKind::View);
        SetDecimalSeparatorForTesting(c.separator);
        // Gives the entry another value first, so that the input that follows is a real change and
        // the rule runs.
        Type("aspect", "3");
        Type("aspect", c.typed);
        EXPECT_EQ(model.ViewProperties.aspect.Text(), c.recorded);
        // The separator is global. The check above is an EXPECT, so a failed comparison still gets
        // here and the next case or test finds the full stop again.
        SetDecimalSeparatorForTesting('.');
    }
}

} // namespace
} // namespace velkora
