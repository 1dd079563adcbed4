/*
 * Checks TGSTCommon, which turns method calls into category and command texts for the host's
 * callback and reads the replies, along with its helpers Split, BusyScope and HostVariant. The
 * scripted host records each call and replies with what a test set for that category and command;
 * without a reply, the channel sees false or an empty text. Since ':' separates fields in commands
 * and replies, names travel escaped, with ':' as #58 and '#' as #35, and much of what is checked
 * here is where that escaping is applied or undone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fakeCodeSense.h"
#include "platform/hostChannel.h"
#include "scriptedHost.h"

using namespace velkora;
using velkora::testhost::HostAnswer;
using velkora::testhost::HostCall;
using velkora::testhost::ScriptedHost;

namespace velkora
{
// Sits in the namespace of TGSTElement because GoogleTest finds it by argument-dependent lookup. A
// failed comparison of Items then shows the fields instead of raw bytes.
void PrintTo(const TGSTElement &e, std::ostream *os)
{
    *os << "{" << e.Name << "|" << e.SecondField << "|" << e.Definition << "|" << e.Line << "|"
        << e.FileName << "}";
}
} // namespace velkora

namespace
{

struct SplitCase {
    const char *text;
    std::vector<std::string> pieces;
};

class SplitTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitTest, AppendsPieces)
{
    // Starts with an entry so that a Split which cleared the list would be noticed.
    std::vector<std::string> list{"kept"};
    Split(GetParam().text, ':', list);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), GetParam().pieces.begin(), GetParam().pieces.end());
    EXPECT_EQ(list, expected);
}

// Every separator closes a piece, even an empty one, but what follows the last separator counts
// only if it is not empty. So "a:" gives one piece, ":" one empty piece and "::" two.
INSTANTIATE_TEST_SUITE_P(Cases, SplitTest,
                         ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}},
                                           SplitCase{"a:b", {"a", "b"}}, SplitCase{":a", {"", "a"}},
                                           SplitCase{"a:", {"a"}},
                                           SplitCase{"a::b", {"a", "", "b"}}, SplitCase{":", {""}},
                                           SplitCase{"::", {"", ""}}));

class ChannelTest : public ::testing::Test
{
  protected:
    // Only the callback is set and no start-up runs, so the recorded calls come from the test's
    // own use of the channel. host is declared before channel and therefore outlives it.
    ChannelTest() : channel("Velkora") { channel.Callback = ScriptedHost::Callback(); }
    ScriptedHost host;
    TGSTCommon channel;
};

TEST_F(ChannelTest, BusyScopesNestAndGiveBackWhatTheyFound)
{
    EXPECT_EQ(channel.Busy, 0);
    {
        BusyScope outer(&channel);
        {
            BusyScope inner(&channel);
            // Still 1 and not 2: Busy is a mark, not a depth, and a scope puts back the value it
            // found.
            EXPECT_EQ(channel.Busy, 1);
        }
        EXPECT_EQ(channel.Busy, 1) << "an inner handler must not end the outer busy time";
    }
    EXPECT_EQ(channel.Busy, 0);
    // A scope must accept a null channel and do nothing with it.
    BusyScope none(nullptr);
}

// Every operation, and exactly the calls it makes.
struct CommandCase {
    const char *name;
    std::function<void(TGSTCommon &)> run;
    // An empty optional stands for a null command pointer, which differs from an empty command
    // text.
    std::vector<std::pair<std::string, std::optional<std::string>>> calls;
};

TEST_F(ChannelTest, CommandTexts)
{
    using C = std::vector<std::pair<std::string, std::optional<std::string>>>;
    // AddItem first reports its command under "debug" with the plugin name in front, then sends it
    // to "tools". The parent decides the shape: without one, the field after "additem" is empty;
    // with one, the plugin name and the parent come first. Script names are encoded by a separate
    // host call before the command is built, so "x#y.wdl" is opened as x#35y.wdl. GetEditorControl
    // ends in an empty name here because the host gave no active script.
    const std::vector<CommandCase> cases = {
        {"AddItem root", [](TGSTCommon &c) { c.AddItem("", "Velkoraroot", "Velkora", 1); },
         C{{"debug", "Velkora: additem::Velkora:Velkoraroot:Velkora:1"},
           {"tools", "additem::Velkora:Velkoraroot:Velkora:1"}}},
        {"AddItem child",
         [](TGSTCommon &c) { c.AddItem("Velkoraroot", "VelkoraPaneleditor", "Panel Editor", 2); },
         C{{"debug",
            "Velkora: additem:Velkora:Velkoraroot:Velkora:VelkoraPaneleditor:Panel Editor:2"},
           {"tools", "additem:Velkora:Velkoraroot:Velkora:VelkoraPaneleditor:Panel Editor:2"}}},
        {"Debug", [](TGSTCommon &c) { c.Debug("hello"); }, C{{"debug", "Velkora: hello"}}},
        {"GetActiveScript", [](TGSTCommon &c) { c.GetActiveScript(); }, C{{"script", "getactive"}}},
        {"ActivateScript", [](TGSTCommon &c) { c.ActivateScript("C:\\a:b.wdl"); },
         C{{"text:encode", "C:\\a:b.wdl"}, {"script", "activate:C#58\\a#58b.wdl"}}},
        {"OpenScript", [](TGSTCommon &c) { c.OpenScript("x#y.wdl"); },
         C{{"text:encode", "x#y.wdl"}, {"script", "open:x#35y.wdl"}}},
        {"GetAllScripts",
         [](TGSTCommon &c) {
             std::vector<std::string> l;
             c.GetAllScripts(l);
         },
         C{{"script", "getall"}}},
        {"GetEditorControl", [](TGSTCommon &c) { c.GetEditorControl(); },
         C{{"script", "getactive"}, {"script", "get:codesense:"}}},
        {"GetItems without filter", [](TGSTCommon &c) { c.GetItems("bmap", ""); },
         C{{"element", "getitem:bmap"}}},
        {"GetItems with filter", [](TGSTCommon &c) { c.GetItems("bmap", "wall"); },
         C{{"element", "getitem:bmap:wall"}}},
        {"GetBuilderValue", [](TGSTCommon &c) { c.GetBuilderValue("language"); },
         C{{"builder", "get:language"}}},
        {"Evaluate", [](TGSTCommon &c) { c.Evaluate("$ProjectPath$"); },
         C{{"evaluate", "$ProjectPath$"}}},
        {"Encode", [](TGSTCommon &c) { c.Encode("a:b"); }, C{{"text:encode", "a:b"}}},
        {"Decode", [](TGSTCommon &c) { c.Decode("a#58b"); }, C{{"text:decode", "a#58b"}}},
        {"Refresh sends a null command", [](TGSTCommon &c) { c.Refresh(); },
         C{{"refresh", std::nullopt}}},
    };
    for (const CommandCase &cc : cases) {
        // The full list of calls is compared for each case, so calls left from the case before
        // would make it fail.
        host.calls.clear();
        cc.run(channel);
        C got;
        for (const HostCall &call : host.calls)
            got.emplace_back(call.category, call.command);
        EXPECT_EQ(got, cc.calls) << cc.name;
    }
}

TEST_F(ChannelTest, TextsCrossTheCallbackAsWindows1252)
{
    // The channel holds Windows-1252 bytes, while the scripted host shows texts as UTF-8. The byte
    // \x80 is the euro sign and arrives as E2 82 AC; the reply's opening quotation mark, E2 80 9C,
    // comes back as \x93.
    host.Answer("evaluate", "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC",
                HostAnswer::String("\xC3\xA4 \xE2\x80\x9C"));
    EXPECT_EQ(channel.Evaluate("gr\xFC\xDF \x80"), "\xE4 \x93");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].command, "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC");
}

TEST_F(ChannelTest, ActivateAndOpenSetActiveScriptOnlyOnTrue)
{
    channel.ActiveScript = "old.wdl";
    host.Answer("script", "activate:a#58b.wdl", HostAnswer::Bool(false));
    EXPECT_FALSE(channel.ActivateScript("a:b.wdl"));
    EXPECT_EQ(channel.ActiveScript, "old.wdl");
    // No answer at all reads as false.
    EXPECT_FALSE(channel.OpenScript("c.wdl"));
    EXPECT_EQ(channel.ActiveScript, "old.wdl");

    // Set again for the same command, where the later answer replaces the earlier one.
    host.Answer("script", "activate:a#58b.wdl", HostAnswer::Bool(true));
    EXPECT_TRUE(channel.ActivateScript("a:b.wdl"));
    // The plain name is kept, not the escaped form that was sent to the host.
    EXPECT_EQ(channel.ActiveScript, "a:b.wdl");
    host.Answer("script", "open:c.wdl", HostAnswer::Bool(true));
    EXPECT_TRUE(channel.OpenScript("c.wdl"));
    EXPECT_EQ(channel.ActiveScript, "c.wdl");
}

TEST_F(ChannelTest, GetAllScripts)
{
    std::vector<std::string> list;
    channel.GetAllScripts(list);
    EXPECT_TRUE(list.empty());

    // The reply must be split first and each piece decoded afterwards. Decoding first would turn
    // #58 into a ':' and cut "C:\a.wdl" in two. Two pieces mean two decode calls, as counted
    // below.
    host.Answer("script", "getall", HostAnswer::String("C#58\\a.wdl:b.wdl"));
    channel.GetAllScripts(list);
    EXPECT_EQ(list, (std::vector<std::string>{"C:\\a.wdl", "b.wdl"}));
    EXPECT_EQ(host.Commands("text:decode").size(), 2u);
}

struct ItemsCase {
    const char *name;
    const char *reply;
    bool fails;
    // What Items must hold afterwards, also when the call throws.
    std::vector<TGSTElement> elements;
};

TEST_F(ChannelTest, GetItemsReplies)
{
    // Lines end at CR, and LF characters are simply dropped. In the bare LF row the text therefore
    // stays one line whose fifth field is "a.wdl\nt2"; it becomes "a.wdlt2", and the rest is
    // ignored as surplus fields. A line with too few fields, or a fourth field that is not a
    // decimal number with at most one sign, throws.
    const std::vector<ItemsCase> cases = {
        {"CR LF ends the line", "t1:x:def:4:a.wdl\r\n", false, {{"t1", "x", "def", 4, "a.wdl"}}},
        {"CR separates lines",
         "t1:x:d:1:a.wdl\rt2:y:e:2:b.wdl",
         false,
         {{"t1", "x", "d", 1, "a.wdl"}, {"t2", "y", "e", 2, "b.wdl"}}},
        {"a bare LF ends no line",
         "t1:x:d:1:a.wdl\nt2:y:e:2:b.wdl",
         false,
         {{"t1", "x", "d", 1, "a.wdlt2"}}},
        {"fields beyond the fifth are ignored",
         "t1:x:d:7:a.wdl:more:and more",
         false,
         {{"t1", "x", "d", 7, "a.wdl"}}},
        {"fields are unescaped except the second",
         "a#58b:s#58t:d#35e:-3:C#58\\f.wdl",
         false,
         {{"a:b", "s#58t", "d#e", -3, "C:\\f.wdl"}}},
        {"an empty line stands for no element",
         "t1:x:d:1:a.wdl\r\r\nt2:y:e:2:b.wdl\r\n",
         false,
         {{"t1", "x", "d", 1, "a.wdl"}, {"t2", "y", "e", 2, "b.wdl"}}},
        {"an empty text adds nothing", "", false, {}},
        {"three fields fail, earlier entries stay",
         "t1:x:d:1:a.wdl\r\nt2:y:e\r\nt3:z:f:3:c.wdl",
         true,
         {{"t1", "x", "d", 1, "a.wdl"}}},
        {"a non-decimal fourth field fails",
         "t1:x:d:1:a.wdl\rt2:y:e:0x1F:b.wdl",
         true,
         {{"t1", "x", "d", 1, "a.wdl"}}},
        {"an empty fourth field fails", "t1:x:d::a.wdl", true, {}},
        {"a plus sign is read", "t1:x:d:+5:a.wdl", false, {{"t1", "x", "d", 5, "a.wdl"}}},
        {"two signs fail", "t1:x:d:+-5:a.wdl", true, {}},
    };
    for (const ItemsCase &c : cases) {
        // GetItems appends, so results of the previous case have to go first.
        channel.ClearItems();
        host.Answer("element", "getitem:text", HostAnswer::String(c.reply));
        if (c.fails)
            EXPECT_THROW(channel.GetItems("text"), std::runtime_error) << c.name;
        else
            EXPECT_NO_THROW(channel.GetItems("text")) << c.name;
        // Checked after a failure as well: elements from lines before the bad one stay, and lines
        // after it are not read.
        EXPECT_EQ(channel.Items, c.elements) << c.name;
    }
}

TEST_F(ChannelTest, GetItemsAppendsAndIgnoresAnEmptyReply)
{
    channel.Items.push_back({"old", "", "", 0, ""});
    channel.GetItems("view");
    EXPECT_EQ(channel.Items.size(), 1u);
    // An empty reply must not cost any decode calls.
    EXPECT_TRUE(host.Commands("text:decode").empty());

    host.Answer("element", "getitem:view", HostAnswer::String("v:x:d:2:f.wdl"));
    channel.GetItems("view");
    ASSERT_EQ(channel.Items.size(), 2u);
    EXPECT_EQ(channel.Items[1].Name, "v");
    // One decode per unescaped field.
    EXPECT_EQ(host.Commands("text:decode"), (std::vector<std::string>{"v", "d", "f.wdl"}));
}

TEST(HostVariantTest, Conversions)
{
    struct Case {
        std::function<void(GstVariant *)> set;
        std::string text;
        bool truth;
        bool isTrue;
    };
    // The returned lambda holds only the pointer, which stays valid because the texts passed in
    // are string literals.
    auto str = [](const char16_t *s) {
        return [s](GstVariant *v) {
            std::u16string u(s);
            gst_variant_set_string(v, reinterpret_cast<const GstWideChar *>(u.data()),
                                   uint32_t(u.size()));
        };
    };
    // ToBool is generous: a non-zero integer counts, and so do the texts "TRUE" and "1", though
    // not "yes". IsTrue accepts only a boolean true or the integer -1, so 42 is truthy without
    // being true. A variant that was never set reads as empty and false.
    const std::vector<Case> cases = {
        {[](GstVariant *) {}, "", false, false},
        {[](GstVariant *v) { gst_variant_set_bool(v, 1); }, "True", true, true},
        {[](GstVariant *v) { gst_variant_set_bool(v, 0); }, "False", false, false},
        {[](GstVariant *v) { gst_variant_set_int(v, -1); }, "-1", true, true},
        {[](GstVariant *v) { gst_variant_set_int(v, 42); }, "42", true, false},
        {[](GstVariant *v) { gst_variant_set_int(v, 0); }, "0", false, false},
        {str(u"TRUE"), "TRUE", true, false},
        {str(u"false"), "false", false, false},
        {str(u"1"), "1", true, false},
        {str(u""), "", false, false},
        {str(u"yes"), "yes", false, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        HostVariant v;
        cases[i].set(v.get());
        EXPECT_EQ(v.ToText(), cases[i].text) << i;
        EXPECT_EQ(v.ToBool(), cases[i].truth) << i;
        EXPECT_EQ(v.IsTrue(), cases[i].isTrue) << i;
    }
}

class EditorControlTest : public ChannelTest
{
  protected:
    EditorControlTest()
    {
        fake.lines = {u"text t1 {", u"}"};
        // The host reports the active script in escaped form, and the handler below expects that
        // same form back in the command.
        host.Answer("script", "getactive", HostAnswer::String("C#58\\game.wdl"));
        host.handler = [this](const HostCall &call, GstVariant *reply, GstVariant *extra) {
            // False leaves the call to the scripted answers, among them the one for "getactive"
            // above.
            if (call.category != "script" || call.command != "get:codesense:C#58\\game.wdl")
                return false;
            gst_variant_set_bool(reply, answerTrue);
            if (handOver) {
                // The variant carries a reference of its own, added here so that releasing it does
                // not use up the test's.
                fake.base.vtbl->AddRef(&fake.base);
                gst_variant_set_object(extra, reinterpret_cast<GstUnknown *>(&fake.base));
            }
            return true;
        };
    }
    test::FakeCodeSense fake;
    // Together these give three replies: true with an object, true without one, and false.
    bool answerTrue = true;
    bool handOver = true;
};

TEST_F(EditorControlTest, ObtainsTheControlOfTheActiveScript)
{
    {
        ICodeSense control = channel.GetEditorControl();
        ASSERT_TRUE(control);
        // Kept exactly as the host sent it, still escaped, since it is put into the next command
        // unchanged.
        EXPECT_EQ(channel.ActiveScript, "C#58\\game.wdl");
        EXPECT_EQ(control.GetLine(0), "text t1 {");
        EXPECT_TRUE(channel.EditorControl);
        EXPECT_EQ(fake.refs, 3); // the test's own, the result, EditorControl
    }
    // EditorControl holds its reference beyond the local result, so it has to be dropped before
    // the count can return to the test's own.
    channel.EditorControl.Reset();
    EXPECT_EQ(fake.refs, 1);
}

TEST_F(EditorControlTest, NoTrueAnswerGivesNoControlAndKeepsTheOldOne)
{
    ICodeSense first = channel.GetEditorControl();
    // A refusal is no error: the result is empty, and the control obtained earlier stays in
    // EditorControl.
    answerTrue = false;
    ICodeSense second = channel.GetEditorControl();
    EXPECT_FALSE(second);
    EXPECT_EQ(channel.EditorControl.Raw(), first.Raw());
}

TEST_F(EditorControlTest, AnObjectWithoutTheInterfaceFails)
{
    // The object now answers only for IUnknown, so the request for the editor interface fails. The
    // count of 1 afterwards shows that the reference handed over was released in spite of the
    // exception.
    fake.offersCodeSense = false;
    EXPECT_THROW(channel.GetEditorControl(), CodeSenseError);
    EXPECT_EQ(fake.refs, 1);
    // A true answer that brings no object throws as well, unlike a false answer.
    handOver = false;
    EXPECT_THROW(channel.GetEditorControl(), CodeSenseError);
}

} // namespace
