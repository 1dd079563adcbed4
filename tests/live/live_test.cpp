// An editor following the host's script as the user types, and writing its
// edits into the script as they are made, on the host core's in-memory
// control.
#include "controllerEntries.h"
#include "editor/editorController.h"
#include "editor/liveFollow.h"
#include "editorOnHost.h"
#include "platform/codePage.h"
#include "platform/pluginState.h"

#include <editnotifier.h>
#include <editorcontrol.h>

#include <QDir>
#include <QFile>

#include <random>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

using host::TextPos;

// Joins a host script and an editor controller in one process. Put and Cut type into the script,
// and Leave edits a property in the editor. Script edits reach the controller through the
// notifier, which the tests flush by hand rather than waiting for the pause.
class LiveTest : public test::EditorOnHost
{
  protected:
    void SetUp() override
    {
        // A fatal failure inside a called function only returns from that function, so this
        // wrapper is needed to stop the set-up here as well.
        ASSERT_NO_FATAL_FAILURE(EditorOnHost::SetUp());
        QObject::connect(&notifier, &host::ScriptEditNotifier::edited,
                         [this](const QString &path, int first, int last) {
                             // The edit goes through its text form and back, so the host's writing
                             // and the plugin's parsing of an event item have to agree in each
                             // test that flushes.
                             const std::string item = FromQString(
                                 host::ScriptEditNotifier::EventItem(path, first, last));
                             const std::optional<ScriptEdit> edit = ParseScriptEditItem(item);
                             ASSERT_TRUE(edit) << item;
                             controller.FollowScriptEdit(*edit);
                         });
    }
    void TearDown() override
    {
        // The choice is kept beyond the plugin's run, so it is switched off here lest the next
        // test start with writing on.
        SetWriteAsYouEdit(false);
        EditorOnHost::TearDown();
    }
    // Opens `script` as main.wdl and reads the object `name` of `kind`.
    void Start(const std::string &script, const std::string &name,
               ObjectKind kind = ObjectKind::Text)
    {
        file = Write("main.wdl", script);
        ASSERT_NO_FATAL_FAILURE(StartPlugin("main.wdl"));
        CharCase = 0;
        // Fetched anew on each Start, because a test may have closed the script in between and the
        // earlier pointer would be stale.
        control = static_cast<host::MemoryEditorControl *>(
            host.workspace().control(ToQString(file)).get());
        ASSERT_TRUE(control);
        controller.Kind = kind;
        controller.NewObject();
        ASSERT_TRUE(controller.Pick(Channel(), name, false, false));
        // Gives a known starting point: from here on, Written() turning false means that the
        // editor holds something the script does not.
        controller.Document.MarkWritten();
    }
    std::string Script() const { return FromQString(control->text()); }
    void Put(TextPos at, const std::string &text)
    {
        control->setSelection({at, at});
        control->replaceSelection(ToQString(text));
    }
    void Cut(TextPos from, TextPos to)
    {
        control->setSelection({from, to});
        control->replaceSelection(QString());
    }
    // The counterpart of Put: a change made on the editor's side, which reaches the script only
    // when writing as you edit is on.
    void Leave(const std::string &name, const std::string &typed)
    {
        test::LeaveAsTyped(controller, name, typed);
    }
    std::string Value(const std::string &name) { return controller.State().Values.GetValue(name); }
    // Counts the steps in the history, including undone ones: after two steps and two undos it is
    // still 2.
    int Steps() { return controller.Document.History().count(); }

    host::ScriptEditNotifier notifier{host.workspace()};
    EditorController controller;
    host::MemoryEditorControl *control = nullptr;
    std::string file;
};

const char kScript[] = "text before { pos_x = 5; }\n"
                       "text t {\n"
                       "  pos_x = 1;\n"
                       "}\n";

TEST_F(LiveTest, TypingCharacterByCharacterTheEditorFollowsEachStateThatParses)
{
    ASSERT_NO_FATAL_FAILURE(Start(kScript, "t"));
    // The value shown for pos_y while the script does not set it; an empty y in the table stands
    // for this.
    const std::string unsetY = Value("pos_y");
    // One key each, typed at the caret; 0 for a state that parses, else the
    // line the note names. While a state does not parse the values stay.
    const struct {
        // A line of -1 goes on from where the last key left the caret. The first key goes to
        // column 11, between the "1" and its ";", which makes 12.
        TextPos at; // where the caret goes first, when given
        char key;
        const char *x;
        const char *y;
        // Counted from 1, as the note shows it to the user, while the positions in `at` count from
        // 0.
        int noParse;
    } keys[] = {
        {{2, 11}, '2', "12", "", 0},
        {{-1, 0}, '3', "123", "", 0},
        {{2, 14}, ' ', "123", "", 0},
        // A statement that the "}" cuts off before its ";".
        {{-1, 0}, 'p', "123", "", 3},
        {{-1, 0}, 'o', "123", "", 3},
        {{-1, 0}, 's', "123", "", 3},
        {{-1, 0}, '_', "123", "", 3},
        {{-1, 0}, 'y', "123", "", 3},
        {{-1, 0}, '=', "123", "", 3},
        {{-1, 0}, '7', "123", "", 3},
        {{-1, 0}, ';', "123", "7", 0},
        // A comment that hides the "}" leaves the definition open.
        {{-1, 0}, '/', "123", "7", 3},
        {{-1, 0}, '*', "123", "7", 2},
        {{-1, 0}, '*', "123", "7", 2},
        {{-1, 0}, '/', "123", "7", 0},
        // An IFDEF without its ENDIF.
        {{3, 0}, 'i', "123", "7", 4},
        {{-1, 0}, 'f', "123", "7", 4},
        {{-1, 0}, 'd', "123", "7", 4},
        {{-1, 0}, 'e', "123", "7", 4},
        {{-1, 0}, 'f', "123", "7", 4},
        {{-1, 0}, ';', "123", "7", 4},
        {{-1, 0}, 'e', "123", "7", 4},
        {{-1, 0}, 'n', "123", "7", 4},
        {{-1, 0}, 'd', "123", "7", 4},
        {{-1, 0}, 'i', "123", "7", 4},
        {{-1, 0}, 'f', "123", "7", 4},
        {{-1, 0}, ';', "123", "7", 0},
    };
    TextPos caret;
    int parsed = 0;
    for (const auto &k : keys) {
        if (k.at.line >= 0)
            caret = k.at;
        Put(caret, std::string(1, k.key));
        ++caret.column;
        // Flushed after each key, so the editor sees every state in between and not merely the
        // finished text.
        notifier.flush();
        SCOPED_TRACE(Script());
        EXPECT_EQ(Value("pos_x"), k.x);
        EXPECT_EQ(Value("pos_y"), *k.y ? std::string(k.y) : unsetY);
        if (k.noParse) {
            EXPECT_EQ(controller.LiveNote,
                      "the definition does not parse at line " + std::to_string(k.noParse));
        } else {
            ++parsed;
            EXPECT_EQ(controller.LiveNote, "");
            EXPECT_TRUE(controller.Document.Written());
        }
    }
    EXPECT_EQ(Script(), "text before { pos_x = 5; }\n"
                        "text t {\n"
                        "  pos_x = 123; pos_y=7;/**/\n"
                        "ifdef;endif;}\n");
    // Each update from the script is one step of the editor's history.
    EXPECT_EQ(Steps(), parsed);
    // The three undone steps are, from the last, the IFDEF, the comment and the pos_y statement,
    // so pos_y is unset again while pos_x keeps 123. The script is not touched, which is why the
    // state no longer counts as written.
    controller.Undo();
    controller.Undo();
    controller.Undo();
    EXPECT_EQ(Value("pos_y"), unsetY);
    EXPECT_EQ(Value("pos_x"), "123");
    EXPECT_FALSE(controller.Document.Written());
}

TEST_F(LiveTest, OnlyAnEditThatTouchesTheDefinitionReadsIt)
{
    ASSERT_NO_FATAL_FAILURE(Start(kScript, "t"));
    Put({0, 21}, "0");
    notifier.flush();
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Value("pos_x"), "1");

    // The definition changes, but the host names other lines: not read.
    Put({2, 10}, "4");
    controller.FollowScriptEdit({file, 0, 0});
    EXPECT_EQ(Value("pos_x"), "1");
    controller.FollowScriptEdit({file, 4, 9});
    EXPECT_EQ(Value("pos_x"), "1");
    // Another script's edit of those lines neither.
    controller.FollowScriptEdit({file + ".other", 1, 3});
    EXPECT_EQ(Value("pos_x"), "1");
    controller.FollowScriptEdit({file, 3, 3});
    EXPECT_EQ(Value("pos_x"), "41");
    EXPECT_EQ(Steps(), 1);

    // Lines added above move the definition; an edit in it is still found.
    Put({0, 0}, "var a;\nvar b;\n");
    notifier.flush();
    EXPECT_EQ(Steps(), 1);
    Put({4, 12}, "2");
    notifier.flush();
    EXPECT_EQ(Value("pos_x"), "412");
    // And an edit there that names the old lines no more is not taken for it.
    Put({2, 0}, "text t2 { pos_x = 3; }\n");
    notifier.flush();
    EXPECT_EQ(Value("pos_x"), "412");
    EXPECT_EQ(Steps(), 2);
}

TEST_F(LiveTest, ARenamedDeletedOrMovedDefinitionIsToldInOneLineAndTheEditorKeepsItsState)
{
    const std::string inc = Write("inc.wdl", "text t { pos_x = 77; }\n");
    const std::string script = std::string(kScript) + "include <inc.wdl>;\n";
    const std::string main = FromQString(Path("main.wdl"));
    // Each case takes t out of main.wdl. In the third the script also includes inc.wdl, which has
    // a t of its own, so the note tells of a new place instead of a missing object.
    const struct {
        const char *name;
        std::string script;
        TextPos from, to;
        const char *with;
        std::string note;
    } cases[] = {
        {"renamed", kScript, {1, 5}, {1, 6}, "u", "\"t\" is no longer defined in " + main},
        {"deleted", kScript, {1, 0}, {3, 2}, "", "\"t\" is no longer defined in " + main},
        {"moved", script, {1, 0}, {4, 0}, "", "\"t\" is now defined in " + inc},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start(c.script, "t"));
        // An edit that exists in the editor alone. It would be lost if the changed script were
        // read over the editor's state.
        Leave("pos_y", "9");
        const EditorState before = controller.State();
        control->setSelection({c.from, c.to});
        control->replaceSelection(c.with);
        notifier.flush();
        EXPECT_EQ(controller.State(), before);
        EXPECT_NE(controller.LiveNote.find(c.note), std::string::npos) << controller.LiveNote;
        EXPECT_EQ(controller.LiveNote.find('\n'), std::string::npos);
        // Ends the plugin's run and closes the script, so the next case can start afresh with its
        // own main.wdl.
        DoneGlobInfos();
        host.workspace().closeScript(ToQString(file));
    }
    // Picking again reads the one the host knows now.
    ASSERT_NO_FATAL_FAILURE(Start(script, "t"));
    Cut({1, 0}, {4, 0});
    notifier.flush();
    ASSERT_TRUE(controller.Pick(Channel(), "t", false, false));
    EXPECT_EQ(Value("pos_x"), "77");
    // A successful Pick also clears the note about the moved definition.
    EXPECT_EQ(controller.LiveNote, "");
}

TEST_F(LiveTest, WriteAsYouEditChangesExactlyTheStatementAndUndoesInTheScript)
{
    const std::string script = "text before { pos_x = 5; }\n"
                               "text t {\n"
                               "  pos_x = 1; // one\n"
                               "  layer = 2;\n"
                               "}\n"
                               "text after { pos_x = 7; }\n";
    ASSERT_NO_FATAL_FAILURE(Start(script, "t"));
    SetWriteAsYouEdit(true);
    // A selection and a scroll position away from the edit, to show that writing the statement
    // leaves the user's place in the script alone.
    control->setSelection({{5, 3}, {5, 5}});
    control->setFirstVisibleLine(4);
    std::string edited = script;
    // The neighbours set 5 and 7, so the first "= 1;" is the one in t. The rest of that line, with
    // its comment, has to stay as it is.
    edited.replace(edited.find("= 1;"), 4, "= 25;");

    Leave("pos_x", "25");
    EXPECT_EQ(Script(), edited);
    EXPECT_TRUE(controller.Document.Written());
    EXPECT_EQ(control->selection(), (host::TextRange{{5, 3}, {5, 5}}));
    EXPECT_EQ(control->firstVisibleLine(), 4);
    // The script's report of that edit is no edit of the user's.
    notifier.flush();
    // The one step is the edit made in the editor. Reading the written text back as a change would
    // add a second.
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Script(), edited);

    // One undo in the script takes the whole edit back, and the editor follows.
    ASSERT_TRUE(control->undo());
    EXPECT_EQ(Script(), script);
    notifier.flush();
    EXPECT_EQ(Value("pos_x"), "1");
    // Following the script's undo is a new step in the editor's history rather than an undo of the
    // first, which is why the editor's own undo below brings back 25.
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(Script(), script);

    // An undo in the editor puts its earlier statement back into the script.
    controller.Undo();
    EXPECT_EQ(Value("pos_x"), "25");
    EXPECT_EQ(Script(), edited);
    controller.Undo();
    EXPECT_EQ(Script(), script);
    notifier.flush();
    // The two editor undos wrote into the script, and their report is again not taken as a user's
    // edit, so no step is added.
    EXPECT_EQ(Steps(), 2);
    EXPECT_TRUE(controller.Document.Written());

    // A statement of its own line moves what follows down, the caret with it.
    control->setSelection({{5, 3}, {5, 3}});
    Leave("pos_y", "30");
    EXPECT_NE(Script().find("pos_y = 30;"), std::string::npos) << Script();
    const host::TextRange caret = control->selection();
    EXPECT_EQ(FromQString(control->line(caret.start.line)), "text after { pos_x = 7; }");
    EXPECT_EQ(caret.start.column, 3);
    // The first 36 characters are the neighbour's line with 27 and the header of t with 9. The 26
    // compared at the end are the line of the definition after it.
    EXPECT_EQ(Script().substr(0, 36), script.substr(0, 36));
    EXPECT_EQ(Script().substr(Script().size() - 26), script.substr(script.size() - 26));
}

TEST_F(LiveTest, WithoutTheOptionOrWithoutAPlaceForTheEditNothingIsWritten)
{
    const std::string script = "text t {\n"
                               "  pos_x = 1;\n"
                               "  ifdef wide;\n"
                               "  pos_x = 2;\n"
                               "  endif;\n"
                               "  layer = 1;\n"
                               "}\n";
    ASSERT_NO_FATAL_FAILURE(Start(script, "t"));
    // Writing is still off, so the value stays in the editor and the state counts as not written.
    Leave("layer", "4");
    EXPECT_EQ(Script(), script);
    EXPECT_FALSE(controller.Document.Written());

    // Set inside an IFDEF branch and outside it: the writer cannot tell where
    // the change belongs, so nothing is written on a guess.
    SetWriteAsYouEdit(true);
    Leave("pos_x", "6");
    EXPECT_EQ(Script(), script);
    EXPECT_FALSE(controller.Document.Written());
    // A refused write has to tell the user which property it concerns and why.
    EXPECT_NE(controller.LiveNote.find("pos_x"), std::string::npos) << controller.LiveNote;
    EXPECT_NE(controller.LiveNote.find("IFDEF"), std::string::npos) << controller.LiveNote;
}

// Random typing in a definition of the demo, mixed with edits in the editor
// written as they are made: whatever the states in between, nothing outside
// the definition ever changes, by the user's keys or by the editor's writing.
TEST_F(LiveTest, RandomKeystrokesOnTheDemoNeverChangeAByteOutsideTheEditedDefinition)
{
    const QDir demo(QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo"));
    // The demo is copied into the test's own folder, so the keys never reach the source files.
    for (const QString &name : demo.entryList({"*.wdl"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(demo.filePath(name), Path(FromQString(name))));
    QString error;
    ASSERT_TRUE(host.workspace().openScript(Path("main.wdl"), &error)) << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(StartPlugin("interface.wdl"));
    CharCase = 0;
    control = static_cast<host::MemoryEditorControl *>(
        host.workspace().control(Path("interface.wdl")).get());
    ASSERT_TRUE(control);
    SetWriteAsYouEdit(true);
    controller.Kind = ObjectKind::Text;
    controller.NewObject();
    const QString original = control->text();
    const qsizetype header = original.indexOf("TEXT title_text");
    const qsizetype bodyStart = original.indexOf('{', header) + 1;
    const qsizetype close = original.indexOf('}', bodyStart);
    ASSERT_GT(header, 0);
    ASSERT_GT(close, bodyStart);
    // Everything up to and including the "{" is the prefix, and everything from the "}" on is the
    // suffix. The keys and deletions go between the two.
    const QString prefix = original.left(bodyStart);
    // The closing "}" stays, so the definition never reaches past it.
    const QString suffix = original.mid(close);
    // Braces, separators and line breaks make broken states likely. There is no slash or quote
    // among them, so no comment or string can open and swallow the closing "}".
    const QString keys = QStringLiteral(" ;=,{}\n\tabxyz_0129");
    const char *const properties[] = {"pos_x", "pos_y", "layer", "red"};

    // A fixed seed, with plain remainders instead of the library's distributions, whose results
    // may differ between implementations, so a failing sequence can be run again.
    std::mt19937 random(20261231);
    for (int sequence = 0; sequence < 1000; ++sequence) {
        // Each sequence starts from the original text. The flush hands over the reset before Pick
        // reads the object, so it cannot arrive later as if it were one of the keys.
        control->setText(original);
        notifier.flush();
        ASSERT_TRUE(controller.Pick(Channel(), "title_text", false, false));
        controller.Document.MarkWritten();
        // A record of the actions so far, printed on failure; a typed line break appears as "|".
        std::string done;
        for (int key = 0; key < 10; ++key) {
            const QString now = control->text();
            const qsizetype from = prefix.size();
            // The end of the body, measured from the end of the text, since its length changes
            // with every key.
            const qsizetype to = now.size() - suffix.size();
            // Out of ten, two are edits in the editor, two delete a character and six type one.
            // With an empty body there is nothing to delete, so a key is typed instead.
            const unsigned what = random() % 10;
            if (what >= 8) {
                const std::string property = properties[random() % 4];
                const std::string value = std::to_string(random() % 1000);
                const EditorState before = controller.State();
                Leave(property, value);
                done += " [" + property + "=" + value + "]";
                // A change written: the script holds what the editor shows.
                if (controller.State() == before) {
                } else if (controller.Document.Written()) {
                    // Reads the definition afresh from the script. Its text must be the one the
                    // controller remembers as seen, or the next event would be taken for a change
                    // by the user.
                    const std::optional<ParsedDefinition> read =
                        ReadDefinition(Channel(), ObjectKind::Text, "title_text");
                    ASSERT_TRUE(read);
                    EXPECT_EQ(read->source.text, controller.SeenDefinition) << done;
                    // A second controller that knows nothing but the script must arrive at the
                    // same value.
                    EditorController again;
                    again.Kind = ObjectKind::Text;
                    again.NewObject();
                    ASSERT_TRUE(again.Pick(Channel(), "title_text", false, false));
                    EXPECT_EQ(again.State().Values.GetValue(property), Value(property)) << done;
                } else {
                    // An edit that could not be written may not go by in silence: the note has to
                    // say something.
                    EXPECT_NE(controller.LiveNote, "") << done;
                }
            } else if (what >= 6 && to > from) {
                const qsizetype at = from + qsizetype(random() % unsigned(to - from));
                const host::LineTable lines(now);
                control->setSelection({lines.position(now, at), lines.position(now, at + 1)});
                control->replaceSelection(QString());
                done += " del";
            } else {
                // The + 1 admits the place right before the closing "}", which is also the only
                // one left when the body is empty.
                const qsizetype at = from + qsizetype(random() % unsigned(to - from + 1));
                const QChar c = keys[qsizetype(random() % unsigned(keys.size()))];
                const host::LineTable lines(now);
                control->setSelection({lines.position(now, at), lines.position(now, at)});
                control->replaceSelection(QString(c));
                done += std::string(" '") + (c == '\n' ? '|' : char(c.unicode())) + "'";
            }
            notifier.flush();
            const QString after = control->text();
            // The length is checked because prefix and suffix could otherwise overlap: "aba"
            // starts with "ab" and ends with "ba", yet does not hold both.
            ASSERT_TRUE(after.startsWith(prefix) && after.endsWith(suffix) &&
                        after.size() >= prefix.size() + suffix.size())
                << "sequence " << sequence << ":" << done << "\n"
                << FromQString(after);
        }
    }
    // States that do not parse are normal while typing and must not raise an error dialog.
    EXPECT_EQ(dialogs.Count("error"), 0);
}

TEST_F(LiveTest, AnEditWhoseScriptIsNotTheActiveOneIsNotWrittenAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(Start(kScript, "t"));
    SetWriteAsYouEdit(true);
    // This makes other.wdl the active script, while t stays defined in main.wdl.
    Write("other.wdl", "var o = 1;\n", true);
    Leave("pos_x", "8");
    EXPECT_EQ(Script(), kScript);
    EXPECT_FALSE(controller.Document.Written());
    EXPECT_EQ(controller.LiveNote, "\"t\" is defined in " + file +
                                       ", which is not the active script; the edit was not "
                                       "written into it.");
    // Active again, the next edit writes the object as the editor has it.
    ASSERT_TRUE(host.workspace().activateScript(ToQString(file)));
    Leave("layer", "3");
    EXPECT_NE(Script().find("pos_x = 8;"), std::string::npos) << Script();
    EXPECT_NE(Script().find("layer = 3;"), std::string::npos) << Script();
    EXPECT_TRUE(controller.Document.Written());
    EXPECT_EQ(controller.LiveNote, "");
}

TEST_F(LiveTest, AnElementEditedInAPanelIsWrittenAndTheElementStaysShown)
{
    const std::string script = "panel p {\n"
                               "  pos_x = 1;\n"
                               "  button = 4, 5, NULL, NULL, NULL, f1, f2, f3;\n"
                               "}\n"
                               "function f1() { }\nfunction f2() { }\nfunction f3() { }\n";
    ASSERT_NO_FATAL_FAILURE(Start(script, "p", ObjectKind::Panel));
    SetWriteAsYouEdit(true);
    // Shows the panel's first element, so that the "x" edited next is the button's first number
    // and not a property of the panel.
    controller.Document.ShowTarget([&] {
        EditorState &state = controller.State();
        ASSERT_EQ(ShowProperties(state.Model, state.Values, 0), 0);
        state.ShownElement = 0;
    });
    Leave("x", "44");
    std::string edited = script;
    edited.replace(edited.find("4, 5"), 4, "44, 5");
    EXPECT_EQ(Script(), edited);
    EXPECT_EQ(controller.State().ShownElement, 0);
    EXPECT_EQ(Value("x"), "44");
    EXPECT_TRUE(controller.Document.Written());

    // A drag goes into the script when the mouse lets go, as one step there.
    const int drag = controller.BeginDrag();
    controller.MoveElement(drag, 0, 50, 6);
    controller.MoveElement(drag, 0, 60, 7);
    EXPECT_EQ(Script(), edited);
    controller.EndDrag();
    std::string dragged = script;
    dragged.replace(dragged.find("4, 5"), 4, "60, 7");
    EXPECT_EQ(Script(), dragged);
    // So does the drag of a selection.
    controller.SelectElements({0});
    const int group = controller.BeginDrag();
    // MoveSelected takes distances, and they add up: 60 + 5 + 5 = 70 and 7 + 0 + 1 = 8.
    controller.MoveSelected(group, 5, 0);
    controller.MoveSelected(group, 5, 1);
    EXPECT_EQ(Script(), dragged);
    controller.EndDrag();
    std::string moved = script;
    moved.replace(moved.find("4, 5"), 4, "70, 8");
    EXPECT_EQ(Script(), moved);
    // Each undo in the script takes back one whole drag, not one mouse move.
    ASSERT_TRUE(control->undo());
    EXPECT_EQ(Script(), dragged);
    ASSERT_TRUE(control->undo());
    EXPECT_EQ(Script(), edited);
}

TEST_F(LiveTest, WriteAsYouEditIsOffUntilChosenAndTheChoiceIsKept)
{
    ASSERT_NO_FATAL_FAILURE(Start(kScript, "t"));
    EXPECT_FALSE(WriteAsYouEdit());
    SetWriteAsYouEdit(true);
    // Ending and starting the plugin's state shows that the choice was stored and not just held in
    // memory. Both values are tried, since off is also the default.
    DoneGlobInfos();
    InitGlobInfos("Velkora", host::Host::callback());
    EXPECT_TRUE(WriteAsYouEdit());
    SetWriteAsYouEdit(false);
    DoneGlobInfos();
    InitGlobInfos("Velkora", host::Host::callback());
    EXPECT_FALSE(WriteAsYouEdit());
}

TEST(LiveFollowParts, TheEventItemAndWhereADefinitionStopsParsing)
{
    // An item is the first line, the last line and the path. It is refused when the lines are
    // reversed, negative or not numbers, and when the path is empty or absent.
    const struct {
        const char *item;
        std::optional<ScriptEdit> edit;
    } items[] = {
        {"3:7:/p/a:b.wdl", ScriptEdit{"/p/a:b.wdl", 3, 7}},
        {"0:0:x", ScriptEdit{"x", 0, 0}},
        {"7:3:x", std::nullopt},
        {"a:3:x", std::nullopt},
        {"-1:3:x", std::nullopt},
        {"1:3:", std::nullopt},
        {"1:3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : items)
        EXPECT_EQ(ParseScriptEditItem(c.item), c.edit) << c.item;

    // Lines count from 1. A statement without its ";" is reported on its own line, a missing "}"
    // on the line that opened the definition, and a missing ENDIF on the line of the "}". A "}"
    // inside a comment closes nothing.
    const struct {
        const char *text;
        std::optional<int> line;
    } definitions[] = {
        {"text t {\n  pos_x = 1;\n}\n", std::nullopt},
        {"text t {\n  /* } */ pos_x = 1;\n}\n", std::nullopt},
        {"text t {\n  pos_x = 1\n}\n", 2},
        {"text t {\n  pos_x = 1;\n", 1},
        {"text t {\n  ifdef a;\n  pos_x = 1;\n}\n", 4},
        {"text t {\n  ifdef a;\n  pos_x = 1;\n  endif;\n}\n", std::nullopt},
    };
    for (const auto &c : definitions)
        EXPECT_EQ(UnparsedLine(ParseDefinitionText(c.text, 0, ObjectKind::Text)), c.line) << c.text;
}

} // namespace
} // namespace velkora
