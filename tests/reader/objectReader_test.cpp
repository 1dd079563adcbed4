/*
 * Puts small script definitions into an included file, has the host take them in, and checks what
 * ReadObject makes of them in three places: the model, the value list and the window. A case first
 * calls Start for an object kind, then Definitions with script text, then Pick with a name, and
 * compares afterwards. Model, list, window, host and the recorded dialogs belong to the fixture
 * and are shared by these helpers, so a case that reads several objects has to reset what it
 * counts. Some cases go the other way round first: they build a model, write it with FormatObject
 * and read that text back. Two go further than reading and draw or write what was read.
 */
#include "editor/objectIO.h"
#include "editorOnHost.h"
#include "fakeEditorWindow.h"

#include "controls/kivValueList.h"
#include "editor/propertyRules.h"
#include "editor/previewValues.h"
#include "editor/propertySets.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/numberFormat.h"
#include "platform/textCase.h"
#include "pluginOnHost.h"
#include "preview/softwarePreview.h"
#include "script/resourceLookup.h"
#include "script/objectWriter.h"

#include <editorcontrol.h>
#include <host.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

using FakeWindow = test::FakeEditorWindow;

// An editor's model and value list beside a host core: main.wdl (active)
// includes defs.wdl, which the cases rewrite and which is read from disk.
class ReaderTest : public test::EditorOnHost
{
  protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, as the files below go into its directory. The
        // macro leaves this function if a fatal failure happened inside the call, which a plain
        // call would not do.
        ASSERT_NO_FATAL_FAILURE(EditorOnHost::SetUp());
        for (const char *name : {"on.bmp", "off.bmp", "over.bmp"}) {
            // The pictures are 2 wide and 3 high. Cases take pixels.size() == 2 as the sign that a
            // picture was really loaded, not merely named.
            QImage picture(2, 3, QImage::Format_RGB32);
            picture.fill(Qt::white);
            ASSERT_TRUE(picture.save(dir.filePath(name), "BMP"));
        }
        Write("main.wdl", "include <defs.wdl>;\r\n"
                          "bmap on_map = <on.bmp>;\r\n"
                          "bmap off_map = <off.bmp>;\r\n"
                          "bmap over_map = <over.bmp>;\r\n"
                          "font dfont = \"Arial\", 12;\r\n"
                          "string hello = \"Hi\";\r\n");
        // main.wdl includes this file, so it has to exist, even if empty, before the plugin starts
        // on main.wdl.
        Write("defs.wdl", "");
        ASSERT_NO_FATAL_FAILURE(StartPlugin("main.wdl"));
    }

    void Definitions(const std::string &text)
    {
        // The file is replaced as a whole, so definitions from an earlier call are gone. The
        // refresh must follow the write, or the host would still go by the former text.
        Write("defs.wdl", text);
        host.workspace().refresh();
    }

    // A new object of `kind`, from a fresh model and window.
    void Start(ObjectKind kind)
    {
        // Model and window are replaced so that elements, items and calls left by a former read
        // cannot satisfy the checks of the next one.
        model = EditorModel();
        window = FakeWindow();
        NewObject(kind);
    }
    void Pick(const std::string &entry)
    {
        // The kind comes from the fixture's kind_, not from the entry, so Start has to run with
        // the wanted kind before this.
        ReadObject(Channel(), model, list.Values(), kind_, entry, window);
    }
    std::string Value(const std::string &name) const { return list.GetValue(name); }
    std::vector<std::string> Values() const
    {
        // A copy of the value texts in list order, taken so that a case can compare the whole list
        // before and after a read.
        std::vector<std::string> values;
        for (int i = 0; i < list.Count(); ++i)
            values.push_back(list.Entry(i).ValueText);
        return values;
    }
};

TEST_F(ReaderTest, PropertyLinesAreReadAsTheWriterAndOlderScriptsWriteThem)
{
    struct Case {
        const char *what;
        ObjectKind kind;
        const char *definition;
        const char *pick;
        // Holds just the entries worth checking in that case; others in the list are not looked
        // at.
        std::map<std::string, std::string> values; // entries after reading
    };
    // The rows pin down where a statement ends and what counts as one. "layer = 3" without a
    // semicolon is dropped, so layer stays at its default "0". Braces and semicolons inside quotes
    // belong to the string: after "a}b" the read goes on and still finds pos_y = 9. In "text one {
    // pos_x = 4; }" the brace on the header line ends the object, so the pos_y = 6 below it is not
    // taken. A commented-out line and an unknown name change nothing.
    const Case cases[] = {
        {"capital panel header",
         ObjectKind::Panel,
         "PANEL CAPS\r\n{\r\n  POS_X = 5;\r\n}\r\n",
         "CAPS",
         {{"name", "CAPS"}, {"pos_x", "5"}}},
        {"no space before the brace",
         ObjectKind::Panel,
         "panel low{\r\npos_x=7;\r\n}\r\n",
         "low",
         {{"name", "low"}, {"pos_x", "7"}}},
        {"layer=3 ;",
         ObjectKind::Panel,
         "panel l1 {\r\n  layer=3 ;\r\n}\r\n",
         "l1",
         {{"layer", "3"}}},
        {"layer 3;",
         ObjectKind::Panel,
         "panel l2 {\r\n\tlayer 3;\r\n}\r\n",
         "l2",
         {{"layer", "3"}}},
        {"no semicolon",
         ObjectKind::Panel,
         "panel l3 {\r\n  layer = 3\r\n}\r\n",
         "l3",
         {{"layer", "0"}}},
        {"two on a line",
         ObjectKind::Text,
         "text two {\r\n  pos_x = 1; pos_y = 2;\r\n}\r\n",
         "two",
         {{"pos_x", "1"}, {"pos_y", "2"}}},
        {"brace in a string",
         ObjectKind::Text,
         "text t1 {\r\n  pos_x = 4;\r\n  string = \"a}b\";\r\n  pos_y = 9;\r\n}\r\n",
         "t1",
         {{"pos_x", "4"}, {"string", "\"a}b\""}, {"pos_y", "9"}}},
        {"semicolon in a string",
         ObjectKind::Text,
         "text t2 {\r\n  string = \"a;b\";\r\n}\r\n",
         "t2",
         {{"string", "\"a;b\""}}},
        {"definition on its header line",
         ObjectKind::Text,
         "text one { pos_x = 4; }\r\n  pos_y = 6;\r\n}\r\n",
         "one",
         {{"name", "one"}, {"pos_x", "4"}, {"pos_y", "0"}}},
        {"brace before a name",
         ObjectKind::View,
         "view cam\r\n{layer = 2;\r\n}\r\n",
         "cam",
         {{"name", "cam"}, {"layer", "2"}}},
        {"unknown names",
         ObjectKind::View,
         "view cam2 {\r\n  // pos_x = 3;\r\n  nope = 1;\r\n}\r\n",
         "cam2",
         {{"pos_x", "0"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.kind);
        Definitions(c.definition);
        // Cleared after the definitions are in place, so the count at the end of the loop covers
        // the read of this row and not the rows before it.
        dialogs.requests.clear();

        Pick(c.pick);

        for (const auto &[name, value] : c.values)
            EXPECT_EQ(Value(name), value) << name;
        EXPECT_TRUE(window.selectEnabled);
        // For panels the read fills both the model's record and the list. Comparing one with the
        // other shows that they agree also where the row names no expected value.
        if (c.kind == ObjectKind::Panel) {
            EXPECT_EQ(model.PanelProperties.layer.Text(), Value("layer"));
            EXPECT_EQ(model.PanelProperties.pos_x.Text(), Value("pos_x"));
            // None of the panel rows defines an element, so the panel's own entry must be the sole
            // item.
            EXPECT_EQ(window.items, std::vector<std::string>{"Panel " + Value("name")});
        }
        // A panel without a bitmap ("NULL") is not reported as missing.
        EXPECT_EQ(dialogs.requests.size(), 0u);
    }
}

TEST_F(ReaderTest, ElementLinesGiveTheirFieldsAndNames)
{
    Start(ObjectKind::Panel);
    Definitions("panel hud {\r\n"
                "  flags = VISIBLE, overlay;\r\n"
                "  BUTTON = 1, 2, on_map, off_map, over_map, f_on, f_off, f_over/*,start,*/;\r\n"
                "  button = 3, 4, on_map, off_map, over_map, a, b, c;\r\n"
                "  digits = 5, 6, 3, dfont, 0.5, score;\r\n"
                "  vslider = 7, 8, 90, on_map, -2, 10, volume /*,vol,*/;\r\n"
                "  hbar = 9, 10, 120, , 3, health;\r\n"
                "  window = 11, 12, 30, 40, off_map, wx, wy, extra;\r\n"
                "}\r\n");

    Pick("hud");

    ASSERT_EQ(model.Elements.size(), 6u);
    const TPanelSubElement &named = model.Elements[0];
    EXPECT_EQ(named.elementType, etButton);
    EXPECT_EQ(named.x, 1);
    EXPECT_EQ(named.y, 2);
    EXPECT_EQ(named.bmapon.name, "on_map");
    // The size is that of the 2 x 3 picture: the name was resolved and the file read, not just the
    // text copied.
    EXPECT_EQ(named.bmapon.pixels.size(), 2u);
    EXPECT_EQ(named.bmapoff.name, "off_map");
    EXPECT_EQ(named.bmapover.name, "over_map");
    EXPECT_EQ(named.functionon, "f_on");
    EXPECT_EQ(named.functionoff, "f_off");
    EXPECT_EQ(named.functionover, "f_over");
    EXPECT_EQ(named.name, "start");
    EXPECT_EQ(model.Elements[1].functionover, "c");
    // Without a name in the statement the element is called after its type, in capitals.
    EXPECT_EQ(model.Elements[1].name, "BUTTON");

    const TPanelSubElement &digits = model.Elements[2];
    EXPECT_EQ(digits.elementType, etDigits);
    // Length and factor of digits are fixed-point numbers in units of 1/10000: 3 becomes 30000 and
    // 0.5 becomes 5000.
    EXPECT_EQ(digits.fixedLen(), 30000);
    EXPECT_EQ(digits.fixedFactor(), 5000);
    EXPECT_EQ(digits.font.name, "dfont");
    EXPECT_EQ(digits.font.face, "Arial");
    EXPECT_EQ(digits.var, "score");
    EXPECT_EQ(digits.name, "DIGITS");

    const TPanelSubElement &slider = model.Elements[3];
    EXPECT_EQ(slider.elementType, etSlider);
    // The first letter of vslider or hbar decides the direction: 1 for the vertical slider here, 0
    // for the horizontal bar below.
    EXPECT_EQ(slider.vertical, 1);
    EXPECT_EQ(slider.len(), 90);
    EXPECT_EQ(slider.min(), -2);
    EXPECT_EQ(slider.max(), 10);
    EXPECT_EQ(slider.var, "volume");
    EXPECT_EQ(slider.name, "vol");

    const TPanelSubElement &bar = model.Elements[4];
    EXPECT_EQ(bar.elementType, etBar);
    EXPECT_EQ(bar.vertical, 0);
    EXPECT_EQ(bar.len(), 120);
    EXPECT_EQ(bar.factor(), 3);
    // An argument left empty gives an empty name and still keeps its place, so the 3 after it is
    // read as the factor and health as the variable.
    EXPECT_EQ(bar.bmap.name, "");
    EXPECT_EQ(bar.var, "health");

    const TPanelSubElement &win = model.Elements[5];
    EXPECT_EQ(win.elementType, etWindow);
    EXPECT_EQ(win.dx(), 30);
    EXPECT_EQ(win.dy(), 40);
    EXPECT_EQ(win.bmap.name, "off_map");
    EXPECT_EQ(win.varx, "wx");
    EXPECT_EQ(win.vary, "wy");
    EXPECT_EQ(win.name, "extra");

    // The panel comes first and the elements follow in script order, so an element's item index is
    // its index in the model plus one.
    EXPECT_EQ(window.items, (std::vector<std::string>{"Panel hud", "start", "BUTTON", "DIGITS",
                                                      "vol", "HBAR", "extra"}));
    // One image number for each item above, in the same order: the two buttons share 1, the
    // vertical slider has 7 and the horizontal bar 4.
    EXPECT_EQ(window.images, (std::vector<int>{0, 1, 1, 2, 7, 4, 3}));
    EXPECT_EQ(model.PanelProperties.flags, "VISIBLE, overlay");
    // The flags text keeps the spelling of the script, while the flag set is matched without
    // regard to case: "VISIBLE" still sets pfVisible.
    EXPECT_EQ(model.PanelProperties.flagSet, pfVisible | pfOverlay);
    // Guards the two checks below, as end() - 2 is not valid on a shorter list. The panel has to
    // be shown first, with redraw and paint as the last two calls, once the elements are there.
    ASSERT_GE(window.calls.size(), 3u);
    EXPECT_EQ(window.calls.front(), "panel shown");
    EXPECT_EQ(std::vector<std::string>(window.calls.end() - 2, window.calls.end()),
              (std::vector<std::string>{"redraw", "paint"}));
    EXPECT_EQ(dialogs.Count("message"), 0); // the panel's own bitmap is NULL: none
}

// Older scripts name the panel's bitmap PAN_MAP and give a button six
// arguments (no "over" state): each is read by its arguments, so the
// functions are never looked up as bitmaps.
TEST_F(ReaderTest, OlderStatementFormsAreReadByTheirArguments)
{
    // The last pair has both statements in one panel, and the later one wins: bmap = on_map is
    // replaced by PAN_MAP over_map.
    const struct {
        const char *statement;
        const char *bmap;
    } maps[] = {{"PAN_MAP on_map;", "on_map"},
                {"pan_map = off_map;", "off_map"},
                {"bmap = on_map;\r\n  PAN_MAP over_map;", "over_map"}};
    for (const auto &m : maps) {
        SCOPED_TRACE(m.statement);
        Start(ObjectKind::Panel);
        Definitions(std::string("panel old {\r\n  ") + m.statement + "\r\n}\r\n");
        Pick("old");
        EXPECT_EQ(model.PanelProperties.bmap, m.bmap);
        EXPECT_EQ(Value("bmap"), m.bmap);
        EXPECT_EQ(model.PanelBitmap.size(), 2u);
    }

    Start(ObjectKind::Panel);
    Definitions("panel old {\r\n"
                "  BUTTON 1, 2, on_map, off_map, go_on, go_off;\r\n"
                "  button = 3, 4, on_map, off_map, go_on, go_off/*,quit,*/;\r\n"
                "  button = 5, 6, on_map, off_map, over_map, a, b;\r\n"
                "}\r\n");
    Pick("old");
    ASSERT_EQ(model.Elements.size(), 3u);
    // The two six-argument buttons differ in their "=" and in the commented name, and must
    // otherwise give the same fields. Their x values are 1 and 3, hence 2 * i + 1.
    for (std::size_t i : {0u, 1u}) {
        const TPanelSubElement &b = model.Elements[i];
        EXPECT_EQ(b.x, int(2 * i + 1));
        EXPECT_EQ(b.bmapon.name, "on_map");
        EXPECT_EQ(b.bmapon.pixels.size(), 2u);
        EXPECT_EQ(b.bmapoff.name, "off_map");
        EXPECT_EQ(b.bmapoff.pixels.size(), 2u);
        // The older form has no "over" state, so its bitmap and its function both read as "NULL".
        EXPECT_EQ(b.bmapover.name, "NULL");
        EXPECT_EQ(b.functionon, "go_on");
        EXPECT_EQ(b.functionoff, "go_off");
        EXPECT_EQ(b.functionover, "NULL");
    }
    EXPECT_EQ(model.Elements[0].name, "BUTTON");
    EXPECT_EQ(model.Elements[1].name, "quit");
    // Seven arguments are the ordinary form with its last one missing.
    EXPECT_EQ(model.Elements[2].bmapover.name, "over_map");
    // In 5, 6, on_map, off_map, over_map, a, b the sixth argument is the "on" function and the
    // seventh the "off" function.
    EXPECT_EQ(model.Elements[2].functionoff, "b");
    EXPECT_EQ(dialogs.Count("message"), 0);
}

// What real scripts write is drawn: a text without strings shows the
// literal and the STRING it names, a panel its PAN_MAP and the bitmaps of
// its six-argument button.
TEST_F(ReaderTest, OlderFormsAndTextsWithoutACountAreDrawn)
{
    // A font picture of 32 by 4 cells, each 4 x 4 pixels. As it is filled with white throughout,
    // each character is drawn as a full square and the text's outline can be worked out exactly.
    QImage cells(32 * 4, 4 * 4, QImage::Format_RGB32);
    cells.fill(Qt::white);
    ASSERT_TRUE(cells.save(dir.filePath("cells.bmp"), "BMP"));
    // Red stands out against both the white panel picture and the blue background used below, so
    // the three areas can be told apart.
    QImage red(1, 1, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(dir.filePath("red.bmp"), "BMP"));
    Definitions("string s_two = \"Bye\";\r\n"
                "font cells = <cells.bmp>, 4, 4;\r\n"
                "bmap red_map = <red.bmp>;\r\n"
                "text t {\r\n  font = cells;\r\n  string = \"Start\", s_two;\r\n"
                "  flags = visible;\r\n}\r\n"
                "panel p {\r\n  PAN_MAP on_map;\r\n  BUTTON 1, 1, red_map, red_map, go, stop;\r\n"
                "  flags = visible;\r\n}\r\n");

    Start(ObjectKind::Text);
    Pick("t");
    // The literal is taken as it stands, and s_two is replaced by the text of the STRING it names.
    EXPECT_EQ(model.TextLines, "Start\r\nBye\r\n");
    LoadFont(Channel(), "cells", model.TextFont);
    SoftwarePreview text;
    // Room for eight cells across and three lines down, more than the text needs, so that the area
    // around it is checked to be empty as well.
    text.SizeForText({32, 12}, "0", qRgb(0, 0, 0));
    text.RenderText(model, TextPreviewValuesOf(model.TextProperties));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 32; ++x) {
            // "Start" has five letters and covers 20 pixels in rows 0 to 3; "Bye" has three and
            // covers 12 pixels in rows 4 to 7.
            const bool glyph = (y < 4 && x < 5 * 4) || (y >= 4 && y < 8 && x < 3 * 4);
            // The top byte of a pixel is its alpha: 255 inside a character cell and 0 elsewhere.
            EXPECT_EQ(text.ObjectImage.Pixel(x, y) >> 24, glyph ? 255u : 0u) << x << "," << y;
        }

    // The panel as read against the same panel put together by hand.
    Start(ObjectKind::Panel);
    Pick("p");
    EditorModel byHand;
    byHand.Kind = ObjectKind::Panel;
    // The properties are copied from the panel that was read, so the comparison is about its
    // bitmap and its button, not about the property values.
    byHand.PanelProperties = model.PanelProperties;
    byHand.PanelBitmap = TRawBitmap::Filled(2, 3, 0xFFFFFFFFu);
    TPanelSubElement button;
    button.x = 1;
    button.y = 1;
    // Raw pixels have alpha in the top byte and red in the lowest, so 0xFF0000FF is the opaque red
    // saved in red.bmp.
    button.bmapon.pixels = TRawBitmap::Filled(1, 1, 0xFF0000FFu);
    button.bmapoff.pixels = button.bmapon.pixels;
    byHand.Elements.push_back(button);
    // Each call draws with a new preview, so neither picture can contain anything left over from
    // the other.
    const auto draw = [](const EditorModel &m) {
        SoftwarePreview panel;
        panel.SizeForPanel({4, 4}, qRgb(0, 0, 255));
        panel.RenderPanel(m);
        panel.ComposePanel(m, "true", qRgb(0, 0, 255), qRgb(0, 0, 0));
        return panel.PreviewBitmap;
    };
    const QImage read = draw(model);
    EXPECT_EQ(read, draw(byHand));
    // Two equally blank pictures would also pass the comparison above. The button at (1, 1) must
    // therefore differ from the panel at (0, 0), and the panel from the background at (3, 3),
    // which lies outside the 2 x 3 picture.
    EXPECT_NE(read.pixel(1, 1), read.pixel(0, 0));
    EXPECT_NE(read.pixel(0, 0), read.pixel(3, 3));
    EXPECT_EQ(dialogs.Count("message"), 0);
}

TEST_F(ReaderTest, FixedPointFieldsAreReadWithAFullStop)
{
    struct Case {
        char separator;
        const char *len;
        const char *factor;
        std::int64_t fixedLen;
        std::int64_t fixedFactor;
    };
    // Values are scaled by 10000 and rounded: 0.00005 gives 0.5 and becomes 0, 0.00025 gives 2.5
    // and becomes 2, 0.00035 gives 3.5 and becomes 4. Text that is no number, such as "x", gives
    // 0.
    const Case cases[] = {
        {'.', "3", "0.5", 30000, 5000},
        {'.', "0.00005", "0.00025", 0, 2}, // ties go to the even neighbour
        {'.', "0.00035", "-1", 4, -10000},
        {',', "3", "0.5", 30000, 5000}, // script text has "." whatever the locale
        {',', "2", "x", 20000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " " + c.len + " " + c.factor);
        // Set before the read, so a reader that followed the locale would stumble over the "." in
        // the rows with a comma.
        SetDecimalSeparatorForTesting(c.separator);
        Start(ObjectKind::Panel);
        Definitions(std::string("panel d {\r\n  digits = 1, 2, ") + c.len + ", dfont, " + c.factor +
                    ", score;\r\n}\r\n");

        Pick("d");

        ASSERT_EQ(model.Elements.size(), 1u);
        EXPECT_EQ(model.Elements[0].fixedLen(), c.fixedLen);
        EXPECT_EQ(model.Elements[0].fixedFactor(), c.fixedFactor);
    }
}

TEST_F(ReaderTest, DigitsWrittenUnderACommaLocaleReadBackTheSame)
{
    SetDecimalSeparatorForTesting(',');
    Start(ObjectKind::Panel);
    model.PanelProperties.name = "d";
    TPanelSubElement digits;
    digits.elementType = etDigits;
    digits.setFixedLen(30000);
    digits.setFixedFactor(5000);
    digits.var = "score";
    digits.name = "points";
    model.Elements = {digits};
    list.ShowFrom(ShowProperties(model, list.Values(), ShowPanel));
    // Written while the separator is a comma. If the factor came out as "0,5", the comma would
    // split it into two arguments on reading, and score would no longer be in its place.
    const std::string text = FormatObject(model, ObjectKind::Panel);

    Start(ObjectKind::Panel);
    Definitions(text + "\r\n");
    Pick("d");
    // Set to 0 ahead of the ASSERT, which returns from the test when it fails and would skip a
    // later call.
    SetDecimalSeparatorForTesting(0);
    ASSERT_EQ(model.Elements.size(), 1u);
    EXPECT_EQ(model.Elements[0].fixedLen(), 30000);
    EXPECT_EQ(model.Elements[0].fixedFactor(), 5000);
    EXPECT_EQ(model.Elements[0].var, "score");
    EXPECT_EQ(model.Elements[0].name, "points");
}

TEST_F(ReaderTest, EachReadStartsFromTheKindsEmptyState)
{
    Start(ObjectKind::Text);
    Definitions("text first {\r\n  layer = 5;\r\n  strings = 1;\r\n  string = hello;\r\n"
                "  flags = center_x;\r\n}\r\n"
                "text second {\r\n  pos_x = 1;\r\n}\r\n");

    Pick("first");
    EXPECT_EQ(Value("layer"), "5");
    // The name hello refers to the STRING in main.wdl, and the model receives its text, not its
    // name.
    EXPECT_EQ(model.TextLines, "Hi\r\n");
    EXPECT_EQ(Value("center_x"), "true");
    EXPECT_EQ(Value("visible"), "false");

    // There is no Start between the two reads, so ReadObject itself has to clear what the first
    // one left. The second text sets neither layer nor flags; values of the first showing up here
    // would mean that it did not.
    Pick("second");
    EXPECT_EQ(Value("name"), "second");
    EXPECT_EQ(Value("layer"), "0");
    EXPECT_EQ(Value("pos_x"), "1");
    EXPECT_EQ(Value("center_x"), "false");
    EXPECT_EQ(Value("flags"), "");
}

TEST_F(ReaderTest, AnObjectTheHostDoesNotKnowChangesNothing)
{
    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Panel}) {
        Start(kind);
        Definitions("text t { pos_x = 2; }\r\npanel p { }\r\n");
        // Taken after Start and Definitions, so a difference found later can come from the read
        // alone.
        const std::vector<std::string> before = Values();

        Pick("NULL");

        EXPECT_EQ(Values(), before);
        // The window still has the item it started with, for a Text as well as for a Panel, and no
        // call reached it. The select button is enabled all the same.
        EXPECT_EQ(window.items, std::vector<std::string>{"Panel NoNamePanel"});
        EXPECT_TRUE(window.calls.empty());
        EXPECT_TRUE(window.selectEnabled);
    }
}

TEST_F(ReaderTest, ADefinitionWithoutClosingBraceIsReadToTheLastLine)
{
    Start(ObjectKind::Panel);
    // The text stops without a closing brace and without a final line end, so the button statement
    // on the last line must be taken although nothing follows it.
    Definitions("panel open {\r\n  pos_x = 3;\r\n  button = 1, 2, , , , a, b, c;");

    Pick("open");

    EXPECT_EQ(Value("pos_x"), "3");
    ASSERT_EQ(model.Elements.size(), 1u);
    EXPECT_EQ(window.items, (std::vector<std::string>{"Panel open", "BUTTON"}));
    // Exactly one message, the one about the brace: the three empty bitmap arguments of the button
    // are not reported. The check also guards the index 0 below. What was read up to the end is
    // kept.
    ASSERT_EQ(dialogs.Count("message"), 1);
    EXPECT_NE(dialogs.requests[0].text.find("no closing \"}\""), std::string::npos)
        << dialogs.requests[0].text;
    EXPECT_TRUE(window.selectEnabled);
}

TEST_F(ReaderTest, TheActiveScriptIsReadFromItsEditor)
{
    Write("active.wdl", "view cam {\r\n  pos_x = 1;\r\n}\r\n");
    QString error;
    ASSERT_TRUE(host.workspace().openScript(dir.filePath("active.wdl"), &error))
        << error.toStdString();
    // The text is changed in the editor and not saved, so the file still says pos_x = 1. The added
    // first line also moves the definition down by one, so the header has to be found in the
    // editor's text too.
    host.workspace()
        .control(dir.filePath("active.wdl"))
        ->setText(QStringLiteral("// edited\r\nview cam {\r\n  pos_x = 8;\r\n}\r\n"));
    Start(ObjectKind::View);

    Pick("cam");

    EXPECT_EQ(Value("pos_x"), "8");
}

TEST_F(ReaderTest, FailuresStillEnableTheSelectButton)
{
    Start(ObjectKind::Text);
    Definitions("text gone {\r\n}\r\n");
    // Removed after the refresh, so the host still knows the object while its source can no longer
    // be read. That makes the read fail midway and not at the lookup.
    ASSERT_TRUE(QFile::remove(dir.filePath("defs.wdl")));

    EXPECT_ANY_THROW(Pick("gone"));
    // The button must be enabled again on the way out of an exception too, or the user could not
    // pick anything else.
    EXPECT_TRUE(window.selectEnabled);
}

TEST_F(ReaderTest, WrittenObjectsReadBackTheSame)
{
    CharCase = 1;
    // A panel with one element of each type.
    Start(ObjectKind::Panel);
    model.PanelProperties.name = "hud";
    model.PanelProperties.bmap = "on_map";
    model.PanelProperties.pos_x = ScriptNumber(12);
    model.PanelProperties.layer = ScriptNumber(-3);
    // Just the text is set here. The flag set is checked after reading, when it has to follow from
    // this text.
    model.PanelProperties.flags = "overlay, refresh";
    TPanelSubElement button;
    button.elementType = etButton;
    button.x = 1;
    button.y = -2;
    button.name = "start";
    button.bmapon.name = "on_map";
    button.bmapoff.name = "off_map";
    button.bmapover.name = "over_map";
    button.functionon = "go";
    // "NULL" is written out here, while other fields, such as the bar's variable and the window's
    // bitmap, keep their defaults. Both ways of having no value must survive the round trip.
    button.functionoff = "NULL";
    TPanelSubElement slider;
    slider.elementType = etSlider;
    slider.vertical = 1;
    slider.setLen(50);
    slider.setMin(-1);
    slider.setMax(9);
    slider.var = "volume";
    slider.name = "vol";
    TPanelSubElement bar;
    bar.elementType = etBar;
    bar.setLen(100);
    bar.setFactor(2);
    bar.bmap.name = "off_map";
    bar.name = "health";
    TPanelSubElement win;
    win.elementType = etWindow;
    win.setDx(20);
    win.setDy(30);
    win.varx = "a";
    win.vary = "b";
    win.name = "view";
    TPanelSubElement digits;
    digits.elementType = etDigits;
    // 25000 is 2.5 and 1234 is 0.1234, which needs all four decimals to come back unchanged.
    digits.setFixedLen(25000);
    digits.setFixedFactor(1234);
    digits.font.name = "dfont";
    digits.var = "score";
    digits.name = "points";
    model.Elements = {button, slider, bar, win, digits};
    list.ShowFrom(ShowProperties(model, list.Values(), ShowPanel));
    const std::string panelText = FormatObject(model, ObjectKind::Panel);

    Start(ObjectKind::Panel);
    Definitions(panelText + "\r\n");
    Pick("hud");
    // Equal text covers the fields the writer puts out. The checks after it cover what the text
    // cannot show, such as loaded pixels and the flag set.
    EXPECT_EQ(FormatObject(model, ObjectKind::Panel), panelText);
    EXPECT_EQ(model.PanelProperties.flags, "overlay, refresh");
    EXPECT_EQ(model.PanelProperties.flagSet, pfOverlay | pfRefresh);
    ASSERT_EQ(model.Elements.size(), 5u);
    EXPECT_EQ(model.Elements[4].fixedLen(), 25000);
    EXPECT_EQ(model.Elements[4].fixedFactor(), 1234);
    EXPECT_EQ(model.Elements[0].bmapover.pixels.size(), 2u);
    EXPECT_FALSE(model.PanelBitmap.empty());
    EXPECT_EQ(window.items,
              (std::vector<std::string>{"Panel hud", "start", "vol", "health", "view", "points"}));

    // A Text and a View, changed here and there.
    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::View}) {
        Start(kind);
        const auto set_ = [&](const char *name, const std::string &text) {
            // The property table maps a name to its record member, and the result is used without
            // a check, so the names set below have to exist for both kinds.
            SetRecordText(model, FindProperty(kind, name)->member, text);
        };
        set_("name", "thing");
        // Hexadecimal on purpose: the number's spelling has to be kept, not turned into 7.
        set_("pos_x", "0x07");
        set_("layer", "7");
        // Reading names a View's flags as the list does.
        const std::string flags = kind == ObjectKind::Text
                                      ? ApplyCharCase("center_x") + ", " + ApplyCharCase("narrow")
                                      : ApplyCharCase("visible");
        set_("flags", flags);
        // The flag set is derived from the same text in lower case, so that text and set agree
        // before the model is compared with the one read back.
        SetRecordFlags(model, kind, AsciiLowerCopy(flags));
        const std::string text = FormatObject(model, kind);
        // A copy is needed because Start replaces the model.
        const EditorModel before = model;

        Start(kind);
        Definitions(text + "\r\n");
        Pick("thing");
        EXPECT_EQ(FormatObject(model, kind), text);
        // Both records are compared for either kind, so reading a Text must also leave the View
        // record as it was, and the other way round.
        EXPECT_TRUE(model.TextProperties == before.TextProperties &&
                    model.ViewProperties == before.ViewProperties);
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Entry(i).ValueText,
                      RecordText(model, FindProperty(kind, list.Entry(i).ValueName)->member))
                << i;
        EXPECT_EQ(list.GetValue("pos_x"), "0x07");
    }
    // A global that outlives the test, so tests that run later must not find the 1 set at the top.
    CharCase = 0;
}

} // namespace
} // namespace velkora
