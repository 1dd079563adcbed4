/*
 * Checks that an object's definition can be found and selected in a host script, written anew from
 * the value list and put back without disturbing the text around it. A fixture writes three small
 * scripts to a temporary directory, opens two of them in an in-process host and points the
 * plug-in's channel at the host's callback. Dialog answers are queued before a call and the
 * questions asked are compared afterwards. The second half puts a logging layer between channel
 * and host, which wraps the editor control and records calls in globals, so those globals must be
 * cleared between checks.
 */
#include "controls/kivValueList.h"
#include "editor/objectIO.h"
#include "editor/propertySets.h"
#include "platform/hostChannel.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "script/objectWriter.h"
#include "script/roundTrip.h"
#include "editorWindowDriver.h"
#include "fakeEditorWindow.h"

#include <host.h>
#ifdef VELKORA_WITH_SCINTILLA
#include <Qsci/qsciscintilla.h>
#include <scintillacontrol.h>
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace velkora;
using host::TextPos;
using host::TextRange;

namespace
{

// a.wdl and b.wdl are open, a.wdl active; c.wdl is reached only through the
// include of a.wdl, so the host knows its definitions but has it not loaded.
const char *const kScriptA = "include <c.wdl>;\r\n"
                             "// the sc\xf6re\r\n"
                             "TEXT MyText {\r\n"
                             "  pos_x = 10;\r\n"
                             "  flags = visible;\r\n"
                             "}\r\n"
                             "panel one { pos_x = 3; }\r\n"
                             "view open_end {\r\n"
                             "  arc = 40;\r\n";
const char *const kScriptB = "bmap back = <back.bmp>;\n"
                             "text other_text {\n"
                             "  string = s1;\n"
                             "} // gr\xfcn\n"
                             "text gr\xfcn { }\n";
const char *const kScriptC = "view cam {\r\n  arc = 90; }\r\n";

// The host's editor control behind the scripts: the in-memory one, and the
// application's QScintilla editor when it is built.
struct ControlKind {
    const char *name;
    host::Workspace::ControlFactory factory; // null: the in-memory control
};

// GoogleTest finds this through argument-dependent lookup, so a failure shows the control's name
// instead of the bytes of the struct.
void PrintTo(const ControlKind &c, std::ostream *os)
{
    *os << c.name;
}

#ifdef VELKORA_WITH_SCINTILLA
// The same pointer goes to the base, which works with the editor, and to a unique_ptr, which
// deletes it. The editor therefore lives exactly as long as the control that the factory hands
// out.
class OwningScintillaControl : public host::ScintillaControl
{
  public:
    explicit OwningScintillaControl(QsciScintilla *editor)
        : ScintillaControl(editor), owned_(editor)
    {
    }

  private:
    std::unique_ptr<QsciScintilla> owned_;
};
#endif

std::vector<ControlKind> Controls()
{
    // The in-memory control has to stay first, because HostOnlyTest takes the front element. Its
    // null factory makes Init leave the workspace's factory as it is.
    std::vector<ControlKind> kinds{{"memory", nullptr}};
#ifdef VELKORA_WITH_SCINTILLA
    kinds.push_back({"scintilla", [](const QString &, const QString &text) {
                         return std::make_shared<OwningScintillaControl>(
                             host::CreateScriptEditor(text));
                     }});
#endif
    return kinds;
}

class RoundTripBase : public ::testing::Test
{
  protected:
    // Brings the fixture to its starting state: both scripts open, a.wdl active, c.wdl only on
    // disk. The factory is set before any script is opened, so that it is in place when controls
    // are needed, and all three files exist before a.wdl is opened, since its include names c.wdl.
    void Init(const ControlKind &control)
    {
        ASSERT_TRUE(dir.isValid());
        if (control.factory)
            host.workspace().setControlFactory(control.factory);
        host.makeCurrent();
        channel.Callback = host::Host::callback();
        a = Write("a.wdl", kScriptA);
        b = Write("b.wdl", kScriptB);
        Write("c.wdl", kScriptC);
        // The script opened last becomes the active one, so b.wdl has to come before a.wdl.
        Open(b);
        Open(a);
    }
    // Opens the file without QIODevice::Text, so CR LF, LF and the single-byte accented letters
    // reach the disk unchanged on every platform. EXPECT_TRUE is used because ASSERT_TRUE cannot
    // stand in a function that returns a value.
    QString Write(const QString &name, const char *content)
    {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    void Open(const QString &path)
    {
        QString error;
        ASSERT_TRUE(host.workspace().openScript(path, &error)) << error.toStdString();
    }
    std::shared_ptr<host::EditorControl> Control(const QString &path)
    {
        return host.workspace().control(path);
    }
    // The control's text in the scripts' code page.
    std::string Text(const QString &path) { return FromQString(Control(path)->text()); }
    // The caption passed here is the title that SelectTest expects on every question.
    bool Select(ObjectKind kind, const std::string &name)
    {
        return SelectObjectInScript(channel, dialogs, "Editor caption", kind, name);
    }
    QString C() { return dir.path() + "/c.wdl"; }

    // Members are destroyed in reverse order, so the directory, declared first, is removed only
    // after the host working on its files is gone.
    QTemporaryDir dir;
    host::Host host;
    TGSTCommon channel{"Velkora"};
    ScriptedDialogs dialogs;
    QString a, b;
};

class RoundTripTest : public RoundTripBase, public ::testing::WithParamInterface<ControlKind>
{
  protected:
    void SetUp() override { Init(GetParam()); }
};

// The control's name becomes the suffix of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Controls, RoundTripTest, ::testing::ValuesIn(Controls()),
                         [](const auto &info) { return std::string(info.param.name); });

struct SelectCase {
    const char *title;
    ObjectKind kind;
    const char *name;
    // One entry for each yes/no question the case is expected to raise, in order; empty when the
    // script is already active.
    std::deque<bool> answers;
    const char *file; // the script that holds the definition, relative
    std::vector<std::string> questions;
    TextRange selection;
};

void PrintTo(const SelectCase &c, std::ostream *os)
{
    *os << c.title;
}

class SelectTest : public RoundTripBase,
                   public ::testing::WithParamInterface<std::tuple<SelectCase, ControlKind>>
{
  protected:
    void SetUp() override { Init(std::get<1>(GetParam())); }
};

TEST_P(SelectTest, SelectsWholeDefinition)
{
    const SelectCase &c = std::get<0>(GetParam());
    // The answers must be queued before the call, since the questions are raised while Select
    // runs.
    dialogs.yesNoAnswers = c.answers;
    ASSERT_TRUE(Select(c.kind, c.name));

    const QString file = dir.path() + "/" + c.file;
    EXPECT_EQ(host.workspace().activeScript(), file);
    std::vector<std::string> asked;
    // Every request has to be a yes/no question, so an unexpected message or error box fails the
    // case as well.
    for (const auto &r : dialogs.requests) {
        EXPECT_EQ(r.kind, "yesno");
        EXPECT_EQ(r.title, "Editor caption");
        asked.push_back(r.text);
    }
    EXPECT_EQ(asked, c.questions);
    EXPECT_EQ(Control(file)->selection(), c.selection);
}

const SelectCase kSelectCases[] = {
    {"NameDiffersInLetterCase", ObjectKind::Text, "mytext", {}, "a.wdl", {}, {{2, 0}, {5, 1}}},
    {"OneLineDefinition", ObjectKind::Panel, "one", {}, "a.wdl", {}, {{6, 0}, {6, 24}}},
    {"LoadedNotActiveAnsweredYes",
     ObjectKind::Text,
     "Other_Text",
     {true},
     "b.wdl",
     {"The file in which the object is, is not active, should it activated?"},
     // The comment after "}" is not part of the definition.
     {{1, 0}, {3, 1}}},
    {"NameDiffersInCaseOfAccentedLetter",
     ObjectKind::Text,
     "GR\xdcN",
     {true},
     "b.wdl",
     {"The file in which the object is, is not active, should it activated?"},
     {{4, 0}, {4, 13}}},
    {"NotLoadedAnsweredYes",
     ObjectKind::View,
     "cam",
     {true},
     "c.wdl",
     {"The file in which the object is, is not loaded, should it open?"},
     {{0, 0}, {1, 13}}},
};

// Combine pairs every case with every control, so a new row in the table is tested on each control
// without further code.
INSTANTIATE_TEST_SUITE_P(Cases, SelectTest,
                         ::testing::Combine(::testing::ValuesIn(kSelectCases),
                                            ::testing::ValuesIn(Controls())),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).title) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(RoundTripTest, NotLoadedAnsweredNoChangesNothing)
{
    const TextRange caret{{3, 2}, {3, 2}};
    Control(a)->setSelection(caret);
    dialogs.yesNoAnswers = {false};
    EXPECT_FALSE(Select(ObjectKind::View, "cam"));
    EXPECT_EQ(dialogs.Count("yesno"), 1);
    EXPECT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(host.workspace().activeScript(), a);
    EXPECT_TRUE(host.workspace().findOpenScript(C()).isEmpty());
    EXPECT_EQ(Control(a)->selection(), caret);
    EXPECT_EQ(Text(a), kScriptA);
}

// What needs no editor control.
class HostOnlyTest : public RoundTripBase
{
  protected:
    // Runs each test once, on the in-memory control at the front of the list.
    void SetUp() override { Init(Controls().front()); }
};

TEST_F(HostOnlyTest, FileTheHostCannotOpenIsReported)
{
    // The definition must already be in the host's index before the file is deleted. Otherwise the
    // object would count as unknown and the attempt to open c.wdl would never be reached.
    ASSERT_EQ(host.workspace().elements("view", "cam").size(), 1);
    ASSERT_TRUE(QFile::remove(C()));
    dialogs.yesNoAnswers = {true};
    EXPECT_FALSE(Select(ObjectKind::View, "cam"));
    // The first request is the question whether to open the file, the second the message that it
    // failed.
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].kind, "message");
    EXPECT_EQ(dialogs.requests[1].text, "File couldn't open");
    EXPECT_EQ(host.workspace().activeScript(), a);
}

TEST_F(HostOnlyTest, ReplaceWithNoActiveScriptSaysSo)
{
    for (const QString &name : host.workspace().openScripts())
        host.workspace().closeScript(name);
    // A try block instead of EXPECT_THROW, because the text of the exception is checked too.
    // FAIL() returns from the test when nothing was thrown.
    try {
        ReplaceSelectionInScript(channel, "text t {\r\n}");
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("no active script"), std::string::npos) << e.what();
    }
}

TEST_F(HostOnlyTest, UnknownObjectIsReported)
{
    EXPECT_FALSE(Select(ObjectKind::Text, "missing"));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].kind, "message");
    EXPECT_EQ(dialogs.requests[0].text, "The object missing couldn't be found");
    // A name of another kind is not taken either.
    EXPECT_FALSE(Select(ObjectKind::Text, "cam"));
    // Counts both failed calls: "cam" exists, but as a view, so asking for a text of that name
    // raises a second message.
    EXPECT_EQ(dialogs.Count("message"), 2);
}

// "open_end" runs to the end of a.wdl without a "}". The error has to name both the object and the
// missing brace, and the script must stay as it was.
TEST_P(RoundTripTest, MissingClosingBraceSelectsNothing)
{
    EXPECT_FALSE(Select(ObjectKind::View, "open_end"));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].kind, "error");
    EXPECT_NE(dialogs.requests[0].text.find("open_end"), std::string::npos);
    EXPECT_NE(dialogs.requests[0].text.find("\"}\""), std::string::npos);
    // The caret stays where going to the line put it.
    EXPECT_EQ(Control(a)->selection(), (TextRange{{7, 0}, {7, 0}}));
    EXPECT_EQ(Text(a), kScriptA);
}

TEST_P(RoundTripTest, ReplaceWithoutSelectionInsertsAtCaret)
{
    Control(a)->setSelection({{1, 3}, {1, 3}});
    ReplaceSelectionInScript(channel, "text t {\r\n}");
    EXPECT_EQ(Text(a), "include <c.wdl>;\r\n"
                       "// text t {\r\n}the sc\xf6re\r\n"
                       "TEXT MyText {\r\n"
                       "  pos_x = 10;\r\n"
                       "  flags = visible;\r\n"
                       "}\r\n"
                       "panel one { pos_x = 3; }\r\n"
                       "view open_end {\r\n"
                       "  arc = 40;\r\n");
    EXPECT_EQ(Text(b), kScriptB);
}

TEST_P(RoundTripTest, SelectThenReplaceChangesOnlyTheDefinition)
{
    // Both globals affect what is built and written, so they are set here rather than taken over
    // from an earlier test. With this CharCase the keyword comes out as "text", although the
    // script had "TEXT".
    EngineEdition = 10;
    CharCase = 0;
    EditorModel model;
    model.Kind = ObjectKind::Text;
    TKivValueList list;
    SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
    test::FakeEditorWindow window;
    test::LeaveThroughRules(list, model, window);
    // Row 0 holds the name. It has to be left before Select runs, because WantedObjectName reads
    // the name from the model's record and not from the edit box.
    list.SelectRow(0, true);
    list.SetEditorText("MyText");
    list.LeaveAndSelect(2, true); // pos_x
    list.SetEditorText("25");

    ASSERT_TRUE(Select(ObjectKind::Text, WantedObjectName(model, ObjectKind::Text)));
    // "25" is still only in the edit box at this point. Committing it moves it into list.Values(),
    // from which WriteObject builds the definition; without this step the old pos_x would be
    // written.
    list.CommitValue();
    ReplaceSelectionInScript(channel, WriteObject(model, list.Values(), ObjectKind::Text));

    QString error;
    // Saved and read back as bytes, so the check also covers the code page and the line ends on
    // disk: \xf6 has to remain one byte and CR LF has to remain CR LF.
    ASSERT_TRUE(host.workspace().saveScript(a, &error)) << error.toStdString();
    QFile saved(a);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), "include <c.wdl>;\r\n"
                                             "// the sc\xf6re\r\n"
                                             "text MyText {\r\n"
                                             "  pos_x = 25;\r\n"
                                             "  flags = visible;\r\n"
                                             "}\r\n"
                                             "panel one { pos_x = 3; }\r\n"
                                             "view open_end {\r\n"
                                             "  arc = 40;\r\n");
    // The host's index follows the edit.
    const auto found = host.workspace().elements("panel", "one");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].line, 6);
}

// Characters outside the Basic Multilingual Plane are one column each, in
// UTF-16 two units, in the plug-in one "?": before the definition, beside
// its first and last lines and inside it, they neither move the selection
// nor turn into "?" where nothing was edited.
TEST_P(RoundTripTest, CharactersBeyondTheBasicPlaneStayAndKeepTheSelectionInPlace)
{
    EngineEdition = 10;
    CharCase = 0;
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString header = "/* " + face + face + " */ TEXT t { // " + face + " note\r\n";
    // Builds the whole script for a given pos_x, so the same function supplies the file to open
    // and the text expected after each edit.
    const auto script = [&](const char *posX) {
        return "// " + face + " before\r\n" + header + QString("  pos_x = ") + posX +
               ";\r\n  string = \"" + face + "\";\r\n} /* " + face + " */ panel after { }\r\n";
    };
    const QString u = dir.path() + "/u.wdl";
    QFile f(u);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte order mark identifies the file as UTF-8; the emoji could not be held in a
    // single-byte code page.
    f.write("\xEF\xBB\xBF" + script("1").toUtf8());
    // Closing flushes the buffered bytes, which must be on disk before the host opens the file.
    f.close();
    Open(u);
    ASSERT_EQ(host.workspace().activeScript(), u);

    EditorModel model;
    model.Kind = ObjectKind::Text;
    TKivValueList list;
    SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
    test::FakeEditorWindow window;
    window.list = &list;
    test::LeaveThroughRules(list, model, window);
    // The origin remembers the definition as it was read. Its text is handed to
    // ReplaceSelectionInScript below, so that only what differs is replaced and the emoji in the
    // untouched parts survive.
    const std::optional<DefinitionOrigin> origin =
        ReadObject(channel, model, list.Values(), ObjectKind::Text, "t", window);
    ASSERT_TRUE(origin.has_value());
    EXPECT_EQ(list.GetValue("pos_x"), "1");

    // The unchanged value has to come first: it leaves the script as it was, so the origin read
    // above still fits for the second round, which changes pos_x to 2.
    for (const char *posX : {"1", "2"}) {
        SCOPED_TRACE(posX);
        list.LeaveAndSelect(test::EntryIndex(list, "pos_x"), true);
        list.SetEditorText(posX);
        ASSERT_TRUE(Select(ObjectKind::Text, "t"));
        EXPECT_EQ(Control(u)->selection(), (TextRange{{1, 9}, {4, 1}}));
        list.CommitValue();
        ReplaceSelectionInScript(channel,
                                 WriteObject(model, list.Values(), ObjectKind::Text, {}, &*origin),
                                 origin->source.text);
        EXPECT_EQ(Control(u)->text().toStdString(), script(posX).toStdString());
        // After the replacement nothing is selected and the caret stands behind the closing brace,
        // even if the changed part lies further up.
        EXPECT_EQ(Control(u)->selection(), (TextRange{{4, 1}, {4, 1}}));
        // Written back unchanged, the script has nothing to save.
        EXPECT_EQ(Control(u)->isModified(), std::string(posX) != "1");
    }
}

// Between the plug-in and the host: logs each call on the editor control and
// its range, and can refuse activating a script.
std::vector<std::string> gCalls;
std::u16string gReplaced; // what the last ReplaceSelection was handed
bool gRefuseActivate = false;

// Stands in for a range of the host. `base` has to be the first member, because the plug-in sees
// only a pointer to it and the functions below cast that pointer back. The object holds one
// reference on `inner` and starts with one reference of its own, which belongs to whoever receives
// it.
struct LoggedRange {
    GstSelectionRange base;
    GstSelectionRange *inner;
    int refs = 1;
};

// Built like LoggedRange: `base` first for the cast, one reference held on `inner`, and a count
// that starts at 1 for the receiver.
struct LoggedControl {
    GstCodeSense base;
    GstCodeSense *inner;
    int refs = 1;
};

// Valid only for a range created by the logging layer; on a range straight from the host the cast
// would read memory that is no LoggedRange.
GstSelectionRange *Inner(GstSelectionRange *r)
{
    return reinterpret_cast<LoggedRange *>(r)->inner;
}

GstCodeSense *Inner(GstCodeSense *c)
{
    return reinterpret_cast<LoggedControl *>(c)->inner;
}

// The operation's name is turned into text, so SetStartLine with 2 logs "SetStartLine 2" before
// the call goes on to the wrapped range.
#define LOGGED_SET(op)                                                                             \
    [](GstSelectionRange *r, int32_t v) -> int32_t {                                               \
        gCalls.push_back(#op " " + std::to_string(v));                                             \
        return Inner(r)->vtbl->op(Inner(r), v);                                                    \
    }
// Getters pass through without a log entry, which keeps reads of a range out of the expected call
// lists.
#define FORWARD_GET(op)                                                                            \
    [](GstSelectionRange *r, int32_t *v) -> int32_t { return Inner(r)->vtbl->op(Inner(r), v); }

// The entries are matched to the table's members by position alone, so their order must follow the
// declaration of GstSelectionRangeVtbl.
const GstSelectionRangeVtbl kLoggedRangeVtbl = {
    [](GstSelectionRange *r, const GstGuid *, void **out) -> int32_t {
        ++reinterpret_cast<LoggedRange *>(r)->refs;
        *out = r;
        return GST_OK;
    },
    [](GstSelectionRange *r) -> uint32_t {
        return uint32_t(++reinterpret_cast<LoggedRange *>(r)->refs);
    },
    [](GstSelectionRange *r) -> uint32_t {
        auto *self = reinterpret_cast<LoggedRange *>(r);
        // The count is copied first because `self` no longer exists after the delete, yet the new
        // count still has to be returned.
        const int left = --self->refs;
        if (left == 0) {
            self->inner->vtbl->Release(self->inner);
            delete self;
        }
        return uint32_t(left);
    },
    LOGGED_SET(SetStartLine),
    LOGGED_SET(SetStartColumn),
    LOGGED_SET(SetEndLine),
    LOGGED_SET(SetEndColumn),
    LOGGED_SET(SetColumnSelection),
    FORWARD_GET(GetStartLine),
    FORWARD_GET(GetStartColumn),
    FORWARD_GET(GetEndLine),
    FORWARD_GET(GetEndColumn),
    FORWARD_GET(GetColumnSelection),
};
#undef LOGGED_SET
#undef FORWARD_GET

// Logs and forwards each call, again matched by position. The last four slots are null, so code
// run through this control must not call them.
const GstCodeSenseVtbl kLoggedControlVtbl = {
    [](GstCodeSense *c, const GstGuid *iid, void **out) -> int32_t {
        // Answers only for the two interfaces the object really implements. LoggingCallback relies
        // on such an answer to recognise an editor control.
        if (!gst_guid_equal(iid, &GST_IID_ICodeSense) && !gst_guid_equal(iid, &GST_IID_IUnknown)) {
            *out = nullptr;
            return GST_E_NOINTERFACE;
        }
        ++reinterpret_cast<LoggedControl *>(c)->refs;
        *out = c;
        return GST_OK;
    },
    [](GstCodeSense *c) -> uint32_t {
        return uint32_t(++reinterpret_cast<LoggedControl *>(c)->refs);
    },
    [](GstCodeSense *c) -> uint32_t {
        auto *self = reinterpret_cast<LoggedControl *>(c);
        const int left = --self->refs;
        if (left == 0) {
            self->inner->vtbl->Release(self->inner);
            delete self;
        }
        return uint32_t(left);
    },
    [](GstCodeSense *c, GstWideChar **text) -> int32_t {
        gCalls.push_back("GetText");
        return Inner(c)->vtbl->GetText(Inner(c), text);
    },
    [](GstCodeSense *c, GstSelectionRange **range) -> int32_t {
        gCalls.push_back("GetSelection");
        GstSelectionRange *inner = nullptr;
        const int32_t status = Inner(c)->vtbl->GetSelection(Inner(c), &inner);
        // Only a successful call yields a range to wrap. The wrapper takes over the reference that
        // GetSelection returned and gives it back in its last Release.
        if (status == GST_OK)
            *range = &(new LoggedRange{{&kLoggedRangeVtbl}, inner})->base;
        return status;
    },
    [](GstCodeSense *c, GstSelectionRange *range) -> int32_t {
        gCalls.push_back("SetSelection");
        // The host must get its own range back, not the wrapper, so both arguments are unwrapped.
        return Inner(c)->vtbl->SetSelection(Inner(c), Inner(range));
    },
    [](GstCodeSense *c, int32_t line, GstWideChar **text) -> int32_t {
        gCalls.push_back("GetLine " + std::to_string(line));
        return Inner(c)->vtbl->GetLine(Inner(c), line, text);
    },
    [](GstCodeSense *c, int32_t line) -> int32_t {
        gCalls.push_back("GotoLine " + std::to_string(line));
        return Inner(c)->vtbl->GotoLine(Inner(c), line);
    },
    [](GstCodeSense *c, const GstWideChar *text) -> int32_t {
        gCalls.push_back("ReplaceSelection");
        // Copied at once, because the text belongs to the caller and may be gone when the test
        // looks at it.
        gReplaced.assign(reinterpret_cast<const char16_t *>(text), gst_wstr_len(text));
        return Inner(c)->vtbl->ReplaceSelection(Inner(c), text);
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

std::u16string Wide(const GstWideChar *s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s), gst_wstr_len(s));
}

void GST_STDCALL LoggingCallback(GstVariant *reply, const GstWideChar *category,
                                 const GstWideChar *command, GstVariant *extra)
{
    // The refusal never reaches the host, so the active script stays what it was.
    if (gRefuseActivate && Wide(category) == u"script" && Wide(command).starts_with(u"activate:")) {
        gst_variant_set_bool(reply, 0);
        return;
    }
    host::Host::callback()(reply, category, command, extra);
    // Replies that carry no object need no wrapping and go back as the host gave them.
    if (!extra || extra->type != GST_VT_OBJECT || !extra->value.object)
        return;
    void *inner = nullptr;
    if (extra->value.object->vtbl->QueryInterface(extra->value.object, &GST_IID_ICodeSense,
                                                  &inner) != GST_OK)
        return;
    // The reference obtained by QueryInterface becomes the one that the wrapper holds on the
    // control.
    auto *logged = new LoggedControl{{&kLoggedControlVtbl}, static_cast<GstCodeSense *>(inner)};
    gst_variant_set_object(extra, reinterpret_cast<GstUnknown *>(logged));
}

class LoggedControlTest : public HostOnlyTest
{
  protected:
    void SetUp() override
    {
        HostOnlyTest::SetUp();
        // Has to follow the inherited SetUp, which points the channel straight at the host.
        channel.Callback = LoggingCallback;
        gCalls.clear();
        gRefuseActivate = false;
    }
    // The flag is a global, so a test that sets it would otherwise pass the refusal on to later
    // ones.
    void TearDown() override { gRefuseActivate = false; }
};

TEST_F(LoggedControlTest, SelectCallsTheControlInOrder)
{
    Control(a)->setSelection({{1, 3}, {1, 3}});
    ASSERT_TRUE(Select(ObjectKind::Text, "MyText"));
    // The caret goes to the line before the text is fetched, which is why a missing brace leaves
    // it there. The range is filled in value by value and takes effect only with the final
    // SetSelection.
    const std::vector<std::string> expected{
        "GotoLine 2",       "GetText",      "GetSelection",   "SetStartLine 2",
        "SetStartColumn 0", "SetEndLine 5", "SetEndColumn 1", "SetColumnSelection 0",
        "SetSelection"};
    EXPECT_EQ(gCalls, expected);
    EXPECT_EQ(Control(a)->selection(), (TextRange{{2, 0}, {5, 1}}));

    // Cleared so that the second list holds nothing but the calls of the replacement.
    gCalls.clear();
    ReplaceSelectionInScript(channel, "text MyText {\r\n}");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"GetText", "ReplaceSelection"}));
}

// The control is handed the script's own line ends, whatever the writer's
// lines end with: it may insert them as they are.
TEST_F(LoggedControlTest, ReplacedTextCarriesTheScriptsLineEnds)
{
    struct Case {
        QString script;
        const char *read; // the definition as the reader gives it, "" for none
        const char *written;
        std::u16string handed;
    };
    // The first two cases mix line ends on purpose: a.wdl has to receive CR LF and b.wdl LF
    // throughout. In the third, the texts agree up to the two blanks before "flags" and again from
    // "flags" on, so what goes in is "pos_y = 2;", a line end and two blanks.
    const Case cases[] = {
        {a, "", "text t {\n  pos_x = 1;\r\n}", u"text t {\r\n  pos_x = 1;\r\n}"},
        {b, "", "text t {\r\n  pos_x = 1;\r\n}", u"text t {\n  pos_x = 1;\n}"},
        // Over the definition as read: only the added line goes in, with CR LF.
        {a, "TEXT MyText {\n  pos_x = 10;\n  flags = visible;\n}",
         "TEXT MyText {\n  pos_x = 10;\n  pos_y = 2;\n  flags = visible;\n}", u"pos_y = 2;\r\n  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        host.workspace().activateScript(c.script);
        // Without a definition as read there is nothing to replace, and the text goes in at the
        // caret.
        if (*c.read)
            ASSERT_TRUE(Select(ObjectKind::Text, "MyText"));
        // Emptied so that a case in which nothing is replaced cannot pass on the text of the case
        // before.
        gReplaced.clear();
        ReplaceSelectionInScript(channel, c.written, c.read);
        EXPECT_EQ(gReplaced, c.handed);
    }
}

TEST_F(LoggedControlTest, RefusedActivationIsReported)
{
    gRefuseActivate = true;
    dialogs.yesNoAnswers = {true};
    EXPECT_FALSE(Select(ObjectKind::Text, "other_text"));
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[0].text,
              "The file in which the object is, is not active, should it activated?");
    EXPECT_EQ(dialogs.requests[1].kind, "message");
    EXPECT_EQ(dialogs.requests[1].text, "File couldn't activated");
    EXPECT_EQ(host.workspace().activeScript(), a);
    // The control must not be touched once the activation has failed.
    EXPECT_TRUE(gCalls.empty());
}

TEST(WantedObjectName, ComesFromTheRecordOfTheKind)
{
    EditorModel model;
    // Each record gets a different name, equal to its kind's word, so reading the wrong record
    // gives a visibly wrong result.
    model.TextProperties.name = "text";
    model.PanelProperties.name = "panel";
    model.ViewProperties.name = "view";
    for (ObjectKind kind : AllKinds)
        EXPECT_EQ(WantedObjectName(model, kind), Traits(kind).word);
}

} // namespace
