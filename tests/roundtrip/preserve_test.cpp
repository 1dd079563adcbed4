// Real scripts through the whole round trip: pick an object, select it in the
// script, write it back and replace the selection. Unchanged, the script
// stays byte for byte; after one edit only that statement changes.
#include "controls/kivValueList.h"
#include "editor/propertyRules.h"
#include "editor/objectIO.h"
#include "editor/propertySets.h"
#include "fakeEditorWindow.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/numberFormat.h"
#include "platform/textCase.h"
#include "pluginOnHost.h"
#include "script/objectWriter.h"
#include "script/roundTrip.h"

#include <editorcontrol.h>
#include <host.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

// A test calls Open, Start and Pick in that order, then edits through Type or directly in model,
// and ends with WriteBack. model and list hold what the editor shows, while origin holds the
// definition as Pick last read it. WriteObject compares the two to decide which bytes stay.
class PreserveTest : public ::testing::Test
{
  public:
    void TearDown() override
    {
        // The plugin's infos and the decimal separator live outside the fixture, so a comma set by
        // one test would still be there in the next if it were not put back here.
        DoneGlobInfos();
        SetDecimalSeparatorForTesting(0);
    }

    // Puts the script on disk and starts the plugin on a fresh host with that file open. It may be
    // called several times in one test, and each call replaces the script and the host of the one
    // before.
    void Open(const std::string &script)
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("main.wdl");
        QFile f(path);
        // Opened without QIODevice::Text, so Qt translates no line ends and "\r\n" and "\n" reach
        // the file as the case wrote them. The byte comparisons depend on that.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(script));
        f.close();
        // The infos of the previous run are dropped while its host still exists, since the
        // assignment below destroys the old host only after the new one is built.
        DoneGlobInfos();
        host = std::make_unique<host::Host>();
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(*host, path));
        CharCase = 0;
        // This is where the member takes effect: a test that wants a comma has to set separator
        // before it calls Open.
        SetDecimalSeparatorForTesting(separator);
    }
    // Reads the open control and not the file on disk, so it shows replaced text that nobody has
    // saved.
    std::string Script() { return FromQString(host->workspace().control(path)->text()); }

    // Brings the editor to the state of a new object of this kind. origin is left alone, so until
    // the next Pick it still describes the definition read earlier.
    void Start(ObjectKind kind)
    {
        kind_ = kind;
        model = EditorModel();
        model.Kind = kind;
        // Assigning a new window drops its pointer to the list, which is why the pointer is set
        // again before the window is handed to the rules.
        window = test::FakeEditorWindow();
        window.list = &list;
        SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
        test::LeaveThroughRules(list, model, window);
    }
    // Reads the named object into the model and keeps its origin, which Snapshot and WriteBack
    // dereference without a check. A failed ASSERT leaves only this method, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Pick(const std::string &name)
    {
        origin = ReadObject(Channel(), model, list.Values(), kind_, name, window);
        ASSERT_TRUE(origin.has_value()) << name;
    }
    // As the user types a value and leaves the entry.
    void Type(const std::string &name, const std::string &value)
    {
        const int index = list.Values().IndexOf(name);
        ASSERT_GE(index, 0) << name;
        // SetEditorText takes no index, so the entry must be selected first. CommitValue then
        // stores the text as if the user had left the entry.
        list.LeaveAndSelect(index, true);
        list.SetEditorText(value);
        list.CommitValue();
    }
    // Select, then Replace, as the two buttons do.
    void WriteBack()
    {
        // The selection made here is what ReplaceSelectionInScript overwrites below, so nothing
        // between the two may move it.
        ASSERT_TRUE(SelectObjectInScript(Channel(), dialogs, "Editor", kind_,
                                         WantedObjectName(model, kind_)));
        // Text still standing in the entry's editor has to be committed before the model is
        // written, or the last edit would be missing from the script.
        list.CommitValue();
        // Passing the origin lets the writer keep the bytes of unchanged statements. FormatObject,
        // which gets no origin, writes the whole definition afresh.
        const std::string text = WriteObject(model, list.Values(), kind_, {}, &*origin);
        ReplaceSelectionInScript(Channel(), text);
    }

    // The whole model as text: entries, panel record and elements.
    std::string ModelSnapshot() const
    {
        std::string s;
        for (int i = 0; i < list.Count(); ++i)
            s += list.Entry(i).ValueName + "=" + list.Entry(i).ValueText + "\n";
        // The record is read directly as well as through the list, so a value that is shown
        // correctly but stored wrongly still changes the snapshot.
        const TPanelProperties &p = model.PanelProperties;
        for (const std::string &f :
             {p.name, p.bmap, p.layer.Text(), p.pos_x.Text(), p.pos_y.Text(), p.on_click,
              p.alpha.Text(), p.mouse_map, p.flags, std::to_string(p.flagSet)})
            s += f + "|";
        s += "\n";
        // Text and View have their own records, whose fields are reached row by row through the
        // property set of the kind.
        if (kind_ != ObjectKind::Panel) {
            ForEachEditionRow(PropertySetOf(kind_), [&](const PropertyRow &row) {
                s += RecordText(model, row.member) + "|";
            });
            s += "\n";
        }
        // Elements are added in their stored order, so two that changed places give a different
        // snapshot even if neither was altered.
        for (const TPanelSubElement &e : model.Elements)
            s += FormatElement(e) + "\n";
        return s;
    }
    // The model and every statement of the definition read, those the editor
    // does not know included.
    std::string Snapshot() const
    {
        // The statements come from origin, which an edit in the editor does not touch. After an
        // edit this therefore mixes new values with old statements, and ModelSnapshot is the one
        // to compare.
        std::string s = ModelSnapshot();
        for (const SourceStatement &st : origin->source.statements)
            s += st.key + ":" + st.value + ":" + std::to_string(st.active) + "\n";
        return s;
    }

    // Declared first and so destroyed last: the folder with the script is removed only after the
    // host that has it open is gone.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<host::Host> host;
    ScriptedDialogs dialogs;
    EditorModel model;
    TKivValueList list;
    test::FakeEditorWindow window;
    ObjectKind kind_ = ObjectKind::Text;
    // Filled by Pick and kept through edits and WriteBack, so after a write it still describes the
    // text as it was read.
    std::optional<DefinitionOrigin> origin;
    char separator = '.';
};

// One row of the round trip. script and edited are whole files, so a change outside the picked
// object fails the comparison too.
struct Case {
    const char *label;
    ObjectKind kind;
    std::string script;
    const char *pick;
    // Start is not called between this object and the picked one, so a value left over from it
    // would show up in read. With layer = 5 in the first text, the second must still show "0".
    const char *readBefore; // another object read into the editor first, or null
    std::vector<std::pair<std::string, std::string>> read; // entries after reading
    // Runs on the object as read back from the script that was written unchanged, and may use Type
    // or alter model itself.
    std::function<void(PreserveTest &)> edit;
    std::string edited; // the whole script after the edit is written back
};

class PreserveTable : public PreserveTest, public ::testing::WithParamInterface<Case>
{
};

// Goes through three stages for each separator: read and check the entries, write back unchanged
// and compare the bytes, then edit, write back and compare with edited.
TEST_P(PreserveTable, UnchangedKeepsTheScriptAndAnEditChangesOnlyItsStatement)
{
    const Case &c = GetParam();
    // The expected entries and scripts are the same for both separators, so "1.50" must not turn
    // into "1,50" on the way in or out.
    for (const char s : {'.', ','}) {
        SCOPED_TRACE(std::string("decimal separator ") + s);
        separator = s;
        // The pass before left the edited script in the control, so each pass starts again from
        // the original one.
        ASSERT_NO_FATAL_FAILURE(Open(c.script));
        Start(c.kind);
        if (c.readBefore)
            ASSERT_NO_FATAL_FAILURE(Pick(c.readBefore));
        ASSERT_NO_FATAL_FAILURE(Pick(c.pick));
        for (const auto &[name, value] : c.read)
            EXPECT_EQ(list.GetValue(name), value) << name;
        const std::string model0 = Snapshot();

        ASSERT_NO_FATAL_FAILURE(WriteBack());
        EXPECT_EQ(Script(), c.script);
        // A fresh model is needed here: without it, a value that the written script had lost could
        // survive from the first read and hide the loss.
        Start(c.kind);
        ASSERT_NO_FATAL_FAILURE(Pick(c.pick));
        EXPECT_EQ(Snapshot(), model0);

        c.edit(*this);
        ASSERT_NO_FATAL_FAILURE(WriteBack());
        EXPECT_EQ(Script(), c.edited);
        // dialogs is not reset between the passes, so an error shown in the first one also counts
        // here.
        EXPECT_EQ(dialogs.Count("error"), 0);
    }
}

// Changes the model past the value list, as elements have no entry of their own in these tests.
// at() throws if the script gave fewer elements than the case expects.
void SetY(PreserveTest &t, std::size_t element, int y)
{
    t.model.Elements.at(element).y = y;
}

// Joins s0 to s39, 40 names and 188 characters with the separators, to match "strings = 40" in the
// case that uses it. It must stay above kCases, because objects in one source file are initialized
// in the order they are defined.
const std::string kLongList = [] {
    std::string s = "s0";
    for (int i = 1; i < 40; ++i)
        s += ", s" + std::to_string(i);
    return s;
}();

// Compare script with edited to see the rule a row checks. A property the script lacks is added as
// a new statement in the block's own indentation: typing layer 2 after "\tPOS_X\t\t10;" adds
// "\tlayer = 2;". An edited element is rewritten whole, so "BUTTON 1,2,on,off,f1,f2" with y set to
// 5 becomes "button = 1, 5, on, off, f1, f2". Once functionover is f3 the six arguments no longer
// do, and it becomes "1, 2, on, off, NULL, f1, f2, f3".
const Case kCases[] = {
    {"one_line_definition",
     ObjectKind::Panel,
     "PANEL a { pos_x = 10; }\r\nPANEL b {\r\n  layer = 5;\r\n}\r\n",
     "a",
     nullptr,
     {{"pos_x", "10"}, {"layer", "0"}},
     [](PreserveTest &t) { t.Type("pos_x", "12"); },
     "PANEL a { pos_x = 12; }\r\nPANEL b {\r\n  layer = 5;\r\n}\r\n"},
    {"tabs_and_old_syntax",
     ObjectKind::Panel,
     "panel p {\n\tPOS_X\t\t10;\n}\n",
     "p",
     nullptr,
     {{"pos_x", "10"}},
     [](PreserveTest &t) { t.Type("layer", "2"); },
     "panel p {\n\tPOS_X\t\t10;\n\tlayer = 2;\n}\n"},
    {"statements_on_the_closing_line_and_over_several_lines",
     ObjectKind::Panel,
     "panel p {\n  BUTTON 1,2,on,off,over,\n    f1,NULL,f3;\n  pos_y = 4; }\n",
     "p",
     nullptr,
     {{"pos_y", "4"}},
     [](PreserveTest &t) { t.Type("pos_y", "5"); },
     "panel p {\n  BUTTON 1,2,on,off,over,\n    f1,NULL,f3;\n  pos_y = 5; }\n"},
    {"header_comment_and_brace_in_a_comment",
     ObjectKind::Panel,
     "panel p // note\r\n{\r\n  pos_x = 1; // {old}\r\n  pos_y = 2;\r\n}\r\nview after { }\r\n",
     "p",
     nullptr,
     {{"name", "p"}, {"pos_y", "2"}},
     [](PreserveTest &t) { t.Type("pos_x", "3"); },
     "panel p // note\r\n{\r\n  pos_x = 3; // {old}\r\n  pos_y = 2;\r\n}\r\nview after { }\r\n"},
    {"brace_in_a_string_and_a_block_comment",
     ObjectKind::Text,
     "text t {\n  string = \"a}b\";\n  /* layer = 3;\n  } */\n  layer = 4;\n}\n",
     "t",
     nullptr,
     {{"string", "\"a}b\""}, {"layer", "4"}},
     [](PreserveTest &t) { t.Type("layer", "6"); },
     "text t {\n  string = \"a}b\";\n  /* layer = 3;\n  } */\n  layer = 6;\n}\n"},
    {"text_after_the_closing_brace",
     ObjectKind::View,
     "view v { arc = 70; }; BMAP b, <x.pcx>;\n",
     "v",
     nullptr,
     {{"arc", "70"}},
     [](PreserveTest &t) { t.Type("pos_x", "3"); },
     "view v { arc = 70; pos_x = 3; }; BMAP b, <x.pcx>;\n"},
    {"symbols_and_decimals_in_element_fields",
     ObjectKind::Panel,
     "DEFINE BX, 40;\npanel p {\n  BUTTON BX,2,NULL,NULL,NULL,f1,f2,f3;\n"
     "  HBAR 1,2,100,NULL,0.5,v;\n}\n",
     "p",
     nullptr,
     {},
     [](PreserveTest &t) { SetY(t, 0, 5); },
     "DEFINE BX, 40;\npanel p {\n  button = BX, 5, NULL, NULL, NULL, f1, f2, f3;\n"
     "  HBAR 1,2,100,NULL,0.5,v;\n}\n"},
    {"unknown_statements_are_kept_in_place",
     ObjectKind::Panel,
     "panel p {\n  PAN_MAP back;\n  PICTURE 0,0,tex,1;\n  layer = 1;\n}\n",
     "p",
     nullptr,
     {{"layer", "1"}},
     [](PreserveTest &t) { t.Type("layer", "2"); },
     "panel p {\n  PAN_MAP back;\n  PICTURE 0,0,tex,1;\n  layer = 2;\n}\n"},
    {"older_pan_map_keeps_its_keyword",
     ObjectKind::Panel,
     "panel p {\n  PAN_MAP back;\n  layer = 1;\n}\n",
     "p",
     nullptr,
     {{"bmap", "back"}},
     [](PreserveTest &t) { t.Type("bmap", "front"); },
     "panel p {\n  PAN_MAP front;\n  layer = 1;\n}\n"},
    {"older_pan_map_with_equals_sign",
     ObjectKind::Panel,
     "panel p { Pan_Map = back; }\n",
     "p",
     nullptr,
     {{"bmap", "back"}},
     [](PreserveTest &t) { t.Type("bmap", "front"); },
     "panel p { Pan_Map = front; }\n"},
    {"short_button_is_written_short",
     ObjectKind::Panel,
     "panel p {\n  BUTTON 1,2,on,off,f1,f2;\n}\n",
     "p",
     nullptr,
     {},
     [](PreserveTest &t) { SetY(t, 0, 5); },
     "panel p {\n  button = 1, 5, on, off, f1, f2;\n}\n"},
    {"short_button_given_an_over_state_takes_the_long_form",
     ObjectKind::Panel,
     "panel p {\n  BUTTON 1,2,on,off,f1,f2/*,b,*/;\n}\n",
     "p",
     nullptr,
     {},
     [](PreserveTest &t) { t.model.Elements.at(0).functionover = "f3"; },
     "panel p {\n  button = 1, 2, on, off, NULL, f1, f2, f3/*,b,*/;\n}\n"},
    {"absent_strings_stay_absent",
     ObjectKind::Text,
     "text t {\n  string = \"Start\", s_two;\n}\n",
     "t",
     nullptr,
     {{"strings", ""}, {"string", "\"Start\", s_two"}},
     [](PreserveTest &t) { t.Type("string", "s_two"); },
     "text t {\n  string = s_two;\n}\n"},
    {"a_count_the_script_sets_stays",
     ObjectKind::Text,
     "text t {\n  strings = 0;\n  string = s_one;\n}\n",
     "t",
     nullptr,
     {{"strings", "0"}},
     [](PreserveTest &t) { t.Type("string", "s_one, s_two"); },
     "text t {\n  strings = 0;\n  string = s_one, s_two;\n}\n"},
    {"view_properties_outside_the_set",
     ObjectKind::View,
     "view v {\n  tilt = 10;\n  roll 5;\n  arc = 70;\n}\n",
     "v",
     nullptr,
     {{"arc", "70"}},
     [](PreserveTest &t) { t.Type("arc", "80"); },
     "view v {\n  tilt = 10;\n  roll 5;\n  arc = 80;\n}\n"},
    {"text_flags_outside_the_set",
     ObjectKind::Text,
     "text t {\n  flags = visible, d3d, filter;\n}\n",
     "t",
     nullptr,
     {{"visible", "true"}},
     [](PreserveTest &t) { t.Type("narrow", "true"); },
     "text t {\n  flags = visible, narrow, d3d, filter;\n}\n"},
    {"unknown_flags_stay_when_the_known_ones_are_cleared",
     ObjectKind::Panel,
     "panel p {\n  flags = overlay, filter;\n}\n",
     "p",
     nullptr,
     {{"overlay", "true"}},
     [](PreserveTest &t) { t.Type("overlay", "false"); },
     "panel p {\n  flags = filter;\n}\n"},
    {"preprocessor_lines_inside_the_block",
     ObjectKind::Panel,
     "panel p {\n  IFDEF HIRES;\n    pos_x 100;\n  IFELSE;\n    pos_x 50;\n  ENDIF;\n"
     "  layer = 1;\n}\n",
     "p",
     nullptr,
     {{"pos_x", "100"}},
     [](PreserveTest &t) { t.Type("layer", "2"); },
     "panel p {\n  IFDEF HIRES;\n    pos_x 100;\n  IFELSE;\n    pos_x 50;\n  ENDIF;\n"
     "  layer = 2;\n}\n"},
    {"absent_flags_stay_absent",
     ObjectKind::Text,
     "text t {\r\n  pos_x = 1;\r\n}\r\n",
     "t",
     nullptr,
     {{"visible", "false"}, {"flags", ""}},
     [](PreserveTest &t) { t.Type("pos_x", "2"); },
     "text t {\r\n  pos_x = 2;\r\n}\r\n"},
    {"a_read_starts_from_the_empty_state",
     ObjectKind::Text,
     "text first {\n  layer = 5;\n  flags = center_x;\n}\ntext second {\n  pos_x = 1;\n}\n",
     "second",
     "first",
     {{"layer", "0"}, {"center_x", "false"}},
     [](PreserveTest &t) { t.Type("pos_y", "3"); },
     "text first {\n  layer = 5;\n  flags = center_x;\n}\ntext second {\n  pos_x = 1;\n"
     "  pos_y = 3;\n}\n"},
    {"long_values_stay_whole",
     ObjectKind::Text,
     "text t {\n  strings = 40;\n  string = " + kLongList + ";\n}\n",
     "t",
     nullptr,
     {{"string", kLongList}},
     [](PreserveTest &t) { t.Type("string", kLongList + ", s40"); },
     "text t {\n  strings = 40;\n  string = " + kLongList + ", s40;\n}\n"},
};

// Numbers written otherwise than plainly, names and expressions where a
// number goes: the editor shows them and writes them back as the script has them.
const Case kNumberCases[] = {
    {"text_numbers_names_and_expressions",
     ObjectKind::Text,
     "text t {\n  layer = 007;\n  pos_x = 0x10;\n  pos_y = SCREEN_Y - 20;\n  alpha = a;\n}\n",
     "t",
     nullptr,
     {{"layer", "007"}, {"pos_x", "0x10"}, {"pos_y", "SCREEN_Y - 20"}, {"alpha", "a"}},
     [](PreserveTest &t) { t.Type("layer", "8"); },
     "text t {\n  layer = 8;\n  pos_x = 0x10;\n  pos_y = SCREEN_Y - 20;\n  alpha = a;\n}\n"},
    {"view_numbers_names_and_expressions",
     ObjectKind::View,
     "view v {\n  arc = 0x3C;\n  aspect = 1.50;\n  fog = far_fog * 2;\n}\n",
     "v",
     nullptr,
     {{"arc", "0x3C"}, {"aspect", "1.50"}, {"fog", "far_fog * 2"}},
     [](PreserveTest &t) { t.Type("arc", "50"); },
     "view v {\n  arc = 50;\n  aspect = 1.50;\n  fog = far_fog * 2;\n}\n"},
};

// The label becomes part of the test's name, so it must be unique within its table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Numbers, PreserveTable, ::testing::ValuesIn(kNumberCases),
                         [](const auto &info) { return std::string(info.param.label); });

// Written afresh, with no definition to keep bytes from, the same texts stand.
TEST_F(PreserveTest, NumbersNamesAndExpressionsAreWrittenAfreshAsRead)
{
    for (const Case &c : kNumberCases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(Open(c.script));
        Start(c.kind);
        ASSERT_NO_FATAL_FAILURE(Pick(c.pick));
        const std::string fresh = FormatObject(model, c.kind);
        // The scripts of these cases end their lines with "\n", yet the fresh text is searched for
        // "\r\n": with no origin to follow, the writer uses its own line end and indentation.
        for (const auto &[name, value] : c.read)
            EXPECT_NE(fresh.find("  " + name + " = " + value + ";\r\n"), std::string::npos)
                << fresh;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreserveTable, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(PreserveTest, AnEditInsideBranchesIsRefusedAndNothingIsWritten)
{
    // pos_x stands in both branches while the editor shows one value, so an edit of it has no
    // single statement to go to. An edit of layer outside the branches is accepted, as
    // preprocessor_lines_inside_the_block shows.
    const std::string script = "panel p {\n  IFDEF HIRES;\n    pos_x 100;\n  IFELSE;\n"
                               "    pos_x 50;\n  ENDIF;\n}\n";
    ASSERT_NO_FATAL_FAILURE(Open(script));
    Start(ObjectKind::Panel);
    ASSERT_NO_FATAL_FAILURE(Pick("p"));
    Type("pos_x", "120");
    // The steps of WriteBack are spelled out because the exception is expected from WriteObject
    // alone, and no replacement may follow it.
    ASSERT_TRUE(SelectObjectInScript(Channel(), dialogs, "Editor", kind_, "p"));
    list.CommitValue();
    EXPECT_THROW(WriteObject(model, list.Values(), kind_, {}, &*origin), DefinitionRefused);
    EXPECT_EQ(Script(), script);
}

// A name the script gave as an argument may hold "*/", which the writer's
// name comment cannot: the element keeps its bytes while it is unchanged,
// and an edit of it is refused rather than written broken.
TEST_F(PreserveTest, AnElementNameNoCommentCanHoldIsKeptButNeverRewritten)
{
    const std::string script =
        "panel p {\n  button = 1, 2, NULL, NULL, NULL, f1, f2, f3, a*/b;\n  layer = 1;\n}\n";
    ASSERT_NO_FATAL_FAILURE(Open(script));
    Start(ObjectKind::Panel);
    ASSERT_NO_FATAL_FAILURE(Pick("p"));
    ASSERT_EQ(model.Elements.size(), 1u);
    // The ninth argument of the button is taken as the element's name.
    EXPECT_EQ(model.Elements[0].name, "a*/b");

    // An edit elsewhere in the panel must go through, which shows that the name blocks only the
    // rewriting of its own statement.
    Type("layer", "2");
    ASSERT_NO_FATAL_FAILURE(WriteBack());
    const std::string layered =
        "panel p {\n  button = 1, 2, NULL, NULL, NULL, f1, f2, f3, a*/b;\n  layer = 2;\n}\n";
    EXPECT_EQ(Script(), layered);

    // y goes from 2 to 7, so the element no longer matches what was read and its statement would
    // have to be written anew, with the name in a comment.
    model.Elements[0].y = 7;
    ASSERT_TRUE(SelectObjectInScript(Channel(), dialogs, "Editor", kind_, "p"));
    list.CommitValue();
    EXPECT_THROW(WriteObject(model, list.Values(), kind_, {}, &*origin), DefinitionRefused);
    EXPECT_EQ(Script(), layered);
}

// Definitions made at random: every property of the kind and every element
// type, blanks of every kind, comments, "=" or none, either line end, one
// line or many, unknown statements and IFDEF blocks. Written back unchanged
// the script stays as it was and reads back as the same model; after one
// edit it reads back as the edited model.
class GeneratedDefinition
{
  public:
    // mt19937 gives the same numbers everywhere, but uniform_int_distribution and the order in
    // which operands of + are evaluated are left to the library and compiler. A failing seed is
    // therefore sure to repeat only with the same build.
    explicit GeneratedDefinition(unsigned seed) : rng_(seed) {}

    std::string Make(ObjectKind kind, const std::vector<std::string> &properties)
    {
        // Both choices must be made before the first call of Blank, which reads them.
        oneLine_ = Pick(4) == 0;
        eol_ = Pick(2) ? "\r\n" : "\n";
        prefix = "// before" + std::string(eol_) + "bmap keep = <keep.pcx>; " + eol_;
        std::string s = prefix;
        s += std::string(kind == ObjectKind::Panel  ? "PANEL"
                         : kind == ObjectKind::View ? "view"
                                                    : "Text");
        s += " obj" + Blank() + "{" + Blank();
        // Each property has a one in three chance, and those chosen keep the order of the list
        // they came in.
        for (const std::string &name : properties)
            if (Pick(3) == 0)
                s += Statement(name, Value(name));
        // Added for every kind of object, so it also lands in kinds that have no such property.
        if (Pick(3) == 0)
            s += Statement("pan_map", "back");
        // This pos_x may come on top of one written above. The test that uses these scripts edits
        // only pos_y, layer or an element, so it never meets the refusal for edits inside
        // branches.
        if (Pick(4) == 0)
            s += "IFDEF HIRES;" + Blank() + Statement("pos_x", "7") + "ENDIF;" + Blank();
        if (kind == ObjectKind::Panel) {
            const char *words[] = {"button", "hslider", "vslider", "hbar",
                                   "vbar",   "window",  "digits"};
            // Gives no elements up to four. Pick(7) below must match the number of words in the
            // array.
            const int count = Pick(5);
            for (int i = 0; i < count; ++i)
                s += Element(words[Pick(7)]);
        }
        // The closing brace is in neither prefix nor suffix, so the two cover just the text that
        // an edit must leave alone.
        suffix = std::string(Pick(2) ? ";" : "") + " view after { }" + eol_;
        return s + "}" + suffix;
    }

    std::string prefix; // what stands before the definition, and after it
    std::string suffix;

  private:
    // Gives 0 to n - 1, both included, so n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Never returns an empty string, because a statement written without "=" needs something
    // between its name and its value.
    std::string Blank()
    {
        static const char *const inline_[] = {" ", "\t", "  ", " /* note */ "};
        // The entry with a line comment carries its own line end, without which the comment would
        // swallow the statement that follows.
        static const char *const lines[] = {"\n", "\r\n  ", "\n\t", " // note\n  "};
        if (oneLine_ || Pick(2))
            return inline_[Pick(4)];
        // Each entry holds one line end, which is fitted to eol_: for "\r\n" the blank "\n\t"
        // becomes "\r\n\t", and for "\n" the blank "\r\n  " becomes "\n  ".
        std::string b = lines[Pick(4)];
        // One line end throughout: the host's control gives replaced text
        // the script's own.
        if (std::string(eol_) == "\r\n")
            for (std::size_t at = b.find('\n'); at != std::string::npos; at = b.find('\n', at + 2))
                if (at == 0 || b[at - 1] != '\r')
                    b.insert(at++, "\r");
        if (std::string(eol_) == "\n")
            std::erase(b, '\r');
        return b;
    }
    std::string Statement(const std::string &name, const std::string &value)
    {
        return name + (Pick(2) ? Blank() + "=" + Blank() : Blank()) + value + ";" + Blank();
    }
    // Compares lower-case names, so the caller has to lower the names it takes from the value
    // list. Names not listed here get a whole number from 0 to 499.
    std::string Value(const std::string &name)
    {
        if (name == "flags")
            return Pick(2) ? "visible" : "overlay, refresh";
        if (name == "aspect" || name == "fog")
            return "1.5";
        if (name == "string" || name == "font" || name == "bmap" || name == "on_click" ||
            name == "mouse_map" || name == "dataview" || name == "genius" || name == "portal")
            return "NULL";
        return std::to_string(Pick(500));
    }
    std::string Element(const std::string &word)
    {
        std::string value;
        // A button gets the long form of eight arguments two times in three and the short one of
        // six otherwise.
        const int args = word == "button"                         ? (Pick(3) ? 8 : 6)
                         : word == "hslider" || word == "vslider" ? 7
                         : word == "window"                       ? 7
                                                                  : 6;
        for (int i = 0; i < args; ++i) {
            if (i > 0)
                value += "," + (Pick(3) == 0 ? Blank() : std::string());
            // The first two arguments are numbers, as they are the position. The others are NULL
            // or a name built from their place, so "v3" is the fourth argument.
            value += i < 2          ? std::to_string(Pick(300))
                     : Pick(3) == 0 ? "NULL"
                                    : "v" + std::to_string(i);
        }
        // Replaces the arguments built above, since digits takes a number and a format where the
        // loop would put names.
        if (word == "digits")
            value = "1, 2, 2.5, NULL, 0.5, points";
        if (Pick(2))
            value += "/*,e" + std::to_string(Pick(99)) + ",*/";
        return Statement(word, value);
    }

    std::mt19937 rng_;
    bool oneLine_ = false;
    const char *eol_ = "\n";
};

TEST_F(PreserveTest, GeneratedDefinitionsSurviveTheRoundTrip)
{
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeds 1 to 150 give each of the three kinds fifty times. The cast relies on their values
        // being 0, 1 and 2.
        const ObjectKind kind = static_cast<ObjectKind>(seed % 3);
        std::vector<std::string> names;
        {
            // A scratch model and list supply the property names of the kind, so a property added
            // to the editor is covered here without a change. name is left out because it comes
            // from the header, where the generator always writes obj.
            EditorModel m;
            m.Kind = kind;
            TKivValueList l;
            SetUpNewObject(m, l.Values(), [&] { l.ShowFrom(0); });
            for (int i = 1; i <= m.FlagsIndex; ++i)
                if (l.Entry(i).ValueName != "name")
                    names.push_back(AsciiLowerCopy(l.Entry(i).ValueName));
        }
        GeneratedDefinition gen(seed);
        const std::string script = gen.Make(kind, names);
        ASSERT_NO_FATAL_FAILURE(Open(script));
        Start(kind);
        ASSERT_NO_FATAL_FAILURE(Pick("obj"));
        const std::string read = Snapshot();
        ASSERT_NO_FATAL_FAILURE(WriteBack());
        // Stops at the first seed that fails, as the edit below would mean nothing on a script
        // that is already damaged.
        ASSERT_EQ(Script(), script);
        Start(kind);
        ASSERT_NO_FATAL_FAILURE(Pick("obj"));
        ASSERT_EQ(Snapshot(), read);

        // One edit: a property, or an element's position.
        if (kind == ObjectKind::Panel && !model.Elements.empty() && seed % 2)
            model.Elements.back().y += 1;
        else
            Type(seed % 3 ? "pos_y" : "layer", std::to_string(seed));
        // The edit may have gone straight into an element, so the list is shown again from the
        // model before the snapshot is taken.
        if (kind == ObjectKind::Panel)
            list.ShowFrom(ShowProperties(model, list.Values(), ShowPanel));
        // Taken before WriteBack and without the statements of origin, which still describe the
        // script before the edit.
        const std::string edited = ModelSnapshot();
        ASSERT_NO_FATAL_FAILURE(WriteBack());
        const std::string after = Script();
        Start(kind);
        ASSERT_NO_FATAL_FAILURE(Pick("obj"));
        EXPECT_EQ(ModelSnapshot(), edited) << after;
        // Nothing outside the definition moved.
        EXPECT_EQ(after.substr(0, gen.prefix.size()), gen.prefix);
        // If the script came out shorter than the suffix, the plain subtraction would wrap round
        // and substr would throw. With std::min the comparison simply fails.
        EXPECT_EQ(after.substr(after.size() - std::min(after.size(), gen.suffix.size())),
                  gen.suffix);
    }
}

// Every Text, View and Panel of the demo, each written back unchanged.
TEST_F(PreserveTest, TheDemoProjectSurvivesTheRoundTrip)
{
    // These files are opened where they stand in the source tree. The write goes to the host's
    // control, and the test never saves it to disk.
    const QString demo = QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo");
    const struct {
        const char *file;
        ObjectKind kind;
        const char *name;
    } objects[] = {
        {"interface.wdl", ObjectKind::Text, "title_text"},
        {"interface.wdl", ObjectKind::Text, "help_text"},
        {"interface.wdl", ObjectKind::View, "camera"},
        {"interface.wdl", ObjectKind::View, "map_view"},
        {"interface.wdl", ObjectKind::Panel, "status_panel"},
        {"main.wdl", ObjectKind::Panel, "main_panel"},
    };
    for (const auto &o : objects) {
        SCOPED_TRACE(o.name);
        DoneGlobInfos();
        // Each object gets its own host, so a replacement made for one cannot affect the next one
        // from the same file.
        host = std::make_unique<host::Host>();
        host->workspace().setProjectFolder(demo);
        path = demo + "/" + o.file;
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(*host, path));
        const std::string before = Script();
        Start(o.kind);
        ASSERT_NO_FATAL_FAILURE(Pick(o.name));
        const std::string read = Snapshot();
        ASSERT_NO_FATAL_FAILURE(WriteBack());
        EXPECT_EQ(Script(), before);
        Start(o.kind);
        ASSERT_NO_FATAL_FAILURE(Pick(o.name));
        EXPECT_EQ(Snapshot(), read);
    }
}

} // namespace
} // namespace velkora
