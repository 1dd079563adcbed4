// The tokenising definition parser and the statement-preserving writer, on
// script text alone: no window, no host.
#include "script/definitionParser.h"
#include "script/definitionWriter.h"

#include "platform/pluginState.h"
#include "platform/language.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace velkora;

namespace
{

struct Expected {
    std::string key;
    std::string value;
};

// Reduces a parsed definition to the pairs that count, in source order. Preprocessor statements,
// those of the inactive branch and a last one without its ";" are left out, so a table row lists
// only what is in force.
std::vector<Expected> LiveStatements(const SourceDefinition &def)
{
    std::vector<Expected> out;
    for (const SourceStatement &st : def.statements)
        if (st.role == StatementRole::Property && st.active && st.terminated)
            out.push_back({st.key, st.value});
    return out;
}

struct ParseCase {
    const char *label;
    std::string script;
    // Counted from 0, although the parser's messages to the user count from 1.
    int line;
    // Given in lower case; the scripts below spell it "PANEL" as well as "panel", and both are
    // found.
    const char *keyword;
    std::string name;
    std::vector<Expected> statements;
    std::string definition; // the exact bytes the definition covers
};

class ParseTable : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTable, FindsNameStatementsAndExactBytes)
{
    const ParseCase &c = GetParam();
    const SourceDefinition def = ParseDefinition(c.script, c.line, c.keyword);
    EXPECT_EQ(def.name, c.name);
    EXPECT_EQ(def.text, c.definition);
    // The offset counts bytes from the start of the whole script, not from the start of the line,
    // so it must lead back to the same text.
    EXPECT_EQ(c.script.substr(def.offset, def.text.size()), def.text);
    const std::vector<Expected> got = LiveStatements(def);
    // Stops the test when the counts differ, since the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(got.size(), c.statements.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].key, c.statements[i].key) << i;
        EXPECT_EQ(got[i].value, c.statements[i].value) << i;
    }
    // Checks all statements, not just the live ones. A range counts from the start of def.text,
    // begins at the keyword as the script spells it and takes in the closing ";". The key is the
    // lower-case form: "POS_X" is the keyword where "pos_x" is the key.
    for (const SourceStatement &st : def.statements) {
        const std::string bytes = def.text.substr(st.range.begin, st.range.size());
        EXPECT_EQ(bytes.substr(0, st.keyword.size()), st.keyword);
        if (st.terminated) {
            EXPECT_EQ(bytes.back(), ';');
        }
    }
}

const ParseCase parseCases[] = {
    {"one_line_then_multi_line",
     "PANEL a { pos_x = 10; }\r\nPANEL b {\r\n  layer = 5;\r\n}\r\n",
     0,
     "panel",
     "a",
     {{"pos_x", "10"}},
     "PANEL a { pos_x = 10; }"},
    {"tabs_and_old_syntax",
     "panel p {\n\tPOS_X\t\t10;\n}\n",
     0,
     "panel",
     "p",
     {{"pos_x", "10"}},
     "panel p {\n\tPOS_X\t\t10;\n}"},
    {"closing_line_and_spread_statement",
     "panel p {\n  BUTTON 1,2,on,off,over,\n    f1,NULL,f3;\n  string = s; }\n",
     0,
     "panel",
     "p",
     {{"button", "1,2,on,off,over, f1,NULL,f3"}, {"string", "s"}},
     "panel p {\n  BUTTON 1,2,on,off,over,\n    f1,NULL,f3;\n  string = s; }"},
    {"header_comment",
     "panel p // note\n{\n  pos_x = 1; // {old}\n}\n",
     0,
     "panel",
     "p",
     {{"pos_x", "1"}},
     "panel p // note\n{\n  pos_x = 1; // {old}\n}"},
    {"brace_in_string_and_block_comment",
     "text t {\n  string = \"a}b\";\n  /* layer = 3;\n  } */\n  layer = 4;\n}\n",
     0,
     "text",
     "t",
     {{"string", "\"a}b\""}, {"layer", "4"}},
     "text t {\n  string = \"a}b\";\n  /* layer = 3;\n  } */\n  layer = 4;\n}"},
    {"text_after_closing_brace",
     "view v { arc = 60; }; BMAP b, <x.pcx>;\n",
     0,
     "view",
     "v",
     {{"arc", "60"}},
     "view v { arc = 60; }"},
    {"after_statement_on_same_line",
     "x = 1;\nifdef hi; PANEL q{layer 2;}\n",
     1,
     "panel",
     "q",
     {{"layer", "2"}},
     "PANEL q{layer 2;}"},
    {"hash_line_is_a_comment",
     "panel p {\n# pos_x = 9;\n  pos_y = 2;\n}",
     0,
     "panel",
     "p",
     {{"pos_y", "2"}},
     "panel p {\n# pos_x = 9;\n  pos_y = 2;\n}"},
    {"writer_name_comment",
     "panel p {\r\n  BUTTON = 1, 2, a, b, c, f, g, h/*,b1,*/;\r\n}",
     0,
     "panel",
     "p",
     {{"button", "1, 2, a, b, c, f, g, h"}},
     "panel p {\r\n  BUTTON = 1, 2, a, b, c, f, g, h/*,b1,*/;\r\n}"},
};

INSTANTIATE_TEST_SUITE_P(Definitions, ParseTable, testing::ValuesIn(parseCases),
                         [](const testing::TestParamInfo<ParseCase> &info) {
                             // The label becomes part of the test's name, so it has to be unique
                             // in the table and made of letters, digits and underscores only.
                             return std::string(info.param.label);
                         });

TEST(DefinitionParser, ConditionalBranchesAndPositions)
{
    const std::string script = "// lead\r\n  PANEL p {\r\n  IFDEF HIRES;\r\n    pos_x 100;\r\n"
                               "  IFELSE;\r\n    pos_x 50;\r\n  ENDIF;\r\n  layer = 1; }; rest";
    const SourceDefinition def = ParseDefinition(script, 1, "panel");
    ASSERT_EQ(def.statements.size(), 6u);
    EXPECT_EQ(def.statements[0].role, StatementRole::Preprocessor);
    // The branch after IFDEF counts as active and the one after IFELSE does not, though nothing
    // here defines HIRES.
    EXPECT_TRUE(def.statements[1].active);
    EXPECT_EQ(def.statements[1].conditionalDepth, 1);
    EXPECT_FALSE(def.statements[3].active);
    EXPECT_TRUE(def.statements[5].active);
    EXPECT_EQ(def.statements[5].conditionalDepth, 0);
    // The range leaves out the indent before the statement and the blank after its ";".
    EXPECT_EQ(def.statements[5].range.size(), std::string("layer = 1;").size());
    EXPECT_EQ(def.startLine, 1);
    EXPECT_EQ(def.startColumn, 2);
    EXPECT_EQ(def.endLine, 7);
    // Two blanks and the ten characters of "layer = 1;" fill columns 0 to 11, a blank is at 12 and
    // the brace at 13.
    EXPECT_EQ(def.endColumn, 14); // just past "}"
    EXPECT_TRUE(def.closed);
    EXPECT_EQ(def.openConditionalsAtEnd, 0);
}

// What an exception says, "" when there is none.
std::string Refusal(const std::function<void()> &run)
{
    try {
        run();
    } catch (const std::exception &e) {
        // Only the text is kept, not the type of the exception, so callers check the type with
        // EXPECT_THROW as well.
        return e.what();
    }
    return {};
}

TEST(DefinitionParser, RefusesWhatIsNoDefinitionAndReportsAnUnclosedOne)
{
    // The message names the line, in the language of the language file.
    const struct {
        const char *script;
        int line;
        const char *english;
        const char *german; // Windows-1252
    } refused[] = {
        {"panel p {}", 3, "The script has no line 4.", "Das Skript hat keine Zeile 4."},
        {"// panel p {}", 0, "Line 1 of the script does not begin a panel definition.",
         "Zeile 1 des Skripts beginnt keine panel-Definition."},
        {"panel p;", 0, "The panel definition in line 1 has no \"{\" after its name.",
         "Die panel-Definition in Zeile 1 hat nach ihrem Namen keine \x84{\x93."},
        {"text p {}", 0, "Line 1 of the script does not begin a panel definition.",
         "Zeile 1 des Skripts beginnt keine panel-Definition."},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.script);
        for (const bool german : {false, true}) {
            SetLanguageFilePath(german ? LibraryDir() + "deutsch.ini" : "");
            EXPECT_THROW(ParseDefinition(c.script, c.line, "panel"), DefinitionError);
            EXPECT_EQ(Refusal([&] { ParseDefinition(c.script, c.line, "panel"); }),
                      german ? c.german : c.english);
        }
    }
    // The last pass left the German file set; without this the tests that follow would read German
    // messages.
    SetLanguageFilePath("");

    // A definition that the script cuts off is reported through its flags, not by an exception.
    // The open string swallows the rest, so the second statement exists but is not terminated, and
    // LiveStatements and ContentOf would both pass over it.
    const SourceDefinition open =
        ParseDefinition("text t {\n  layer = 1;\n  string = \"x", 0, "text");
    EXPECT_FALSE(open.closed);
    ASSERT_EQ(open.statements.size(), 2u);
    EXPECT_TRUE(open.statements[0].terminated);
    EXPECT_FALSE(open.statements[1].terminated);
}

TEST(DefinitionParser, SplitArgumentsKeepsCommasInStrings)
{
    // Blanks around an argument go, while an empty place between two commas stays as an empty
    // argument, so later arguments keep their positions.
    EXPECT_EQ(SplitArguments("1, 2 ,\"a,b\",,x"),
              (std::vector<std::string>{"1", "2", "\"a,b\"", "", "x"}));
    // Empty input gives one empty argument, not an empty list.
    EXPECT_EQ(SplitArguments(""), std::vector<std::string>{""});
}

// A stand-in for the editor's model: the live statements applied in order
// (the last of a name wins), elements one per statement.
const std::set<std::string> kProperties = {"pos_x", "pos_y", "layer", "bmap", "flags", "string"};
// A name in neither set, such as "pan_map" or "picture", never enters the content. The writer
// knows such a statement only from the parsed definition and has to leave it alone.
const std::set<std::string> kElements = {"button", "hslider"};

// Builds a property as an edit would: Property("layer", "6") carries the text "layer = 6;" and the
// source -1, which ties it to no statement. Properties are matched by key, so they need no source.
WrittenStatement Property(const std::string &key, const std::string &value)
{
    return {key, value, key + " = " + value + ";", -1};
}

// Turns the live statements into the content that WriteDefinition compares. Tests call it for the
// baseline and again on the written text, so both sides go through the same rules.
DefinitionContent ContentOf(const SourceDefinition &def)
{
    DefinitionContent c;
    c.name = def.name;
    for (int i = 0; i < int(def.statements.size()); ++i) {
        const SourceStatement &st = def.statements[std::size_t(i)];
        if (st.role != StatementRole::Property || !st.active || !st.terminated)
            continue;
        if (kProperties.count(st.key)) {
            // A repeated property replaces the earlier one in its place: "layer 1; layer 2;" gives
            // a single layer with the value 2.
            auto it = std::find_if(c.properties.begin(), c.properties.end(),
                                   [&](const WrittenStatement &p) { return p.key == st.key; });
            if (it == c.properties.end())
                c.properties.push_back(Property(st.key, st.value));
            else
                *it = Property(st.key, st.value);
        } else if (kElements.count(st.key)) {
            // The source is the index among all statements, preprocessor ones included, not among
            // the elements. In "IFDEF X; BUTTON 1,2;" the button has source 1. It lets the writer
            // tell an element that was moved or edited from a new one.
            c.elements.push_back({st.key, st.value, st.key + " = " + st.value + ";", i});
        }
    }
    return c;
}

using ContentEdit = std::function<void(DefinitionContent &)>;

// Changes the property where it stands or appends it. The key alone decides, so a property that
// only the inactive branch sets is not in the content and is appended as if it were new.
void Set(DefinitionContent &c, const std::string &key, const std::string &value)
{
    for (WrittenStatement &p : c.properties)
        if (p.key == key) {
            p = Property(key, value);
            return;
        }
    c.properties.push_back(Property(key, value));
}

// Removes the property from the content, which holds it once. The writer then has to take out all
// statements behind it: dropping layer from "layer 1; layer 2;" leaves neither.
void Drop(DefinitionContent &c, const std::string &key)
{
    std::erase_if(c.properties, [&](const WrittenStatement &p) { return p.key == key; });
}

struct WriteCase {
    const char *label;
    std::string definition;
    // Applied to a copy of the baseline, so the writer finds the edit by comparing the two.
    ContentEdit edit;
    std::string expected;
};

class WriteTable : public testing::TestWithParam<WriteCase>
{
};

TEST_P(WriteTable, UnchangedKeepsEveryByteAndAnEditChangesOnlyItsStatement)
{
    const WriteCase &c = GetParam();
    const SourceDefinition def = ParseDefinition(c.definition, 0, "panel");
    const DefinitionContent baseline = ContentOf(def);
    // With no difference the original bytes must come back, although the content carries tidied
    // texts such as "pos_x = 10;" for a "POS_X\t\t10;" in the script.
    EXPECT_EQ(WriteDefinition(def, baseline, baseline), c.definition);

    DefinitionContent edited = baseline;
    c.edit(edited);
    const std::string written = WriteDefinition(def, baseline, edited);
    EXPECT_EQ(written, c.expected);
    // What was written reads back as the edited content.
    const DefinitionContent again = ContentOf(ParseDefinition(written, 0, "panel"));
    ASSERT_EQ(again.properties.size(), edited.properties.size());
    for (const WrittenStatement &p : edited.properties) {
        // Looked up by key, so the place where the writer put a property does not matter here.
        auto it = std::find_if(again.properties.begin(), again.properties.end(),
                               [&](const WrittenStatement &q) { return q.key == p.key; });
        ASSERT_NE(it, again.properties.end()) << p.key;
        EXPECT_EQ(it->value, p.value);
    }
    ASSERT_EQ(again.elements.size(), edited.elements.size());
    // Elements are compared by position, because their order is part of the content.
    for (std::size_t i = 0; i < again.elements.size(); ++i)
        EXPECT_EQ(again.elements[i].value, edited.elements[i].value);
}

// Removal depends on what shares the line. A statement alone on its line takes the whole line with
// it, while one with a neighbour or a comment leaves that behind with the indent. Before "#pos_x
// 1;" a bare ";" stays, since a "#" that comes first on a line would begin a comment. Of
// duplicates, an edit rewrites the last, the one in force: "layer 1; layer 2;" set to 3 keeps the
// 1. New properties follow the last property outside an IFDEF block, and so come before the
// elements.
const WriteCase writeCases[] = {
    {"edit_keeps_neighbours", "PANEL p {\r\n\tPOS_X\t\t10; // left\r\n  layer = 5;\r\n}",
     [](DefinitionContent &c) { Set(c, "layer", "6"); },
     "PANEL p {\r\n\tPOS_X\t\t10; // left\r\n  layer = 6;\r\n}"},
    {"one_line_edit", "PANEL a { pos_x = 10; }",
     [](DefinitionContent &c) { Set(c, "pos_x", "11"); }, "PANEL a { pos_x = 11; }"},
    {"new_property_after_the_last_property", "PANEL p {\n  pos_x 1; // here\n  BUTTON 1,2;\n}",
     [](DefinitionContent &c) { Set(c, "layer", "2"); },
     "PANEL p {\n  pos_x 1; // here\n  layer = 2;\n  BUTTON 1,2;\n}"},
    {"new_property_in_one_line_definition", "PANEL a { pos_x = 10; }",
     [](DefinitionContent &c) { Set(c, "layer", "5"); }, "PANEL a { pos_x = 10; layer = 5; }"},
    {"removed_property_takes_its_line", "PANEL p {\n  pos_x = 1;\n  layer = 5;\n}",
     [](DefinitionContent &c) { Drop(c, "pos_x"); }, "PANEL p {\n  layer = 5;\n}"},
    {"removed_property_before_a_hash_keeps_it_a_statement", "PANEL p {\n  layer = 5; #pos_x 1;\n}",
     [](DefinitionContent &c) { Drop(c, "layer"); }, "PANEL p {\n  ; #pos_x 1;\n}"},
    {"removed_neighbours_sharing_a_line", "PANEL p {\n  pos_x 3; layer 1; layer 2;\n}",
     [](DefinitionContent &c) { Drop(c, "layer"); }, "PANEL p {\n  pos_x 3;\n}"},
    {"removed_line_of_neighbours", "PANEL p {\n  layer 1; layer 2;\n  pos_x 3;\n}",
     [](DefinitionContent &c) { Drop(c, "layer"); }, "PANEL p {\n  pos_x 3;\n}"},
    {"removed_first_of_a_line", "PANEL p {\n  layer 1;  pos_x 3;\n}",
     [](DefinitionContent &c) { Drop(c, "layer"); }, "PANEL p {\n  pos_x 3;\n}"},
    {"removed_line_with_trailing_blanks", "PANEL p {\r\n\tlayer 1; \t\r\n\tpos_x 3;\r\n}",
     [](DefinitionContent &c) { Drop(c, "layer"); }, "PANEL p {\r\n\tpos_x 3;\r\n}"},
    {"removed_last_on_the_closing_line", "PANEL p {\n  pos_x 3;\n  layer 1; }",
     [](DefinitionContent &c) { Drop(c, "layer"); }, "PANEL p {\n  pos_x 3;\n}"},
    {"removed_last_after_another_on_the_closing_line", "PANEL p {\n  pos_x 3; layer 1;  }",
     [](DefinitionContent &c) { Drop(c, "layer"); }, "PANEL p {\n  pos_x 3;  }"},
    {"removed_everything_of_a_one_line_definition", "PANEL a { layer = 1; layer 2; }",
     [](DefinitionContent &c) { Drop(c, "layer"); }, "PANEL a { }"},
    {"removed_before_a_line_comment", "PANEL p {\n  layer 1; // why\n  pos_x 3;\n}",
     [](DefinitionContent &c) { Drop(c, "layer"); }, "PANEL p {\n  // why\n  pos_x 3;\n}"},
    {"removed_property_sharing_a_line", "PANEL p { pos_x = 1; layer = 5; }",
     [](DefinitionContent &c) { Drop(c, "layer"); }, "PANEL p { pos_x = 1; }"},
    {"duplicate_outside_blocks_rewrites_the_last", "PANEL p {\n  layer 1;\n  layer 2;\n}",
     [](DefinitionContent &c) { Set(c, "layer", "3"); }, "PANEL p {\n  layer 1;\n  layer = 3;\n}"},
    {"single_statement_in_a_branch_is_rewritten_in_place",
     "PANEL p {\n  IFDEF HIRES;\n    pos_x 100;\n  ENDIF;\n}",
     [](DefinitionContent &c) { Set(c, "pos_x", "120"); },
     "PANEL p {\n  IFDEF HIRES;\n    pos_x = 120;\n  ENDIF;\n}"},
    {"new_property_outside_open_block_at_end",
     "PANEL p {\n  pos_y = 3;\n  IFDEF HIRES;\n    pos_x 100;\n  ENDIF;\n}",
     [](DefinitionContent &c) { Set(c, "layer", "2"); },
     "PANEL p {\n  pos_y = 3;\n  layer = 2;\n  IFDEF HIRES;\n    pos_x 100;\n  ENDIF;\n}"},
    {"unknown_statements_stay", "PANEL p {\n  PAN_MAP back;\n  PICTURE 0,0,tex,1;\n  layer = 1;\n}",
     [](DefinitionContent &c) { Set(c, "layer", "2"); },
     "PANEL p {\n  PAN_MAP back;\n  PICTURE 0,0,tex,1;\n  layer = 2;\n}"},
    {"element_edit_add_and_delete",
     "PANEL p {\n  BUTTON 1,2; // first\n  BUTTON 3,4;\n  HSLIDER 5,6;\n}",
     [](DefinitionContent &c) {
         // The three elements have the sources 0, 1 and 2. After the erase, index 1 is the slider,
         // still with source 2.
         c.elements.erase(c.elements.begin() + 1);
         // Keeping the source marks this as an edit of the HSLIDER statement, so the new text
         // takes its place.
         c.elements[1] = {"hslider", "7,8", "hslider = 7,8;", c.elements[1].source};
         // A source of -1 marks a new element; it is written after the element that precedes it in
         // the list.
         c.elements.push_back({"button", "9,9", "button = 9,9;", -1});
     },
     "PANEL p {\n  BUTTON 1,2; // first\n  hslider = 7,8;\n  button = 9,9;\n}"},
    {"element_added_after_one_in_a_branch_goes_past_endif",
     "PANEL p {\n  IFDEF X;\n    BUTTON 1,2;\n  ENDIF;\n}",
     [](DefinitionContent &c) {
         // Written right after the button, it would exist only under X, so it has to go behind the
         // ENDIF.
         c.elements.push_back({"button", "3,3", "button = 3,3;", -1});
     },
     "PANEL p {\n  IFDEF X;\n    BUTTON 1,2;\n  ENDIF;\n  button = 3,3;\n}"},
    {"element_moved_to_the_front", "PANEL p {\n  BUTTON 1,1;\n  BUTTON 2,2;\n}",
     [](DefinitionContent &c) { std::swap(c.elements[0], c.elements[1]); },
     "PANEL p {\n  BUTTON 2,2;\n  BUTTON 1,1;\n}"},
    {"renamed_header", "PANEL p // note\n{ layer 1;\n}",
     [](DefinitionContent &c) {
         // The header text replaces all from "PANEL" to the brace, so the note and the line break
         // go with it, and the body follows unchanged. The read-back does not compare names; the
         // expected text covers the new one.
         c.name = "q";
         c.header = "PANEL q {";
     },
     "PANEL q { layer 1;\n}"},
};

INSTANTIATE_TEST_SUITE_P(Definitions, WriteTable, testing::ValuesIn(writeCases),
                         [](const testing::TestParamInfo<WriteCase> &info) {
                             return std::string(info.param.label);
                         });

TEST(DefinitionWriter, RefusesAnEditThatHasNoUnambiguousPlace)
{
    struct Case {
        std::string definition;
        ContentEdit edit;
        const char *named; // what the refusal names
    };
    // In the first row both branches set pos_x, and in the second one statement is inside a block
    // and one outside, so a single value does not say which is meant. In the last row the block
    // has no ENDIF, so there is no place behind it for the new button.
    const Case cases[] = {
        {"PANEL p {\n  IFDEF HIRES;\n    pos_x 100;\n  IFELSE;\n    pos_x 50;\n  ENDIF;\n}",
         [](DefinitionContent &c) { Set(c, "pos_x", "120"); }, "\"pos_x\""},
        {"PANEL p {\n  pos_x 1;\n  IFDEF HIRES;\n    pos_x 100;\n  ENDIF;\n}",
         [](DefinitionContent &c) { Drop(c, "pos_x"); }, "\"pos_x\""},
        // Set only in the branch the editor does not show.
        {"PANEL p {\n  IFDEF HIRES;\n  IFELSE;\n    layer 2;\n  ENDIF;\n}",
         [](DefinitionContent &c) { Set(c, "layer", "3"); }, "\"layer\""},
        {"PANEL p {\n  IFDEF HIRES;\n    BUTTON 1,2;\n}",
         [](DefinitionContent &c) {
             c.elements.push_back({"button", "3,3", "button = 3,3;", -1});
         },
         "\"button\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.definition);
        const SourceDefinition def = ParseDefinition(c.definition, 0, "panel");
        const DefinitionContent baseline = ContentOf(def);
        DefinitionContent edited = baseline;
        c.edit(edited);
        // Only the edit is refused: the definitions themselves parse, and writing one back
        // unchanged works.
        EXPECT_THROW(WriteDefinition(def, baseline, edited), DefinitionRefused);
        // The user learns what, in which object, and that nothing was written.
        const std::string told = Refusal([&] { WriteDefinition(def, baseline, edited); });
        // The key is searched for with its quotes, so the name has to appear as a quoted word and
        // not merely inside another one.
        EXPECT_NE(told.find(c.named), std::string::npos) << told;
        EXPECT_NE(told.find("definition of \"p\""), std::string::npos) << told;
        EXPECT_NE(told.find("nothing was written"), std::string::npos) << told;
        // The other branch's statements are no edit of their own.
        EXPECT_EQ(WriteDefinition(def, baseline, baseline), c.definition);
    }
}

} // namespace
