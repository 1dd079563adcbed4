/*
 * Checks the property tables of the text, view and panel editors, and the list that shows them.
 * Fixture tests set edition, letter case and kind first, then let SetUpNewObject or ShowProperties
 * fill the list's values, and the list shows them from the row it is given. The model's Defaults
 * line up with the entries by position, and FlagsIndex marks where the flags group starts. The
 * other tests need no list: they look up table rows and carry script text into records and back,
 * where numbers must keep their spelling.
 */
#include "controls/kivValueList.h"
#include "editor/propertySets.h"
#include "platform/numberFormat.h"
#include "platform/pluginState.h"
#include "platform/textCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace velkora;

namespace
{

// Editions of the version table: 0 A4 "sta", 2 A4 other, 3 A5 "sta", 4 A5 "ex",
// 7 A6 "sta", 10 A6 other ("pro"), 15 unrecognised.
class ModelTest : public ::testing::Test
{
  protected:
    // Edition and letter case are globals, so a value left behind would change the names and sets
    // that later tests see.
    void TearDown() override
    {
        EngineEdition = savedEdition;
        CharCase = savedCase;
    }
    // Joins the entry names in list order, so one comparison covers which properties are there and
    // where they stand.
    std::string Names() const
    {
        std::string out;
        for (int i = 0; i < list.Count(); ++i)
            out += (i ? "," : "") + list.Entry(i).ValueName;
        return out;
    }
    // The kind must be set first, because SetUpNewObject takes it from the model. The callback
    // makes the list show the new values from the first row.
    void NewObject(ObjectKind kind)
    {
        model.Kind = kind;
        SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
    }

    // Read when the fixture is built, which googletest does anew for each test, so these hold the
    // values from before the test body runs.
    uint8_t savedEdition = EngineEdition;
    uint8_t savedCase = CharCase;
    EditorModel model;
    TKivValueList list;
};

struct SetCase {
    ObjectKind kind;
    uint8_t edition;
    // Zero-based position of "flags" in names: nine properties come before it for a text in
    // edition 0, so the index is 9.
    int flagsIndex;
    const char *names;
};

// A higher edition number does not mean a larger set: a panel has alpha in edition 4 but not in 7,
// and a text in edition 4 has alpha without the three colours. Adding a property to a table shifts
// the flags index of the editions that show it.
TEST_F(ModelTest, PropertySetsFollowTheEngineEdition)
{
    const SetCase cases[] = {
        {ObjectKind::Text, 0, 9,
         "name,layer,pos_x,pos_y,size_y,offset_y,strings,string,font,"
         "flags,visible,center_x,center_y,condensed,narrow,transparent"},
        {ObjectKind::Text, 7, 13,
         "name,layer,pos_x,pos_y,size_y,offset_y,strings,string,font,red,green,blue,alpha,"
         "flags,visible,center_x,center_y,condensed,narrow,transparent"},
        {ObjectKind::Text, 10, 15,
         "name,layer,pos_x,pos_y,size_y,offset_y,strings,string,font,red,green,blue,"
         "dataview,viewpos,alpha,flags,visible,center_x,center_y,condensed,narrow,transparent"},
        {ObjectKind::Text, 4, 10,
         "name,layer,pos_x,pos_y,size_y,offset_y,strings,string,font,alpha,"
         "flags,visible,center_x,center_y,condensed,narrow,transparent"},
        {ObjectKind::View, 0, 12,
         "name,layer,pos_x,pos_y,size_x,size_y,arc,aspect,ambient,fog,diameter,genius,"
         "flags,visible"},
        {ObjectKind::View, 2, 12,
         "name,layer,pos_x,pos_y,size_x,size_y,arc,aspect,ambient,fog,diameter,genius,"
         "flags,visible"},
        {ObjectKind::View, 3, 14,
         "name,layer,pos_x,pos_y,size_x,size_y,arc,aspect,offset_x,offset_y,ambient,fog,"
         "diameter,genius,flags,visible,audible,noshadow,noparticle"},
        {ObjectKind::View, 15, 20,
         "name,layer,pos_x,pos_y,size_x,size_y,clip_near,clip_far,arc,aspect,offset_x,"
         "offset_y,ambient,fog,fog_start,fog_end,alpha,diameter,genius,portal,"
         "flags,visible,audible,transparent,portalclip,noshadow,noparticle"},
        {ObjectKind::Panel, 7, 7,
         "name,bmap,layer,pos_x,pos_y,mouse_map,on_click,"
         "flags,visible,overlay,transparent,refresh,d3d"},
        {ObjectKind::Panel, 3, 7,
         "name,bmap,layer,pos_x,pos_y,mouse_map,on_click,"
         "flags,visible,overlay,transparent,refresh,d3d"},
        {ObjectKind::Panel, 4, 8,
         "name,bmap,layer,pos_x,pos_y,alpha,mouse_map,on_click,"
         "flags,visible,overlay,transparent,refresh,d3d"},
        {ObjectKind::Panel, 15, 8,
         "name,bmap,layer,pos_x,pos_y,alpha,mouse_map,on_click,"
         "flags,visible,overlay,transparent,refresh,d3d"},
    };
    // The expected names are in lower case, which is case option 0.
    CharCase = 0;
    for (const SetCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " edition " << int(c.edition));
        EngineEdition = c.edition;
        NewObject(c.kind);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(model.FlagsIndex, c.flagsIndex);
        // Ties the index kept by the model to the entry the list really holds there.
        EXPECT_EQ(list.Entry(c.flagsIndex).ValueName, "flags");
        EXPECT_EQ(list.SelectedIndex, 0);
    }
}

// A new object starts from its defaults except in two places: the visible flag is on although its
// default is false, and the flags text names it although its default is empty.
TEST_F(ModelTest, NewTextHasItsDefaultsFlagsAndTypes)
{
    EngineEdition = 10;
    NewObject(ObjectKind::Text);
    const int f = model.FlagsIndex;
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(list.Entry(i).ValueName);
        // These are the two rows whose start value differs from the default; they are checked one
        // by one below.
        if (i == f || list.Entry(i).ValueName == "visible")
            continue;
        EXPECT_EQ(list.Entry(i).ValueText, model.Defaults[i]);
    }
    EXPECT_EQ(list.GetValue("name"), "NoNameText");
    EXPECT_EQ(list.GetValue("alpha"), "100");
    EXPECT_EQ(list.GetValue("font"), "NULL");
    EXPECT_EQ(list.Entry(f).ValueText, "visible");
    EXPECT_EQ(model.Defaults[f], "");
    EXPECT_EQ(list.Entry(f).Expanded, 1);
    EXPECT_EQ(list.Entry(f).TypeFlags, vfString | vfGroup);
    EXPECT_EQ(list.Entry(f + 1).ValueText, "true");
    EXPECT_EQ(model.Defaults[f + 1], "false");
    // The rows after the group are its children down to the end of the list. Each points back to
    // the group by index, so a row put in before the group has to move that parent index too.
    for (int i = f + 1; i < list.Count(); ++i) {
        EXPECT_EQ(list.Entry(i).TypeFlags, vfBoolean | vfChild);
        EXPECT_EQ(list.Entry(i).ParentIndex, f);
    }

    // Returns a reference into the list, valid only while the list is not refilled. A missing name
    // throws, so the test fails with that name instead of reading some other entry.
    const auto entry = [&](const char *name) -> const TkivValue & {
        for (int i = 0; i < list.Count(); ++i)
            if (list.Entry(i).ValueName == name)
                return list.Entry(i);
        throw std::runtime_error(std::string("no entry ") + name);
    };
    EXPECT_EQ(entry("red").TypeFlags, vfInteger | vfComplex);
    EXPECT_EQ(entry("string").TypeFlags, vfString | vfComplex);
    EXPECT_EQ(entry("strings").TypeFlags, vfInteger);
    // Without a host the reference lists hold only "NULL".
    EXPECT_EQ(entry("font").TypeFlags, vfString | vfChoice);
    EXPECT_EQ(entry("font").Choices, std::vector<std::string>{"NULL"});
    EXPECT_EQ(entry("dataview").Choices, std::vector<std::string>{"NULL"});
    EXPECT_TRUE(entry("name").Choices.empty());
}

TEST_F(ModelTest, NewViewHasItsDefaults)
{
    EngineEdition = 15;
    NewObject(ObjectKind::View);
    const std::pair<const char *, const char *> values[] = {
        {"name", "NoNameView"}, {"clip_near", "15"}, {"clip_far", "50000"}, {"arc", "60"},
        {"aspect", "1"},        {"fog", "50"},       {"genius", "NULL"},    {"portal", "NULL"},
        {"flags", "visible"},   {"visible", "true"}, {"audible", "false"},
    };
    for (const auto &[name, value] : values)
        EXPECT_EQ(list.GetValue(name), value) << name;
    // Position 9 is aspect in this edition, since clip_near and clip_far push it two places down.
    // It is a real although its default is written as "1".
    EXPECT_EQ(model.Defaults[9], "1");
    EXPECT_EQ(list.Entry(9).TypeFlags, vfReal);
}

// The case option is applied when the set is built, so each change needs a new SetUpNewObject
// before the list shows it. Option 2 raises only the first letter of the whole name: On_click, not
// On_Click.
TEST_F(ModelTest, NamesFollowTheCaseOption)
{
    EngineEdition = 7;
    model.Kind = ObjectKind::Panel;
    const std::pair<uint8_t, const char *> cases[] = {
        {0, "on_click"}, {1, "ON_CLICK"}, {2, "On_click"}};
    for (const auto &[charCase, expected] : cases) {
        CharCase = charCase;
        SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
        // Without alpha in edition 7, on_click is the seventh row, index 6.
        EXPECT_EQ(list.Entry(6).ValueName, expected);
        EXPECT_EQ(list.Entry(6).TypeFlags, vfString | vfChoice);
    }
    CharCase = 1;
    model.Kind = ObjectKind::View;
    SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
    EXPECT_EQ(list.Entry(0).ValueName, "NAME");
    EXPECT_EQ(list.Entry(model.FlagsIndex).ValueName, "FLAGS");
}

// With true the record gets the flags of a new panel, with false it gets none; the name is
// NoNamePanel both ways.
TEST_F(ModelTest, ResetRecordInBothForms)
{
    TPanelProperties &p = model.PanelProperties;
    // Values unlike the defaults, so a member the reset skips would show. The overlay bit has to
    // go as well: the flags are replaced, not merged.
    p.layer = ScriptNumber(5);
    p.Set(pfOverlay, true);
    model.Elements.resize(2);
    ResetRecord(model, ObjectKind::Panel, true);
    EXPECT_EQ(p.name, "NoNamePanel");
    EXPECT_EQ(p.layer, ScriptNumber(0));
    EXPECT_EQ(p.bmap, "NULL");
    EXPECT_EQ(p.on_click, "NULL");
    EXPECT_EQ(p.mouse_map, "NULL");
    EXPECT_EQ(p.flags, "visible, transparent");
    EXPECT_EQ(p.flagSet, pfVisible | pfTransparent);
    ResetRecord(model, ObjectKind::Panel, false);
    EXPECT_EQ(p.name, "NoNamePanel");
    EXPECT_EQ(p.flags, "");
    EXPECT_EQ(p.flagSet, 0);
    // The reset covers the panel's record only; the two elements outlive both calls.
    EXPECT_EQ(model.Elements.size(), 2u);
}

// Flag words are split at commas, with or without a blank after them, and each call replaces the
// whole set.
TEST_F(ModelTest, RecordFlagsAreCaseSensitive)
{
    TPanelProperties &p = model.PanelProperties;
    SetRecordFlags(model, ObjectKind::Panel, "visible, transparent");
    EXPECT_EQ(p.flagSet, pfVisible | pfTransparent);
    SetRecordFlags(model, ObjectKind::Panel, "overlay,d3d,refresh");
    EXPECT_EQ(p.flagSet, pfOverlay | pfD3d | pfRefresh);
    SetRecordFlags(model, ObjectKind::Panel, "VISIBLE, TRANSPARENT");
    // Words in capitals are not known, so no bit is set, and the bits of the call before are gone
    // too. The flags text ends up empty rather than keeping the unknown words.
    EXPECT_EQ(p.flagSet, 0);
    EXPECT_EQ(p.flags, "");
}

// Follows the panel's record into the list: a new panel is set up first, then the record is
// changed directly and shown again.
TEST_F(ModelTest, PanelShowsItsRecord)
{
    EngineEdition = 4;
    CharCase = 0;
    model.Kind = ObjectKind::Panel;
    SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
    TPanelProperties &p = model.PanelProperties;
    EXPECT_EQ(list.GetValue("flags"), "visible, transparent");
    EXPECT_EQ(list.GetValue("transparent"), "true");
    p.name = "hud";
    p.alpha = ScriptNumber::FromText("040");
    p.on_click = "clicked";
    // Set directly, the text and the bits must be made to agree by hand: the group row shows the
    // text, its children the bits.
    p.flags = "overlay";
    p.flagSet = pfOverlay;
    // No valid index, so a callback that never runs is caught. It also shows that FlagsIndex is
    // already up to date when the callback runs.
    int shownFlagsIndex = -1;
    list.ShowFrom(ShowProperties(model, list.Values(), ShowPanel,
                                 [&] { shownFlagsIndex = model.FlagsIndex; }));
    EXPECT_EQ(shownFlagsIndex, 8);
    EXPECT_EQ(list.GetValue("name"), "hud");
    EXPECT_EQ(list.GetValue("alpha"), "040") << "a number is shown as it was written";
    EXPECT_EQ(list.GetValue("on_click"), "clicked");
    EXPECT_EQ(list.GetValue("flags"), "overlay");
    // Joined into one text, overlay must be true and visible false.
    EXPECT_EQ(list.GetValue("overlay") + list.GetValue("visible"), "truefalse");
    // The default of the name is empty, not the NoNamePanel that a new panel starts with.
    EXPECT_EQ(model.Defaults[0], "");
    EXPECT_EQ(model.Defaults[1], "NULL");
    EXPECT_EQ(model.Defaults[8], "");
    EXPECT_EQ(model.Defaults[9], "false");
    EXPECT_EQ(list.Entry(8).Expanded, 1);
    // The editor holds the text of the selected first row, so it has to follow the refill.
    EXPECT_EQ(list.EditorText(), "hud");
    EXPECT_EQ(list.SelectedIndex, 0);
}

// Each element type shows its own rows, read from storage that the types use differently. An
// element is shown by its index in Elements, the panel itself by ShowPanel.
TEST_F(ModelTest, ElementsShowTheirFields)
{
    EngineEdition = 7;
    CharCase = 0;
    model.Kind = ObjectKind::Panel;
    SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });

    // No type is set here, yet the button's rows are expected below: a fresh element is a button.
    TPanelSubElement button;
    button.name = "ok";
    button.x = -3;
    button.y = 7;
    button.bmapon.name = "on";
    button.bmapoff.name = "off";
    button.bmapover.name = "over";
    button.functionon = "f1";
    button.functionoff = "f2";
    button.functionover = "f3";
    TPanelSubElement slider;
    slider.elementType = etSlider;
    slider.vertical = 1;
    slider.setLen(20);
    slider.setMin(-1);
    slider.setMax(100);
    slider.bmap.name = "knob";
    slider.var = "v";
    TPanelSubElement bar;
    bar.elementType = etBar;
    bar.setLen(30);
    bar.setFactor(2);
    TPanelSubElement digits;
    digits.elementType = etDigits;
    // Digits hold length and factor in ten-thousandths, so 30000 shows as 3 and 5000 as 0.5. The
    // bar above holds plain integers, and its 30 and 2 show unchanged.
    digits.setFixedLen(30000);
    digits.setFixedFactor(5000);
    digits.font.name = "digfont";
    TPanelSubElement window;
    window.elementType = etWindow;
    window.setDx(20);
    window.setDy(21);
    window.varx = "vx";
    window.vary = "vy";
    // The order matters: expected is matched to the elements by index.
    model.Elements = {button, slider, bar, digits, window};

    struct Shown {
        const char *names;
        const char *values;
    } const expected[] = {
        {"name,x,y,bmapon,bmapoff,bmapover,functionon,functionoff,functionover",
         "ok|-3|7|on|off|over|f1|f2|f3"},
        {"name,x,y,len,bmap,min,max,var", "|0|0|20|knob|-1|100|v"},
        {"name,x,y,len,bmap,factor,var", "|0|0|30||2|"},
        {"name,x,y,len,font,factor,var", "|0|0|3|digfont|0.5|"},
        {"name,x,y,dx,dy,bmap,varx,vary", "|0|0|20|21||vx|vy"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        list.ShowFrom(ShowProperties(model, list.Values(), i));
        EXPECT_EQ(Names(), expected[i].names);
        std::string values;
        // An empty field still leaves its separator, so "||" marks a row that is there but has no
        // text.
        for (int k = 0; k < list.Count(); ++k)
            values += (k ? "|" : "") + list.Entry(k).ValueText;
        EXPECT_EQ(values, expected[i].values);
        EXPECT_EQ(list.SelectedIndex, 0);
        EXPECT_EQ(model.FlagsIndex, 7) << "an element keeps the panel's flags index";
    }
    // The same column differs by type: the length of digits is a real, while the factor of the
    // bar, shown next, is an integer.
    list.ShowFrom(ShowProperties(model, list.Values(), 3));
    EXPECT_EQ(list.Entry(3).TypeFlags, vfReal);
    EXPECT_EQ(list.Entry(4).TypeFlags, vfString | vfChoice);
    EXPECT_EQ(model.Defaults[4], "NULL");
    list.ShowFrom(ShowProperties(model, list.Values(), 2));
    EXPECT_EQ(list.Entry(5).TypeFlags, vfInteger);

    // A record of an unknown type and an index past the end change nothing.
    model.Elements[0].elementType = 9;
    list.ShowFrom(ShowProperties(model, list.Values(), 0));
    // These are still the bar's rows from the last call that found a known type.
    EXPECT_EQ(Names(), "name,x,y,len,bmap,factor,var");
    // Five elements have the indices 0 to 4, so 5 is the first one out of range. The throw comes
    // before the list is touched.
    EXPECT_THROW(ShowProperties(model, list.Values(), 5), std::out_of_range);
    EXPECT_EQ(Names(), "name,x,y,len,bmap,factor,var");
}

// The scroll range depends on the rows now shown, so a range kept from the longer panel set would
// let the list scroll past the end of the bar's.
TEST_F(ModelTest, ShowingAnotherSetRenewsTheScrollRange)
{
    // The height of 60 is what both expected ranges subtract: rows times row height, less what is
    // in view.
    list.resize(200, 60);
    model.Kind = ObjectKind::Panel;
    SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
    const int panelMax = list.ScrollMax();
    EXPECT_EQ(panelMax, TKivValueList::RowHeight * list.VisibleRowCount() - 60);

    TPanelSubElement bar;
    bar.elementType = etBar;
    model.Elements = {bar};
    list.ShowFrom(ShowProperties(model, list.Values(), 0));
    // A bar has no group that could hide rows, so the count of entries serves as the count of
    // visible rows.
    EXPECT_EQ(list.ScrollMax(), TKivValueList::RowHeight * list.Count() - 60);
    EXPECT_NE(list.ScrollMax(), panelMax);
}

TEST_F(ModelTest, OnlyPanelEditorsShowProperties)
{
    EngineEdition = 7;
    NewObject(ObjectKind::Text);
    const std::string before = Names();
    // Makes index 0 valid, so it is the kind of the editor that keeps the list as it was, not a
    // missing element.
    model.Elements.resize(1);
    list.ShowFrom(ShowProperties(model, list.Values(), ShowPanel));
    list.ShowFrom(ShowProperties(model, list.Values(), 0));
    EXPECT_EQ(Names(), before);
}

// Stored values are ten-thousandths: -12345 shows as -1.2345, and 25000 as 2.5 with its trailing
// zeros dropped.
TEST_F(ModelTest, FixedPointShowsInShortestForm)
{
    const std::pair<std::int64_t, const char *> cases[] = {
        {10000, "1"}, {5000, "0.5"}, {25000, "2.5"}, {-12345, "-1.2345"}, {0, "0"}};
    for (const auto &[stored, shown] : cases)
        EXPECT_EQ(FormatFixedPoint(stored), shown);
    // TearDown does not cover the separator, so the test sets the point again itself.
    SetDecimalSeparatorForTesting(',');
    EXPECT_EQ(FormatFixedPoint(25000), "2,5");
    SetDecimalSeparatorForTesting('.');
}

// Defaults is a fixed array with the indices 0 to 27. The largest set expected above, a view in
// edition 15, takes 27 places, so there is room for one more row before DefaultsCount has to grow.
TEST_F(ModelTest, DefaultsHaveTwentyEightPlaces)
{
    list.Clear();
    for (int i = 0; i < DefaultsCount; ++i)
        AddProperty(model, list.Values(), "p" + std::to_string(i), std::to_string(i), NoParent,
                    pkInteger);
    EXPECT_EQ(model.Defaults[27], "27");
    EXPECT_THROW(AddProperty(model, list.Values(), "extra", "0", NoParent, pkInteger),
                 std::out_of_range);
    // The entry that found no place was not added to the list either, so list and defaults still
    // match.
    EXPECT_EQ(list.Count(), DefaultsCount);
}

// Seven reference kinds share the flags vfString and vfChoice, so only the choice word tells which
// names to offer. A string reference has no choice word: it is complex, not a choice.
TEST(PropertyKinds, TypeFlagsAndChoiceKinds)
{
    const struct {
        TPropertyKind kind;
        uint8_t flags;
        const char *choices;
    } cases[] = {
        {pkInteger, vfInteger, ""},
        {pkText, vfString, ""},
        {pkBoolean, vfBoolean, ""},
        {pkFontRef, vfString | vfChoice, "font"},
        {pkBmapRef, vfString | vfChoice, "bmap"},
        {pkDataviewRef, vfString | vfChoice, "dataview"},
        {pkReal, vfReal, ""},
        {pkFlagGroup, vfString | vfGroup, ""},
        {pkColour, vfInteger | vfComplex, ""},
        {pkStringRef, vfString | vfComplex, ""},
        {pkEntityRef, vfString | vfChoice, "entity"},
        {pkViewRef, vfString | vfChoice, "view"},
        {pkFunctionRef, vfString | vfChoice, "function"},
        {pkVarRef, vfString | vfChoice, "var"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(PropertyTypeFlags(c.kind), c.flags);
        EXPECT_EQ(ChoiceKindOf(c.kind), c.choices);
    }
}

// Integer and fixed-point values share the same storage: after setFixedLen the first slot reads
// 10000 instead of 20, while max keeps its 100. A value must therefore be read in the form its
// element type uses.
TEST(NumericPart, FormsOverlap)
{
    TPanelSubElement e;
    e.setLen(20);
    e.setMin(0);
    e.setMax(100);
    EXPECT_EQ(e.len() + e.min() + e.max(), 120);
    e.setFixedLen(10000);
    EXPECT_EQ(e.Int(0), 10000);
    EXPECT_EQ(e.Int(1), 0);
    EXPECT_EQ(e.max(), 100);
}

} // namespace

namespace
{

// Each element type is found again by its word, its type and orientation,
// and its writer keyword is its word.
TEST(ElementTypeTable, EveryRowIsFoundByItsWordAndItsType)
{
    std::vector<int> pictures;
    for (const ElementTypeRow &row : ElementTypes()) {
        SCOPED_TRACE(row.word);
        // The addresses are compared, so the lookup has to return the table's own row, not an
        // equal copy.
        EXPECT_EQ(ElementTypeOfWord(row.word), &row);
        EXPECT_EQ(ElementTypeOf(row.elementType, row.vertical != 0), &row);
        EXPECT_EQ(AsciiLowerCopy(row.keyword), row.word);
        // ElementFields knows the type but not the orientation, so two rows of one type must share
        // a single field list.
        EXPECT_EQ(ElementFields(row.elementType).data(), row.fields.data());
        EXPECT_FALSE(row.fields.empty());
        // Counted before the picture is added, so any hit is an earlier row with the same picture.
        EXPECT_EQ(std::count(pictures.begin(), pictures.end(), row.picture), 0);
        pictures.push_back(row.picture);
    }
    // A type of one orientation ignores the element's; one of two does not guess.
    EXPECT_EQ(ElementTypeOf(etButton, true), ElementTypeOfWord("button"));
    // An unknown type gives a null pointer, which callers must check before using the row.
    EXPECT_EQ(ElementTypeOf(200, false), nullptr);
    // Unlike the property names below, element words must be given in lower case.
    EXPECT_EQ(ElementTypeOfWord("BUTTON"), nullptr);
}

// Property names are found in any letter case. For a panel the search also covers its elements'
// fields, and the member tells the two apart, since a field of an element lies in no record.
TEST(PropertyTable, LookupsByName)
{
    const struct {
        ObjectKind kind;
        const char *name;
        bool found;
        TPropertyKind kind_;
        bool member;
    } cases[] = {
        {ObjectKind::Panel, "On_Click", true, pkFunctionRef, true},
        {ObjectKind::Panel, "overlay", true, pkBoolean, true},
        {ObjectKind::Panel, "bmapover", true, pkBmapRef, false}, // an element's
        {ObjectKind::Panel, "varx", true, pkVarRef, false},
        {ObjectKind::Panel, "genius", false, pkText, false},
        {ObjectKind::Text, "FONT", true, pkFontRef, true},
        {ObjectKind::Text, "bmapover", false, pkText, false},
        {ObjectKind::View, "portal", true, pkViewRef, true},
        {ObjectKind::View, "flags", true, pkFlagGroup, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FoundProperty> found = FindProperty(c.kind, c.name);
        ASSERT_EQ(found.has_value(), c.found);
        // For a name that is not found, the last two columns are only fillers.
        if (!found)
            continue;
        EXPECT_EQ(found->kind, c.kind_);
        EXPECT_EQ(InRecord(found->member), c.member);
    }
    // The panel's own statements are the rows up to the flags group.
    EXPECT_NE(FindPanelStatement("flags"), nullptr);
    EXPECT_NE(FindPanelStatement("alpha"), nullptr);
    // visible comes after the flags row and x belongs to an element, so neither is a statement of
    // the panel.
    EXPECT_EQ(FindPanelStatement("visible"), nullptr);
    EXPECT_EQ(FindPanelStatement("x"), nullptr);
}

} // namespace

namespace
{

// A number keeps the text it was written with wherever that is not its
// plain decimal, and means what the preview draws.
TEST(ScriptNumberTest, KeepsItsTextAndItsNumber)
{
    const struct {
        const char *text;
        std::optional<std::int32_t> number;
    } cases[] = {
        {"12", 12},
        {"-3", -3},
        {"007", 7},
        {"-0", 0},
        {"0x10", {}},
        {"2.5", {}},
        {"2,5", {}},
        {"screen_x", {}},
        {"1 + 2", {}},
        {"", {}},
        {" 5", {}},
        {"2147483648", {}},
        {"-2147483648", INT32_MIN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptNumber n = ScriptNumber::FromText(c.text);
        EXPECT_EQ(n.Text(), c.text);
        EXPECT_EQ(n.Number(), c.number);
        // Text without a whole number gives the fallback: screen_x yields 50, 007 yields 7.
        EXPECT_EQ(n.Or(50), c.number.value_or(50));
    }
    // Equal numbers written differently stay apart.
    EXPECT_EQ(ScriptNumber::FromText("12"), ScriptNumber(12));
    // Both mean 12, but the texts 012 and 12 differ, so comparing numbers alone would lose the
    // spelling.
    EXPECT_NE(ScriptNumber::FromText("012"), ScriptNumber(12));
}

// Each row of every set carries its entry's text into its record and back,
// byte for byte, and touches no other member of any record.
TEST(PropertyTable, RecordsTakeAndGiveEveryRowsText)
{
    for (ObjectKind kind : AllKinds) {
        const PropertySet &set = PropertySetOf(kind);
        // A copy, because the group row and the flags are appended to it; this way the loop meets
        // each row of the set once.
        std::vector<PropertyRow> rows = set.plain;
        rows.push_back(set.group);
        rows.insert(rows.end(), set.flags.begin(), set.flags.end());
        for (const PropertyRow &row : rows) {
            SCOPED_TRACE(std::string(Traits(kind).word) + " " + row.name);
            ASSERT_TRUE(InRecord(row.member));
            // A flag is a single bit and can only give back true or false; the other rows must
            // keep any text, even a name or an expression.
            const bool flag = row.kind == pkBoolean;
            for (const char *text :
                 flag ? std::vector<const char *>{"true", "false"}
                      : std::vector<const char *>{"0x10", "007", "12", "2.50", "a name", "x + 1"}) {
                EditorModel model;
                SetRecordText(model, row.member, text);
                EXPECT_EQ(RecordText(model, row.member), text);
                EditorModel other = model;
                // Puts the default text back into this one member. If the model then equals a
                // fresh one, the first write changed nothing else.
                SetRecordText(other, row.member, RecordText(EditorModel(), row.member));
                EXPECT_EQ(other, EditorModel());
            }
        }
    }
    // A panel record alone answers for the panel's rows only.
    TPanelProperties panel;
    SetRecordText(panel, FindProperty(ObjectKind::Text, "font")->member, "f");
    // Text and view members lie outside a panel record: writing one changes nothing, and reading
    // one gives an empty text.
    EXPECT_EQ(panel, TPanelProperties());
    EXPECT_EQ(RecordText(panel, FindProperty(ObjectKind::View, "arc")->member), "");
}

// Numbers keep the script's text where it is not their plain form, and the
// number is there for what computes with it.
TEST(PropertyTable, RecordNumbersKeepTheirText)
{
    const struct {
        const char *text;
        std::optional<std::int32_t> whole;
        std::optional<double> real;
    } cases[] = {
        {"16", 16, 16.0},
        {"0x10", std::nullopt, std::nullopt},
        {"007", 7, 7.0},
        {"-3", -3, -3.0},
        {"2.5", std::nullopt, 2.5},
        {"2.50", std::nullopt, 2.5},
        {"1e3", std::nullopt, 1000.0},
        {"fog_far", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptReal real = ScriptReal::FromText(c.text);
        EXPECT_EQ(real.Text(), c.text);
        EXPECT_EQ(real.Number(), c.real);
        EXPECT_EQ(ScriptNumber::FromText(c.text).Text(), c.text);
        EXPECT_EQ(ScriptNumber::FromText(c.text).Number(), c.whole);
    }
    EXPECT_EQ(ScriptReal(0.25).Text(), "0.25");
    // A real made from a number gets the shortest text, 2.5, so the 2.50 from a script is a
    // different value here.
    EXPECT_NE(ScriptReal::FromText("2.50"), ScriptReal(2.5));
}

} // namespace
