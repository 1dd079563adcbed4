/*
 * Drives the panel editor window through its own buttons, selector and value list, and checks what
 * adding and deleting elements does to the panel model and to the script text written from it. The
 * fixture builds a one-script project in a temporary folder, a host on top of it and a language
 * file, and opens the editor last. Dialog answers are queued before the click that asks for them,
 * and the tests then compare the model, the selector and the recorded requests. Selector item 0 is
 * the panel itself, so element i stands at item i + 1. The last two tests need no window and check
 * the tag lookup and the caption rule directly.
 */
#include "controls/kivValueList.h"
#include "editor/panelElements.h"
#include "windows/editorWindow.h"
#include "editorWindowDriver.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "script/objectWriter.h"

#include <host.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velkora
{
namespace
{

// Also remembers the initial text of each text input.
class RecordingDialogs : public ScriptedDialogs
{
  public:
    // Grows by one for each text input, so back() belongs to the dialog asked last.
    std::vector<std::string> initials;
    std::optional<std::string> InputText(const std::string &title, const std::string &prompt,
                                         const std::string &initial) override
    {
        initials.push_back(initial);
        return ScriptedDialogs::InputText(title, prompt, initial);
    }
};

using Values = std::vector<std::pair<const char *, const char *>>;

// Holds the project, host, dialogs and window that each test starts with; edits go in through the
// controls, and the document is read back through const access.
class PanelElementsTest : public ::testing::Test
{
  protected:
    // The order matters: the host is current and the script open before InitGlobInfos receives the
    // callback, and the language file, settings and letter case are in place before the editor
    // window is built.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.makeCurrent();
        QFile script(dir.filePath("main.wdl"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("panel hud { pos_x = 4; }\r\n");
        script.close();
        QString error;
        ASSERT_TRUE(host.workspace().openScript(dir.filePath("main.wdl"), &error))
            << error.toStdString();
        InitGlobInfos("Velkora", host::Host::callback());
        // newVSlider and delEle1 are missing: their defaults stand in.
        const std::string language = dir.filePath("english.ini").toStdString();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed on.
        std::ofstream(language)
            << "[Paneleditor]\ncaption=Panels here\nnewButton=Button name\n"
               "newDigit=Digits name\nnewWindow=Window name\nnewHBar=HBar name\n"
               "newVBar=VBar name\n"
               "newHslider=HSlider name\ndelEle2=?!\n";
        SetLanguageFilePath(language);
        // A settings file left by an earlier run would otherwise carry over into this one. It may
        // not exist, so the result is ignored.
        std::remove(Settings().Path().c_str());
        // A global that outlives a single test; the expected texts below use the lower-case
        // keywords written with this value.
        CharCase = 0;
        w = std::make_unique<TfrmEditor>();
        w->Kind = ObjectKind::Panel;
        w->show();
    }
    void TearDown() override
    {
        // The window goes first, while the global infos and the host it was built on still exist.
        w.reset();
        DoneGlobInfos();
        // Checked after every test of the fixture: none of them may raise an error dialog.
        EXPECT_EQ(dialogs.Count("error"), 0);
    }

    // Clicks the add button of `tag`, answering the name dialog with `name`.
    void Add(int tag, std::optional<std::string> name)
    {
        // Queued first because click() runs the handler, dialog included, before it returns.
        // nullopt cancels the dialog, while "" is an accepted but empty name.
        dialogs.inputAnswers.push_back(std::move(name));
        w->AddButtons().at(std::size_t(tag))->click();
    }
    void Delete(bool yes)
    {
        // The answer stays in the queue unused when the editor asks nothing, as on the panel item.
        dialogs.yesNoAnswers.push_back(yes);
        test::Control<QToolButton>(*w, "SpeedButton9").click();
    }
    std::vector<std::string> SelectorTexts() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < Selector().count(); ++i)
            out.push_back(FromQString(Selector().itemText(i)));
        return out;
    }
    std::vector<std::string> ElementNames() const
    {
        std::vector<std::string> out;
        for (const TPanelSubElement &e : State().Model.Elements)
            out.push_back(e.name);
        return out;
    }
    bool ItemHasPicture(int item, int picture) const
    {
        // Compares the rendered pixels, as QIcon has no equality of its own. Two null images
        // compare equal, so the null check keeps a missing picture from passing as a match.
        const QImage shown = Selector().itemIcon(item).pixmap(16, 16).toImage();
        const QImage expected = w->ImageList1.at(std::size_t(picture)).pixmap(16, 16).toImage();
        return !shown.isNull() && shown == expected;
    }

    const EditorState &State() const { return w->Controller().Document.State; }
    QComboBox &Selector() const { return test::Control<QComboBox>(*w, "ComboBoxEx1"); }
    TKivValueList &List() const { return test::Control<TKivValueList>(*w, "KivValueList1"); }

    int Indent(int item) const
    {
        // An item without this data also reads as 0, the indent expected of the panel item.
        return Selector().itemData(item, TfrmEditor::SelectorIndentRole).toInt();
    }

    // Members are destroyed in reverse order, so the window goes before the dialogs and the host,
    // and the folder with the script is removed last.
    QTemporaryDir dir;
    host::Host host;
    RecordingDialogs dialogs;
    std::unique_ptr<TfrmEditor> w;
};

TEST_F(PanelElementsTest, EachAddButtonAppendsItsElementAndShowsIt)
{
    // What one add button must produce: the prompt it asks with, the picture and type of the
    // element, its default values and its line in the script.
    struct Row {
        int tag;
        const char *name;
        const char *prompt;
        int picture;
        int type;
        int vertical;
        Values shown;
        const char *written;
    };
    // The rows run in tag order and the elements pile up, so row i is also element i. Picture 0
    // belongs to the panel, which makes each picture tag + 1. A bitmap that is empty rather than
    // "NULL" leaves a gap in the written line, as in "20, , 1" for the hbar.
    const Row rows[] = {
        {0,
         "ok",
         "Button name",
         1,
         etButton,
         0,
         {{"x", "0"},
          {"y", "0"},
          {"bmapon", "NULL"},
          {"bmapoff", "NULL"},
          {"bmapover", "NULL"},
          {"functionon", "NULL"},
          {"functionoff", "NULL"},
          {"functionover", "NULL"}},
         "button = 0, 0, NULL, NULL, NULL, NULL, NULL, NULL/*,ok,*/;"},
        {1,
         "score",
         "Digits name",
         2,
         etDigits,
         0,
         {{"len", "1"}, {"font", "NULL"}, {"factor", "1"}, {"var", "NULL"}},
         "digits = 0, 0, 1, NULL, 1, NULL/*,score,*/;"},
        {2,
         "map",
         "Window name",
         3,
         etWindow,
         0,
         {{"dx", "20"}, {"dy", "20"}, {"bmap", "NULL"}, {"varx", "NULL"}, {"vary", "NULL"}},
         "window = 0, 0, 20, 20, NULL, NULL, NULL/*,map,*/;"},
        {3,
         "health",
         "HBar name",
         4,
         etBar,
         0,
         {{"len", "20"}, {"bmap", ""}, {"factor", "1"}, {"var", "NULL"}},
         "hbar = 0, 0, 20, , 1, NULL/*,health,*/;"},
        {4,
         "fuel",
         "VBar name",
         5,
         etBar,
         1,
         {{"len", "20"}, {"bmap", ""}, {"factor", "1"}, {"var", "NULL"}},
         "vbar = 0, 0, 20, , 1, NULL/*,fuel,*/;"},
        {5,
         "volume",
         "HSlider name",
         6,
         etSlider,
         0,
         {{"len", "20"}, {"bmap", ""}, {"min", "0"}, {"max", "100"}, {"var", "NULL"}},
         "hslider = 0, 0, 20, , 0, 100, NULL/*,volume,*/;"},
        {6,
         "pitch",
         "Name of the new element",
         7,
         etSlider,
         1,
         {{"len", "20"}, {"bmap", ""}, {"min", "0"}, {"max", "100"}, {"var", "NULL"}},
         "vslider = 0, 0, 20, , 0, 100, NULL/*,pitch,*/;"},
    };
    const std::string caption = FromQString(w->windowTitle());
    ASSERT_EQ(caption, "Panels here");

    int count = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Add(row.tag, row.name);
        ++count;

        // Fatal on a mismatch, because back() on an empty list would be undefined.
        ASSERT_EQ(int(State().Model.Elements.size()), count);
        const TPanelSubElement &e = State().Model.Elements.back();
        EXPECT_EQ(e.name, row.name);
        EXPECT_EQ(e.elementType, row.type);
        EXPECT_EQ(e.vertical, row.vertical);
        EXPECT_TRUE(e.bmap.pixels.empty() && e.font.pixels.empty() && e.bmapon.pixels.empty());

        const ScriptedDialogs::Request &asked = dialogs.requests.back();
        EXPECT_EQ(asked.kind, "input");
        EXPECT_EQ(asked.title, caption);
        EXPECT_EQ(asked.text, row.prompt);
        EXPECT_EQ(dialogs.initials.back(), "Neues Element");

        ASSERT_EQ(Selector().count(), count + 1);
        // The keyword is what stands before the first space: "hbar = 0, 0, ..." gives "hbar", and
        // so the caption "health (hbar at 0, 0)".
        const std::string word =
            std::string(row.written).substr(0, std::string(row.written).find(' '));
        EXPECT_EQ(FromQString(Selector().itemText(count)),
                  std::string(row.name) + " (" + word + " at 0, 0)");
        EXPECT_TRUE(ItemHasPicture(count, row.picture));
        EXPECT_EQ(Indent(count), 1);
        EXPECT_EQ(Selector().currentIndex(), count);
        // ShownElement counts elements only, so it is one less than the selector index.
        EXPECT_EQ(State().ShownElement, count - 1);

        EXPECT_EQ(State().Values.GetValue("name"), row.name);
        for (const auto &[name, value] : row.shown)
            EXPECT_EQ(State().Values.GetValue(name), value) << name;
        EXPECT_EQ(FormatElement(e), row.written);
    }
    EXPECT_TRUE(ItemHasPicture(0, 0));
    EXPECT_EQ(Indent(0), 0);

    // The whole panel lists its elements in the order they were added, each on a line of its own
    // with two spaces of indent and CR LF between lines.
    std::string expected = "panel NoNamePanel {\r\n  flags = visible, transparent;";
    for (const Row &row : rows)
        expected += std::string("\r\n  ") + row.written;
    expected += "\r\n}";
    test::PickElement(*w, 0);
    EXPECT_EQ(FormatObject(State().Model, ObjectKind::Panel), expected);
}

TEST_F(PanelElementsTest, CancelAddsNothingButSelectsTheLastItem)
{
    Add(0, std::nullopt);
    EXPECT_TRUE(State().Model.Elements.empty());
    EXPECT_EQ(SelectorTexts(), std::vector<std::string>{"Panel NoNamePanel"});
    EXPECT_EQ(Selector().currentIndex(), 0);
    EXPECT_EQ(State().ShownElement, ShowPanel);
    EXPECT_EQ(State().Values.GetValue(0), "NoNamePanel");

    Add(5, "");
    ASSERT_EQ(State().Model.Elements.size(), 1u) << "an empty name still adds";
    // Without a name the caption is just the type and place, with no parentheses.
    EXPECT_EQ(SelectorTexts(), (std::vector<std::string>{"Panel NoNamePanel", "hslider at 0, 0"}));

    test::PickElement(*w, 0);
    EXPECT_EQ(State().ShownElement, ShowPanel);
    // The panel is shown when this add is cancelled, yet the selection still moves to the last
    // item, the slider.
    Add(2, std::nullopt);
    EXPECT_EQ(State().Model.Elements.size(), 1u);
    EXPECT_EQ(Selector().currentIndex(), 1);
    EXPECT_EQ(State().ShownElement, 0);
    // "max" is one of the slider's entries, so the value list has followed the selector.
    EXPECT_EQ(State().Values.GetValue("max"), "100");
}

TEST_F(PanelElementsTest, ANameTheScriptCannotKeepAddsNothingAndIsTold)
{
    for (const char *name : {"a*/b", "two\r\nlines", " padded"}) {
        SCOPED_TRACE(name);
        // Requests pile up over the loop, so each pass counts from where it started.
        const int messages = dialogs.Count("message");
        Add(0, name);
        EXPECT_TRUE(State().Model.Elements.empty());
        EXPECT_EQ(SelectorTexts(), std::vector<std::string>{"Panel NoNamePanel"});
        ASSERT_EQ(dialogs.Count("message"), messages + 1);
        EXPECT_NE(dialogs.requests.back().text.find(name), std::string::npos);
    }
    Add(0, "a*b/c");
    EXPECT_EQ(ElementNames(), std::vector<std::string>{"a*b/c"});
}

TEST_F(PanelElementsTest, APendingEditReachesTheElementShownBeforeTheAdd)
{
    Add(0, "first");
    // The value is typed but not yet taken when the next add moves the selection; it has to land
    // in element 0 and not in the new one.
    test::TypeOnly(List(), "x", "5");
    Add(1, "second");
    EXPECT_EQ(State().Model.Elements[0].x, 5);
    EXPECT_EQ(State().Model.Elements[1].x, 0);
    EXPECT_EQ(State().ShownElement, 1);
}

TEST_F(PanelElementsTest, DeleteAsksAndRemovesOnlyOnYes)
{
    Add(0, "a");
    Add(1, "b");
    Add(2, "c");
    Add(3, "d");
    const int asked = int(dialogs.requests.size());

    // Item 2 is element 1, "b", as the panel takes item 0.
    test::PickElement(*w, 2);
    Delete(false);
    ASSERT_EQ(int(dialogs.requests.size()), asked + 1);
    EXPECT_EQ(dialogs.requests.back().kind, "yesno");
    EXPECT_EQ(dialogs.requests.back().title, "Panels here");
    // The first part is the built-in default, since the language file lacks delEle1; the "?!"
    // comes from its delEle2.
    EXPECT_EQ(dialogs.requests.back().text, "Delete the element b?!");
    EXPECT_EQ(ElementNames(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SelectorTexts().size(), 5u);
    EXPECT_EQ(State().ShownElement, 1);

    test::TypeOnly(List(), "x", "9"); // typed for b, pending while b is deleted
    Delete(true);
    EXPECT_EQ(ElementNames(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(SelectorTexts(),
              (std::vector<std::string>{"Panel NoNamePanel", "a (button at 0, 0)",
                                        "c (window at 0, 0)", "d (hbar at 0, 0)"}));
    // The pictures must move up with their items: c keeps the window picture 3 although it now
    // stands at item 2.
    EXPECT_TRUE(ItemHasPicture(1, 1));
    EXPECT_TRUE(ItemHasPicture(2, 3));
    EXPECT_TRUE(ItemHasPicture(3, 4));
    EXPECT_EQ(State().Model.Elements[1].elementType, etWindow);
    // The pending 9 must vanish with b; written by index after the removal, it would end up in c,
    // which took b's place.
    for (const TPanelSubElement &e : State().Model.Elements)
        EXPECT_EQ(e.x, 0) << e.name;

    // After the delete the panel is shown: edits reach the panel, not c.
    EXPECT_EQ(State().ShownElement, ShowPanel);
    EXPECT_EQ(Selector().currentIndex(), 0);
    EXPECT_EQ(State().Values.GetValue(0), "NoNamePanel");
    test::Type(List(), "pos_x", "7");
    EXPECT_EQ(State().Model.PanelProperties.pos_x.Text(), "7");
    EXPECT_EQ(State().Model.Elements[1].x, 0);

    // Item 3 is now d, which stood at item 4 before b went.
    test::PickElement(*w, 3);
    EXPECT_EQ(State().Values.GetValue("name"), "d");
    Delete(true);
    EXPECT_EQ(ElementNames(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(SelectorTexts().size(), 3u);
}

// The panel item stands for no element, so the delete button neither asks nor removes anything,
// even with a yes waiting.
TEST_F(PanelElementsTest, DeleteOnThePanelItemAsksNothing)
{
    Add(0, "a");
    test::PickElement(*w, 0);
    const std::size_t asked = dialogs.requests.size();
    Delete(true);
    EXPECT_EQ(dialogs.requests.size(), asked);
    EXPECT_EQ(ElementNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(SelectorTexts().size(), 2u);
    EXPECT_EQ(State().ShownElement, ShowPanel);
}

// Valid tags run from 0 to count - 1; one step outside at either end gives nullptr instead of a
// row.
TEST(AddButtonRows, ATagOfNoButtonHasNoRow)
{
    const int count = int(ElementTypes().size());
    EXPECT_EQ(ElementTypeOfTag(-1), nullptr);
    EXPECT_EQ(ElementTypeOfTag(count), nullptr);
    ASSERT_NE(ElementTypeOfTag(count - 1), nullptr);
}

TEST(ElementCaptionTest, NamesTheTypeAndThePlaceOrTheFirstBitmapWhereThePlaceIsShared)
{
    // The bitmap goes into the field the caption looks at: bmapon for a button, bmap for the other
    // types.
    const auto make = [](std::uint8_t type, std::uint8_t vertical, std::string name, int x, int y,
                         std::string bitmap) {
        TPanelSubElement e;
        e.elementType = type;
        e.vertical = vertical;
        e.name = std::move(name);
        e.x = x;
        e.y = y;
        (type == etButton ? e.bmapon : e.bmap).name = std::move(bitmap);
        return e;
    };
    // A name that only repeats the type word, such as "BUTTON", counts as no name. The first two
    // buttons share 10, 20, so the first is told apart by on_bmp, while the second has only "NULL"
    // and falls back to its place. The vslider and the digits at the same place do not count as
    // sharing it, being of other types.
    const std::vector<TPanelSubElement> elements = {
        make(etButton, 0, "BUTTON", 10, 20, "on_bmp"),
        make(etButton, 0, "", 10, 20, "NULL"),
        make(etButton, 0, "quit", 40, 20, "quit_bmp"),
        make(etSlider, 1, "VSLIDER", 10, 20, "knob"),
        make(etBar, 0, "HBAR", 5, 6, ""),
        make(etDigits, 0, "score", 10, 20, ""),
        make(etWindow, 0, "map", -3, 7, "map_bmp"),
    };
    const char *expected[] = {
        "button on_bmp",    // shares its place with the next button
        "button at 10, 20", // shares it too, but has no bitmap to tell
        "quit (button at 40, 20)",
        "vslider at 10, 20", // no other vslider stands there
        "hbar at 5, 6",
        "score (digits at 10, 20)",
        "map (window at -3, 7)",
    };
    // Fatal, because the loop indexes both lists by the same i and would read past the shorter
    // one.
    ASSERT_EQ(std::size(expected), elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(ElementCaption(elements, i), expected[i]) << i;
}

} // namespace
} // namespace velkora
