/*
 * Checks how the plug-in finds things through its host: object names of a kind, files along the
 * project's PATH folders, and the targets of DEFINE aliases. The fixture tests write a script into
 * a temporary project, query it through the channel and compare the names or paths that come back.
 * Channel lookups share the record list `Items`, so several tests also check what a lookup leaves
 * there. Others check that choice lists in the property editor change only when refreshed, and
 * small text helpers are tested without a project.
 */
#include "editor/propertySets.h"
#include "model/kivValues.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "script/objectLookup.h"
#include "script/resourceLookup.h"
#include "testProject.h"

#include <host.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace velkora;
using Names = std::vector<std::string>;

namespace
{

class LookupTest : public test::ProjectTest
{
  protected:
    // Asks the host instead of assuming the path. The answer ends in "/" when a project is open
    // and is empty when none is, and the path tests rely on both forms.
    std::string Project() { return channel.Evaluate("$ProjectPath$"); }
};

TEST_F(LookupTest, NamesKeepDuplicatesAndEndInNull)
{
    // The second `hello` sits in an `ifdef` block whose symbol the script does not define, yet it
    // is still expected in the list: names are neither merged nor filtered by condition.
    Write("main.wdl",
          "text hello { pos_x = 1; }\r\n"
          "ifdef big; text hello { pos_x = 2; } endif;\r\n"
          "text bye { }\r\n",
          true);
    EXPECT_EQ(ObjectNames(channel, "text"), (Names{"hello", "hello", "bye", "NULL"}));
    EXPECT_EQ(ObjectChoices(channel, "text"), (Names{"hello", "hello", "bye", "NULL"}));
    // A kind without objects still yields the closing "NULL". This lookup also replaces the three
    // text records of the previous one, which is why `Items` is empty below.
    EXPECT_EQ(ObjectNames(channel, "panel"), Names{"NULL"});
    // Each lookup starts from an empty list.
    EXPECT_EQ(channel.Items.size(), 0u);
}

TEST_F(LookupTest, FntFontsFollowFontFonts)
{
    // The bitmap font is declared first on purpose: the expected order puts it after both
    // quoted-face fonts, so the result follows the two groups and not the script order.
    Write("main.wdl",
          "font digits_fnt = <digits.pcx>, 8, 10;\r\n"
          "font arial = \"Arial\", 20, 1;\r\n"
          "font courier = \"Courier\", 12, 0;\r\n",
          true);
    const Names expected{"arial", "courier", "digits_fnt", "NULL"};
    EXPECT_EQ(ObjectNames(channel, "font"), expected);
    EXPECT_EQ(ObjectChoices(channel, "font"), expected);
}

TEST_F(LookupTest, LongNamesAreCutOnlyInChoiceLists)
{
    // 90 characters in all. The choice list keeps the first 75, "b" and 74 times "x", while
    // `ObjectNames` returns the name whole.
    const std::string longName = "b" + std::string(89, 'x');
    Write("main.wdl", "bmap " + longName + " = <a.pcx>;\r\nbmap short = <b.pcx>;\r\n", true);
    EXPECT_EQ(ObjectNames(channel, "bmap"), (Names{longName, "short", "NULL"}));
    EXPECT_EQ(ObjectChoices(channel, "bmap"), (Names{longName.substr(0, 75), "short", "NULL"}));
}

TEST_F(LookupTest, DropElementsRemovesARange)
{
    // Joins the remaining names into one string, so that a case can state its result as "ad"
    // instead of a list.
    const auto names = [&] {
        std::string out;
        for (const TGSTElement &e : channel.Items)
            out += e.Name;
        return out;
    };
    // Both ends are inclusive and a `last` of -1 means up to the end: 1..2 of "abcd" leaves "ad".
    // A `last` past the end is clamped (2..9 leaves "ab"), and a `first` one past the last element
    // removes nothing.
    const struct {
        int first, last;
        const char *left;
    } cases[] = {{1, 2, "ad"}, {1, -1, "a"}, {0, -1, ""}, {2, 9, "ab"}, {4, -1, "abcd"}};
    for (const auto &c : cases) {
        // `DropElements` changes the channel's own list, so each case starts again from the four
        // elements.
        channel.Items.clear();
        for (const char *n : {"a", "b", "c", "d"})
            channel.Items.push_back(TGSTElement{n, "", "", 0, ""});
        DropElements(channel, c.first, c.last);
        EXPECT_EQ(names(), c.left) << c.first << ".." << c.last;
    }
}

TEST_F(LookupTest, LocateFileTriesProjectFolderThenPathFolders)
{
    // The absolute PATH folder exists both on its own and, written again,
    // under the project folder: on its own wins.
    const std::string absolute = root + "/abs";
    // Script strings escape the backslash, so the folder has to be written with two for the host
    // to read one.
    std::string written; // the absolute folder with every "\" doubled
    for (char c : absolute)
        written += c == '/' ? std::string("\\\\") : std::string(1, c);
    Write("proj/main.wdl",
          "path \"art\\\\tiles\";\r\npath \"" + written + "\";\r\nbmap b = <b.pcx>;\r\n", true);
    // The names on disk differ in case from those asked for below. The results keep the spelling
    // of the request and of the PATH line, not the one on disk.
    Write("proj/bitmaps/Stone.PCX", "x");
    Write("proj/Art/Tiles/wall.pcx", "x");
    Write("abs/grass.pcx", "x");
    // The decoy: the absolute folder's path repeated below the project folder. Joining every PATH
    // entry to the project folder first would find this file instead.
    Write("proj" + absolute + "/grass.pcx", "x");
    // Creates the folder `Sub`, so that the "sub" case can show that a folder is found as well as
    // a file.
    Write("proj/Art/Tiles/Sub/.keep", "");
    const std::string project = Project();
    // The expected paths below are built by appending to `project`, which works only with the
    // closing "/".
    ASSERT_EQ(project, root + "/proj/");
    // The expected form of the absolute folder: results come back with single backslashes, even
    // for a folder that began with "/".
    std::string absoluteSingle = absolute;
    for (char &c : absoluteSingle)
        if (c == '/')
            c = '\\';

    ObjectNames(channel, "bmap"); // leaves one record in Items
    ASSERT_EQ(channel.Items.size(), 1u);

    // In order: a file directly below the project folder, one in a relative PATH folder, one in
    // the absolute folder, a folder, and a name found nowhere, which comes back unchanged.
    const struct {
        const char *name;
        std::string expected;
    } cases[] = {
        {"bitmaps\\stone.pcx", project + "bitmaps\\stone.pcx"},
        {"wall.pcx", project + "art\\tiles\\wall.pcx"},
        {"grass.pcx", absoluteSingle + "\\grass.pcx"},
        {"sub", project + "art\\tiles\\sub"},
        {"missing.pcx", "missing.pcx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocateFile(channel, c.name), c.expected);
        // The path records are gone again; what was there before stays.
        ASSERT_EQ(channel.Items.size(), 1u);
        EXPECT_EQ(channel.Items[0].Name, "b");
    }
}

TEST_F(LookupTest, EmptyProjectPathMeansTheRootFolder)
{
    // Written without opening a project, so the host reports an empty project path.
    Write("bitmaps/stone.pcx", "x");
    ASSERT_EQ(Project(), "");
    // Dropping the leading "/" makes the path relative to the root folder; `LocateFile` has to put
    // the slash back. "Bitmaps" differs in case from the folder on disk, so the match must ignore
    // case here too.
    std::string relative = root.substr(1) + "/Bitmaps/stone.pcx";
    for (char &c : relative)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(LocateFile(channel, relative), "/" + relative);
    EXPECT_EQ(LocateFile(channel, "no\\such.pcx"), "no\\such.pcx");
    EXPECT_TRUE(channel.Items.empty());
}

TEST_F(LookupTest, RefreshRenewsChooserAndChoiceLists)
{
    const std::string script = Write("main.wdl",
                                     "bmap knob = <knob.pcx>;\r\n"
                                     "function clicked() { }\r\n"
                                     "panel hud { }\r\n",
                                     true);
    EditorModel model;
    model.Kind = ObjectKind::Panel;
    TKivValues list;
    TPanelSubElement button;
    button.name = "ok";
    model.Elements = {button};
    SetUpNewObject(model, list);
    // Shows element 0, the button, in place of the panel's own properties. Its entries 3 to 5 name
    // bitmaps and 6 to 8 name functions, which the index loops below depend on.
    ShowProperties(model, list, 0);
    ASSERT_EQ(list.Entry(3).ValueName, "bmapon");
    ASSERT_EQ(list.Entry(6).ValueName, "functionon");

    // The host learns of new objects; the lists change only by the refresh.
    auto control = host.workspace().control(ToQString(script));
    ASSERT_TRUE(control);
    control->setText(QStringLiteral("bmap knob = <knob.pcx>;\r\nbmap bg = <bg.pcx>;\r\n"
                                    "function clicked() { }\r\nfunction quit() { }\r\n"
                                    "panel hud { }\r\npanel menu { }\r\n"));
    EXPECT_EQ(list.Entry(3).Choices, Names{"NULL"});

    // One call does two jobs: it returns the panel names for the chooser and renews the choices
    // inside `list`. Entry 0 names no object and must stay without choices.
    EXPECT_EQ(RefreshObjectLists(channel, ObjectKind::Panel, list), (Names{"hud", "menu", "NULL"}));
    for (int bitmapEntry : {3, 4, 5})
        EXPECT_EQ(list.Entry(bitmapEntry).Choices, (Names{"knob", "bg", "NULL"}));
    for (int functionEntry : {6, 7, 8})
        EXPECT_EQ(list.Entry(functionEntry).Choices, (Names{"clicked", "quit", "NULL"}));
    EXPECT_TRUE(list.Entry(0).Choices.empty());
}

// A refresh gives every entry of every set the choices it would have if it
// were added anew: reference entries the host's objects of their kind, the
// others none.
TEST_F(LookupTest, RefreshGivesEveryEntryTheChoicesOfItsKind)
{
    // One object of each kind that a reference entry might name, so that a list built from this
    // script already has a real name besides "NULL".
    const std::string objects = "bmap b1 = <b.pcx>;\r\nfont f1 = \"Arial\", 20, 1;\r\n"
                                "function fn1() { }\r\nvar v1 = 0;\r\ndataview d1 { }\r\n"
                                "entity e1 { }\r\nview w1 { }\r\npanel p1 { }\r\n"
                                "text t1 { }\r\n";
    const std::string script = Write("main.wdl", objects, true);
    // Both are globals shared with the other tests of this program, so their values are put back
    // at the end.
    const uint8_t savedEdition = EngineEdition;
    const uint8_t savedCase = CharCase;
    InitGlobInfos("Velkora", host::Host::callback());
    EngineEdition = 15; // every property of every set
    // The channel new entries take their choices from.
    TGSTCommon *global = ChannelIfAny();
    ASSERT_TRUE(global);
    auto control = host.workspace().control(ToQString(script));
    ASSERT_TRUE(control);

    struct Set {
        ObjectKind kind;
        int shown; // ShowPanel or an element of `elements`
    };
    // `Set::shown` indexes this vector, so together with the three sets shown as `ShowPanel` the
    // loop runs over eight sets.
    std::vector<TPanelSubElement> elements;
    for (std::uint8_t type : {etButton, etSlider, etBar, etWindow, etDigits}) {
        TPanelSubElement e;
        e.elementType = type;
        elements.push_back(e);
    }
    std::vector<Set> sets{{ObjectKind::Text, ShowPanel},
                          {ObjectKind::View, ShowPanel},
                          {ObjectKind::Panel, ShowPanel}};
    for (int i = 0; i < int(elements.size()); ++i)
        sets.push_back({ObjectKind::Panel, i});
    // Builds a list from nothing, with its choices taken from the host as it is at that moment. It
    // serves both for the list to be refreshed and for the list it is compared with.
    const auto build = [&](const Set &set) {
        EditorModel model;
        model.Kind = set.kind;
        model.Elements = elements;
        TKivValues list;
        SetUpNewObject(model, list);
        if (set.shown != ShowPanel)
            ShowProperties(model, list, set.shown);
        return list;
    };

    for (const Set &set : sets) {
        SCOPED_TRACE(testing::Message() << int(set.kind) << " shown " << set.shown);
        // Undoes the additions of the previous round. The channel is refreshed as well, so that
        // `build` starts from the short script and not from the second objects.
        control->setText(ToQString(objects));
        global->Refresh();
        TKivValues list = build(set);
        const TKivValues before = list;
        // Adds a second object of seven kinds but no second panel or text, so a reference entry of
        // any of those seven kinds has something new to show.
        control->setText(ToQString(objects + "bmap b2 = <c.pcx>;\r\nfont f2 = \"Arial\", 9, 0;\r\n"
                                             "function fn2() { }\r\nvar v2 = 1;\r\n"
                                             "dataview d2 { }\r\nentity e2 { }\r\n"
                                             "view w2 { }\r\n"));
        RefreshObjectLists(*global, set.kind, list);
        // Built after the host has the new objects, this is the measure for the refreshed list:
        // same entries, same choices.
        const TKivValues fresh = build(set);
        ASSERT_EQ(list.Count(), fresh.Count());
        int referenceEntries = 0;
        for (int i = 0; i < list.Count(); ++i) {
            SCOPED_TRACE(list.Entry(i).ValueName);
            EXPECT_EQ(list.Entry(i).Choices, fresh.Entry(i).Choices);
            if (!fresh.Entry(i).Choices.empty()) {
                ++referenceEntries;
                // Without this check the comparison above would also pass if both lists had missed
                // the new objects.
                EXPECT_NE(before.Entry(i).Choices, fresh.Entry(i).Choices)
                    << "the host's new object is among the choices";
            }
        }
        // Guards against a loop that checks nothing because no entry had choices.
        EXPECT_GT(referenceEntries, 0) << "every set has an entry that names objects";
    }
    DoneGlobInfos();
    EngineEdition = savedEdition;
    CharCase = savedCase;
}

// "\r\n" counts as one line end, but "\n\r" as two, giving two empty lines. An end after the last
// line adds no further line, and empty text has no lines at all.
TEST(SplitLinesTest, AllThreeLineEnds)
{
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (Names{"a", "", "b"}));
    EXPECT_EQ(SplitLines("\n\r"), (Names{"", ""}));
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(ActiveScriptTest, EscapedColonCounts)
{
    // The second path is the escaped form, in which "#58" stands for a colon (58 is its character
    // code). The first is compared as it is, and an empty second path matches nothing.
    EXPECT_TRUE(IsActiveScriptFile("/w/a.wdl", "/w/a.wdl"));
    EXPECT_TRUE(IsActiveScriptFile("C:\\w\\a.wdl", "C#58\\w\\a.wdl"));
    EXPECT_FALSE(IsActiveScriptFile("/w/a.wdl", "/w/b.wdl"));
    EXPECT_FALSE(IsActiveScriptFile("/w/a.wdl", ""));
    // Only the first escape is read back unless every one is asked for.
    EXPECT_FALSE(IsActiveScriptFile("C:\\a:b.wdl", "C#58\\a#58b.wdl"));
    // A file may really have "#58" in its name. By default only the drive colon is read back, so
    // this name matches; with `EscapedColons::Every` the second "#58" becomes ":" too and it no
    // longer does.
    EXPECT_TRUE(IsActiveScriptFile("C:\\a#58b.wdl", "C#58\\a#58b.wdl"));
    EXPECT_TRUE(IsActiveScriptFile("C:\\a:b.wdl", "C#58\\a#58b.wdl", EscapedColons::Every));
    EXPECT_FALSE(IsActiveScriptFile("C:\\a#58b.wdl", "C#58\\a#58b.wdl", EscapedColons::Every));
}

// The model's reference entries take their choices from the host at the moment
// they are added.
TEST_F(LookupTest, ModelChoiceListsComeFromTheHost)
{
    Write("main.wdl", "function clicked() { }\r\npanel hud { }\r\n", true);
    const uint8_t savedEdition = EngineEdition;
    const uint8_t savedCase = CharCase;
    InitGlobInfos("Velkora", host::Host::callback());
    EditorModel model;
    model.Kind = ObjectKind::Panel;
    TKivValues list;
    SetUpNewObject(model, list);
    // The checks can follow the shutdown because the entries hold their choices as names of their
    // own.
    DoneGlobInfos();
    EngineEdition = savedEdition;
    CharCase = savedCase;
    EXPECT_EQ(list.Entry(1).ValueName, "bmap");
    EXPECT_EQ(list.Entry(1).Choices, Names{"NULL"});
    // `on_click` is the entry just before the flags, so its position is taken from the model and
    // not written as a fixed number.
    const int onClick = model.FlagsIndex - 1;
    EXPECT_EQ(list.Entry(onClick).ValueName, "on_click");
    EXPECT_EQ(list.Entry(onClick).Choices, (Names{"clicked", "NULL"}));
}

} // namespace

namespace
{

TEST(DefineTargetTest, OnlyASingleNameIsAnAlias)
{
    // The definition is what follows the defined name. A leading comma, "=" or blank is skipped
    // and a tab or space around the target is dropped. Numbers, names starting with a digit,
    // lists, quoted text and empty definitions give an empty target.
    const struct {
        const char *definition;
        const char *target;
    } cases[] = {
        {", standard_font;", "standard_font"},
        {",\tstandard_font ;", "standard_font"},
        {"= other;", "other"},
        {" other;", "other"},
        {", 640;", ""},
        {", 2nd;", ""},
        {", a, b;", ""},
        {", \"text\";", ""},
        {";", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DefineTarget(c.definition), c.target) << c.definition;
}

// Global because the callback is a plain function and cannot capture anything; a test has to clear
// it before it counts.
std::vector<std::string> gElementCommands;

// The host's own answers; the element requests are noted.
void GST_STDCALL RecordingCallback(GstVariant *reply, const GstWideChar *category,
                                   const GstWideChar *command, GstVariant *extra)
{
    const auto text = [](const GstWideChar *s) {
        return s ? QString::fromUtf16(reinterpret_cast<const char16_t *>(s), gst_wstr_len(s))
                 : QString();
    };
    // Noted before the call is passed on unchanged, so the channel still gets the host's real
    // answers.
    if (text(category) == u"element")
        gElementCommands.push_back(text(command).toStdString());
    host::Host::callback()(reply, category, command, extra);
}

// Holds a chain of two steps whose middle name changes case, a circle, a number, a DEFINE without
// a value, and an alias whose target is not declared.
const char *const kAliases = "DEFINE menu_font, mid_font;\r\n"
                             "define Mid_Font, standard_font;\r\n"
                             "font standard_font = \"Arial\", 20, 1;\r\n"
                             "DEFINE loop_a, loop_b;\r\n"
                             "DEFINE loop_b, loop_a;\r\n"
                             "DEFINE width, 640;\r\n"
                             "DEFINE debug;\r\n"
                             "bmap back = <back.bmp>;\r\n"
                             "DEFINE back_map, back;\r\n"
                             "string s_one = \"One\";\r\n"
                             "DEFINE s_alias, s_one;\r\n"
                             "DEFINE lost_font, nowhere;\r\n";

TEST_F(LookupTest, AliasesAreFollowedThroughTheHostsDefines)
{
    Write("main.wdl", kAliases, true);
    // The chain starts with the name as asked, and later names are spelled as in the DEFINE that
    // leads to them: "mid_font", not "Mid_Font". In a circle the repeated name is added once more
    // and ends the chain.
    const struct {
        const char *name;
        Names chain;
        bool circle;
    } cases[] = {
        {"menu_font", {"menu_font", "mid_font", "standard_font"}, false},
        {"MENU_FONT", {"MENU_FONT", "mid_font", "standard_font"}, false},
        {"standard_font", {"standard_font"}, false},
        {"width", {"width"}, false},
        {"debug", {"debug"}, false},
        {"unknown", {"unknown"}, false},
        {"loop_a", {"loop_a", "loop_b", "loop_a"}, true},
    };
    for (const auto &c : cases) {
        const AliasChain alias = ResolveAlias(channel, c.name);
        EXPECT_EQ(alias.names, c.chain) << c.name;
        EXPECT_EQ(alias.name, c.chain.back()) << c.name;
        EXPECT_EQ(alias.circle, c.circle) << c.name;
    }
}

// The plug-in follows the DEFINEs itself and asks for the definitions under
// the names they lead to, so any host that reports DEFINEs serves.
TEST_F(LookupTest, BitmapsFontsAndStringsAreFoundUnderTheirAliases)
{
    ScriptedDialogs dialogs;
    // Width and height differ so that the check on `pixels.size()` can tell them apart: its outer
    // size is the width, 3.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(dir.filePath("back.bmp"), "BMP"));
    Write("main.wdl", kAliases, true);
    channel.Callback = RecordingCallback;
    gElementCommands.clear();

    TFont font;
    // The font keeps the alias as its name, while face and size come from `standard_font`, two
    // DEFINEs further on.
    LoadFont(channel, "menu_font", font);
    EXPECT_EQ(font.name, "menu_font");
    EXPECT_EQ(font.face, "Arial");
    EXPECT_EQ(font.size, 20);
    EXPECT_EQ(LoadBmapRecord(channel, "back_map").pixels.size(), 3u);
    // An alias and a literal may be mixed in one list; each string comes back followed by "\r\n".
    EXPECT_EQ(LoadStrings(channel, "s_alias, \"two\"", 2), "One\r\ntwo\r\n");
    EXPECT_EQ(dialogs.requests.size(), 0u);
    // None of the three aliases may reach the host in a `getitem` request, whichever of these
    // kinds is asked for. A host that resolved aliases itself would otherwise hide a missing step
    // in the plug-in.
    for (const std::string &asked : {"menu_font", "back_map", "s_alias"})
        for (const char *kind : {"bmap", "fnt", "font"})
            EXPECT_EQ(std::count(gElementCommands.begin(), gElementCommands.end(),
                                 std::string("getitem:") + kind + ":" + asked),
                      0)
                << kind << ":" << asked;

    // A circle is told with its names, a missing target with both names.
    LoadFont(channel, "loop_a", font);
    LoadFont(channel, "lost_font", font);
    // One message for each failed load, in call order; the successful loads above showed none.
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_NE(dialogs.requests[0].text.find("loop_a -> loop_b -> loop_a"), std::string::npos)
        << dialogs.requests[0].text;
    EXPECT_NE(dialogs.requests[1].text.find("lost_font (another name for nowhere)"),
              std::string::npos)
        << dialogs.requests[1].text;
}

} // namespace
