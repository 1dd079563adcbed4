#include "controls/kivValueList.h"
#include "editor/objectIO.h"
#include "editor/propertySets.h"
#include "platform/pluginState.h"
#include "platform/numberFormat.h"
#include "script/objectReader.h"
#include "script/objectWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace velkora;

namespace
{

TPanelSubElement Element(std::uint8_t type, const std::string &name, int x, int y)
{
    TPanelSubElement e;
    e.elementType = type;
    e.name = name;
    e.x = x;
    e.y = y;
    return e;
}

// Both numbers count ten-thousandths, as the expected texts show: 12345 is written as 1.2345, 5000
// as 0.5 and -1 as -0.0001.
TPanelSubElement Digits(std::int64_t fixedLen, std::int64_t fixedFactor)
{
    TPanelSubElement d = Element(etDigits, "score", 4, 8);
    d.setFixedLen(fixedLen);
    d.setFixedFactor(fixedFactor);
    d.font.name = "digitfont";
    d.var = "points";
    return d;
}

using Edit = std::function<void(EditorModel &, TKivValueList &)>;

struct WriterCase {
    // Also becomes the test's name in googletest, so it must be unique and hold only letters,
    // digits and underscores.
    const char *title;
    ObjectKind kind;
    std::uint8_t charCase;
    // Decimal separator in force while writing. The comma case still expects 0.5, because a comma
    // in the written text separates arguments.
    char separator;
    Edit edit;
    std::string expected;
};

// Googletest finds this by argument-dependent lookup and prints the title for a failing case;
// without it the parameter would be dumped as raw bytes.
void PrintTo(const WriterCase &c, std::ostream *os)
{
    *os << c.title;
}

class ObjectWriterTest : public ::testing::TestWithParam<WriterCase>
{
  protected:
    // The settings outlive a test within the same process, so a later test would inherit them.
    // EngineEdition is left alone because each test here sets it for itself.
    void TearDown() override
    {
        CharCase = 0;
        SetDecimalSeparatorForTesting(0);
    }
};

TEST_P(ObjectWriterTest, WritesWholeText)
{
    const WriterCase &c = GetParam();
    EngineEdition = 10;
    CharCase = 0;
    SetDecimalSeparatorForTesting(c.separator);
    EditorModel model;
    model.Kind = c.kind;
    TKivValueList list;
    SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
    list.SetEditorText(list.GetValue(0));
    list.SelectRow(0, true);
    // Names were given their case at set-up; the writer applies the option
    // chosen since then.
    CharCase = c.charCase;
    c.edit(model, list);
    list.CommitValue();
    // Formatting alone reads a panel from its record, whatever the list shows.
    EXPECT_EQ(FormatObject(model, c.kind), c.expected);
    EXPECT_EQ(WriteObject(model, list.Values(), c.kind), c.expected);
}

const WriterCase kCases[] = {
    {"NewTextOnlyNameChanged", ObjectKind::Text, 0, '.',
     [](EditorModel &m, TKivValueList &) { m.TextProperties.name = "scoreText"; },
     "text scoreText {\r\n  flags = visible;\r\n}"},
    {"TextPropertyBackToDefaultDisappears", ObjectKind::Text, 0, '.',
     [](EditorModel &m, TKivValueList &) {
         m.TextProperties.pos_y = ScriptNumber(40);
         m.TextProperties.pos_x = ScriptNumber::FromText("0");
         // Defaults compare exactly: the case of a value counts.
         m.TextProperties.font = "null";
         // Flags are written from the group's text alone.
         m.TextProperties.Set(tfCenterX, true);
     },
     "text NoNameText {\r\n  pos_y = 40;\r\n  font = null;\r\n  flags = visible;\r\n}"},
    {"UpperCase", ObjectKind::View, 1, '.',
     [](EditorModel &m, TKivValueList &) {
         m.ViewProperties.aspect = ScriptReal::FromText("1.5");
         m.ViewProperties.genius = "camera_ent";
     },
     "VIEW NoNameView {\r\n  ASPECT = 1.5;\r\n  GENIUS = camera_ent;\r\n  FLAGS = visible;\r\n}"},
    {"NewPanelWithoutElements", ObjectKind::Panel, 0, '.', [](EditorModel &, TKivValueList &) {},
     "panel NoNamePanel {\r\n  flags = visible, transparent;\r\n}"},
    {"FirstLetterOption", ObjectKind::Panel, 2, '.',
     [](EditorModel &m, TKivValueList &) {
         m.PanelProperties.name = "hud";
         m.PanelProperties.on_click = "hud_click";
         TPanelSubElement s = Element(etSlider, "volume", 10, 20);
         s.setLen(100);
         s.setMin(0);
         s.setMax(255);
         s.bmap.name = "knob";
         s.var = "vol";
         m.Elements.push_back(s);
     },
     "Panel hud {\r\n  On_click = hud_click;\r\n  Flags = visible, transparent;\r\n"
     "  Hslider = 10, 20, 100, knob, 0, 255, vol/*,volume,*/;\r\n}"},
    {"PanelWrittenFromRecordWhileElementShown", ObjectKind::Panel, 1, '.',
     [](EditorModel &m, TKivValueList &l) {
         m.PanelProperties.bmap = "back";
         m.PanelProperties.pos_x = ScriptNumber(-5);
         TPanelSubElement b = Element(etButton, "ok", 1, 2);
         b.bmapon.name = "on";
         b.bmapoff.name = "off";
         b.bmapover.name = "over";
         m.Elements.push_back(b);
         l.ShowFrom(ShowProperties(m, l.Values(), 0));
     },
     "PANEL NoNamePanel {\r\n  BMAP = back;\r\n  POS_X = -5;\r\n"
     "  FLAGS = visible, transparent;\r\n  BUTTON = 1, 2, on, off, over, , , /*,ok,*/;\r\n}"},
    {"EveryElementType", ObjectKind::Panel, 0, '.',
     [](EditorModel &m, TKivValueList &) {
         TPanelSubElement b = Element(etButton, "b", -3, 0);
         b.bmapon.name = "a";
         b.bmapoff.name = "b";
         b.bmapover.name = "c";
         b.functionon = "f1";
         b.functionoff = "f2";
         b.functionover = "NULL";
         TPanelSubElement vs = Element(etSlider, "vs", 5, 6);
         vs.vertical = 1;
         vs.setLen(50);
         vs.setMin(-10);
         vs.setMax(10);
         TPanelSubElement hb = Element(etBar, "hb", 7, 8);
         hb.setLen(64);
         hb.setFactor(2);
         hb.bmap.name = "barpic";
         hb.var = "health";
         TPanelSubElement vb = Element(etBar, "vb", 9, 10);
         vb.vertical = 1;
         TPanelSubElement w = Element(etWindow, "w", 11, 12);
         w.setDx(30);
         w.setDy(40);
         w.bmap.name = "map";
         w.varx = "mx";
         w.vary = "my";
         m.Elements = {b, vs, hb, vb, w, Digits(12345, 10000)};
     },
     "panel NoNamePanel {\r\n  flags = visible, transparent;\r\n"
     "  button = -3, 0, a, b, c, f1, f2, NULL/*,b,*/;\r\n"
     "  vslider = 5, 6, 50, , -10, 10, /*,vs,*/;\r\n"
     "  hbar = 7, 8, 64, barpic, 2, health/*,hb,*/;\r\n"
     "  vbar = 9, 10, 0, , 0, /*,vb,*/;\r\n"
     "  window = 11, 12, 30, 40, map, mx, my/*,w,*/;\r\n"
     "  digits = 4, 8, 1.2345, digitfont, 1, points/*,score,*/;\r\n}"},
    {"DigitsFixedPointFullStop", ObjectKind::Panel, 0, '.',
     [](EditorModel &m, TKivValueList &) { m.Elements = {Digits(30000, 5000)}; },
     "panel NoNamePanel {\r\n  flags = visible, transparent;\r\n"
     "  digits = 4, 8, 3, digitfont, 0.5, points/*,score,*/;\r\n}"},
    {"DigitsFixedPointComma", ObjectKind::Panel, 0, ',',
     [](EditorModel &m, TKivValueList &) { m.Elements = {Digits(30000, 5000)}; },
     "panel NoNamePanel {\r\n  flags = visible, transparent;\r\n"
     "  digits = 4, 8, 3, digitfont, 0.5, points/*,score,*/;\r\n}"},
    {"DigitsLargeAndNegative", ObjectKind::Panel, 0, '.',
     [](EditorModel &m, TKivValueList &) { m.Elements = {Digits(123456789012340000LL, -1)}; },
     "panel NoNamePanel {\r\n  flags = visible, transparent;\r\n"
     "  digits = 4, 8, 12345678901234, digitfont, -0.0001, points/*,score,*/;\r\n}"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ObjectWriterTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.title); });

TEST(ObjectWriter, UnknownElementTypeIsRefused)
{
    EngineEdition = 10;
    EditorModel model;
    model.Kind = ObjectKind::Panel;
    TKivValueList list;
    SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
    model.Elements.push_back(Element(9, "odd", 0, 0));
    list.CommitValue();
    EXPECT_THROW(WriteObject(model, list.Values(), ObjectKind::Panel), std::runtime_error);
}

// An element's name lives in a comment after its arguments: a name either
// reads back exactly as it was, or the writer refuses it and writes nothing.
TEST(ObjectWriter, ElementNamesReadBackExactlyOrAreRefused)
{
    EngineEdition = 10;
    const struct {
        const char *name;
        bool writable;
    } cases[] = {
        {"b1", true},          {"start button", true}, {"a,b", true},      {",lead", true},
        {"trail,", true},      {"a*", true},           {"/*x", true},      {"a/", true},
        {"x//y", true},        {"say \"hi\"", true},   {"", true},         {"a*/b", false},
        {"x,*/", false},       {"*/", false},          {"two\nlines", false}, {"cr\r", false},
        {" lead", false},      {"trail\t", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WritableElementName(c.name), c.writable);
        EditorModel model;
        model.Kind = ObjectKind::Panel;
        TKivValueList list;
        SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
        model.Elements.push_back(Element(etButton, c.name, 1, 2));
        if (!c.writable) {
            list.CommitValue();
            EXPECT_THROW(WriteObject(model, list.Values(), ObjectKind::Panel), DefinitionRefused);
            continue;
        }
        list.CommitValue();
        const std::string text = WriteObject(model, list.Values(), ObjectKind::Panel) + "\r\n";
        const ParsedDefinition read = ParseDefinitionText(text, 0, ObjectKind::Panel);
        ASSERT_EQ(read.elements.size(), 1u) << text;
        EXPECT_EQ(read.elements[0].element.name, c.name) << text;
    }
}

} // namespace
