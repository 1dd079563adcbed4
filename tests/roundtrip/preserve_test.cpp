// Real scripts through the whole round trip: pick an object, select it in the
// script, write it back and replace the selection. Unchanged, the script
// stays byte for byte; after one edit only that statement changes.
#include "controls/kivvaluelist.h"
#include "editor/editRules.h"
#include "editor/objectIO.h"
#include "editor/propertySets.h"
#include "fakeEditorWindow.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/globInfos.h"
#include "platform/numberformat.h"
#include "pluginOnHost.h"
#include "script/objectWriter.h"
#include "script/roundTrip.h"

#include <editorcontrol.h>
#include <host.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

class PreserveTest : public ::testing::Test
{
  public:
    void TearDown() override
    {
        DoneGlobInfos();
        SetDecimalSeparatorForTesting(0);
    }

    void Open(const std::string &script)
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("main.wdl");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(script));
        f.close();
        DoneGlobInfos();
        host = std::make_unique<host::Host>();
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(*host, path));
        CharCase = 0;
        SetDecimalSeparatorForTesting(separator);
    }
    std::string Script() { return FromQString(host->workspace().control(path)->text()); }

    void Start(ObjectKind kind)
    {
        kind_ = kind;
        model = EditorModel();
        model.Kind = kind;
        window = test::FakeEditorWindow();
        SetUpNewObject(model, list);
        list.OnObjectLeave = [this](TKivValueList *, int index, std::string &newValue,
                                    const std::string &old, bool &leave) {
            LeaveEntry({model, list.Values(), kind_, ShowPanel, false, ChannelIfAny(), window},
                       index, newValue, old, leave);
        };
    }
    void Pick(const std::string &name)
    {
        origin = ReadObject(Channel(), model, list, kind_, name, window);
        ASSERT_TRUE(origin.has_value()) << name;
    }
    // As the user types a value and leaves the entry.
    void Type(const std::string &name, const std::string &value)
    {
        const int index = list.Values().IndexOf(name);
        ASSERT_GE(index, 0) << name;
        list.LeaveAndSelect(index, true);
        list.SetEditorText(value);
        list.CommitValue();
    }
    // Select, then Replace, as the two buttons do.
    void WriteBack()
    {
        ASSERT_TRUE(SelectObjectInScript(Channel(), dialogs, "Editor", kind_,
                                         WantedObjectName(model, list.Values(), kind_)));
        const std::string text = WriteObject(model, list, kind_, {}, &*origin);
        ReplaceSelectionInScript(Channel(), text);
    }

    // The whole model as text: entries, panel record, elements, and every
    // statement of the definition read, those the editor does not know
    // included.
    std::string Snapshot() const
    {
        std::string s;
        for (int i = 0; i < list.Count(); ++i)
            s += list.Entry(i).ValueName + "=" + list.Entry(i).ValueText + "\n";
        const TPanelProperties &p = model.PanelProperties;
        for (const std::string *f : {&p.name, &p.bmap, &p.layer, &p.pos_x, &p.pos_y, &p.on_click,
                                     &p.alpha, &p.mouse_map, &p.flags})
            s += *f + "|";
        s += "\n";
        for (const TPanelSubElement &e : model.Elements)
            s += FormatElement(e) + "\n";
        for (const SourceStatement &st : origin->source.statements)
            s += st.key + ":" + st.value + ":" + std::to_string(st.active) + "\n";
        return s;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<host::Host> host;
    ScriptedDialogs dialogs;
    EditorModel model;
    TKivValueList list;
    test::FakeEditorWindow window;
    ObjectKind kind_ = ObjectKind::Text;
    std::optional<DefinitionOrigin> origin;
    char separator = '.';
};

struct Case {
    const char *label;
    ObjectKind kind;
    std::string script;
    const char *pick;
    const char *readBefore; // another object read into the editor first, or null
    std::vector<std::pair<std::string, std::string>> read; // entries after reading
    std::function<void(PreserveTest &)> edit;
    std::string edited; // the whole script after the edit is written back
};

class PreserveTable : public PreserveTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(PreserveTable, UnchangedKeepsTheScriptAndAnEditChangesOnlyItsStatement)
{
    const Case &c = GetParam();
    for (const char s : {'.', ','}) {
        SCOPED_TRACE(std::string("decimal separator ") + s);
        separator = s;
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
        Start(c.kind);
        ASSERT_NO_FATAL_FAILURE(Pick(c.pick));
        EXPECT_EQ(Snapshot(), model0);

        c.edit(*this);
        ASSERT_NO_FATAL_FAILURE(WriteBack());
        EXPECT_EQ(Script(), c.edited);
        EXPECT_EQ(dialogs.Count("error"), 0);
    }
}

void SetY(PreserveTest &t, std::size_t element, int y)
{
    t.model.Elements.at(element).y = y;
}

const std::string kLongList = [] {
    std::string s = "s0";
    for (int i = 1; i < 40; ++i)
        s += ", s" + std::to_string(i);
    return s;
}();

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
     "DEFINE BX, 40;\npanel p {\n  button = BX, 5, NULL, NULL, NULL, f1, f2, f3/*,BUTTON,*/;\n"
     "  HBAR 1,2,100,NULL,0.5,v;\n}\n"},
    {"unknown_statements_are_kept_in_place",
     ObjectKind::Panel,
     "panel p {\n  PAN_MAP back;\n  PICTURE 0,0,tex,1;\n  layer = 1;\n}\n",
     "p",
     nullptr,
     {{"layer", "1"}},
     [](PreserveTest &t) { t.Type("layer", "2"); },
     "panel p {\n  PAN_MAP back;\n  PICTURE 0,0,tex,1;\n  layer = 2;\n}\n"},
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

INSTANTIATE_TEST_SUITE_P(Cases, PreserveTable, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(PreserveTest, AnEditInsideBranchesIsRefusedAndNothingIsWritten)
{
    const std::string script = "panel p {\n  IFDEF HIRES;\n    pos_x 100;\n  IFELSE;\n"
                               "    pos_x 50;\n  ENDIF;\n}\n";
    ASSERT_NO_FATAL_FAILURE(Open(script));
    Start(ObjectKind::Panel);
    ASSERT_NO_FATAL_FAILURE(Pick("p"));
    Type("pos_x", "120");
    ASSERT_TRUE(SelectObjectInScript(Channel(), dialogs, "Editor", kind_, "p"));
    EXPECT_THROW(WriteObject(model, list, kind_, {}, &*origin), DefinitionRefused);
    EXPECT_EQ(Script(), script);
}

} // namespace
} // namespace velkora
