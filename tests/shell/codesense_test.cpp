/*
 * Tests the C++ wrappers around the script editor's C function table against a fake control that
 * records what reaches it. The wrappers turn wide text into Windows-1252 and back, turn failing
 * statuses into CodeSenseError and hold counted references, and the fake's counters and fields
 * show whether each of these came out right.
 */
#include <gtest/gtest.h>

#include "fakeCodeSense.h"
#include "platform/scriptEditorControl.h"

using namespace velkora;

namespace
{

class CodeSenseTest : public ::testing::Test
{
  protected:
    CodeSenseTest() { fake.lines = {u"text t1 {", u"  pos_x = 4; // \u00e4\u20ac", u"}"}; }
    void SelectionSteps();
    ICodeSense Control()
    {
        // The wrapper asks the object for its interface and throws if it is refused. The fake's
        // own reference is counted too, so one living wrapper makes two.
        return ICodeSense::FromObject(reinterpret_cast<GstUnknown *>(&fake.base));
    }
    test::FakeCodeSense fake;
};

TEST_F(CodeSenseTest, ReadsTextAndLinesInWindows1252)
{
    ICodeSense c = Control();
    EXPECT_EQ(c.GetText(), "text t1 {\r\n  pos_x = 4; // \xE4\x80\r\n}");
    EXPECT_EQ(c.GetLine(1), "  pos_x = 4; // \xE4\x80");
    c.ReplaceSelection("new \xE4\x80");
    EXPECT_EQ(fake.replaced, u"new \u00e4\u20ac");
}

TEST_F(CodeSenseTest, AFailingStatusThrowsWithIt)
{
    ICodeSense c = Control();
    try {
        // The fake holds three lines counted from 0, so 3 is the first index out of range.
        c.GetLine(3);
        FAIL() << "reading past the last line must fail";
    } catch (const CodeSenseError &e) {
        EXPECT_EQ(e.Status(), GST_E_INVALIDARG);
        // What failed, with the status, and what the user can do.
        const std::string told = e.what();
        EXPECT_NE(told.find("failed to read line 3 (status 0x"), std::string::npos) << told;
        EXPECT_NE(told.find("close it and open it again"), std::string::npos) << told;
    }
    EXPECT_THROW(c.GotoLine(-1), CodeSenseError);
    // From here on the fake fails its calls, whatever the arguments. The last check needs no fake
    // at all: an empty wrapper must throw instead of reaching through a null pointer.
    fake.failStatus = GST_E_FAIL;
    EXPECT_THROW(c.GetText(), CodeSenseError);
    EXPECT_THROW(c.GetSelection(), CodeSenseError);
    EXPECT_THROW(c.ReplaceSelection("x"), CodeSenseError);
    EXPECT_THROW(ICodeSense().GetText(), CodeSenseError);
}

// The functions after ReplaceSelection are read only from a control that
// answers GST_IID_ICodeSense2: an older host's table may end before them.
TEST_F(CodeSenseTest, TheLaterFunctionsAreUsedOnlyWhenTheSecondInterfaceIsOffered)
{
    // Static because the lambdas below become plain function pointers and so cannot capture a
    // local variable.
    static int calls = 0;
    // A copy, so that replacing entries leaves the fake's original table as it was.
    GstCodeSenseVtbl table = *fake.base.vtbl;
    table.BeginUndoAction = [](GstCodeSense *) -> int32_t { return ++calls, GST_OK; };
    table.EndUndoAction = [](GstCodeSense *) -> int32_t { return ++calls, GST_OK; };
    table.GetFirstVisibleLine = [](GstCodeSense *, int32_t *line) -> int32_t {
        *line = 7;
        return ++calls, GST_OK;
    };
    table.SetFirstVisibleLine = [](GstCodeSense *, int32_t) -> int32_t { return ++calls, GST_OK; };
    fake.base.vtbl = &table;
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second);
        calls = 0;
        fake.offersCodeSense2 = second;
        ICodeSense c = Control();
        c.BeginUndoAction();
        c.EndUndoAction();
        c.SetFirstVisibleLine(3);
        EXPECT_EQ(c.GetFirstVisibleLine(), second ? std::optional<int32_t>(7) : std::nullopt);
        // Begin, end, set and get make four calls. The count is checked before the copy below asks
        // for the line once more.
        EXPECT_EQ(calls, second ? 4 : 0);
        // A copy must carry over whether the second interface was offered.
        ICodeSense copy = c;
        EXPECT_EQ(copy.GetFirstVisibleLine().has_value(), second);
    }
}

TEST_F(CodeSenseTest, SelectionRoundTrip)
{
    // The steps have a function of their own so that its wrappers are destroyed before the living
    // ranges are counted.
    SelectionSteps();
    EXPECT_EQ(test::gRangesAlive, 0);
}

void CodeSenseTest::SelectionSteps()
{
    ICodeSense c = Control();
    c.GotoLine(1);
    ISelectionRange r = c.GetSelection();
    EXPECT_EQ(r.GetStartLine(), 1);
    r.SetStartLine(0);
    r.SetEndLine(2);
    r.SetEndColumn(1);
    r.SetColumnSelection(false);
    c.SetSelection(r);
    EXPECT_EQ(fake.selection.startLine, 0);
    EXPECT_EQ(fake.selection.startColumn, 0);
    EXPECT_EQ(fake.selection.endLine, 2);
    EXPECT_EQ(fake.selection.endColumn, 1);
    EXPECT_EQ(fake.selection.flag, 0);
    EXPECT_FALSE(r.GetColumnSelection());

    // The failure is set on the range alone, so the exception has to come from the range's own
    // status and not from the control's.
    auto *raw = reinterpret_cast<test::FakeRange *>(r.Raw());
    raw->failStatus = GST_E_FAIL;
    EXPECT_THROW(r.SetEndLine(3), CodeSenseError);
    EXPECT_THROW(c.SetSelection(ISelectionRange()), CodeSenseError);
}

TEST_F(CodeSenseTest, ReferencesAreBalanced)
{
    {
        ICodeSense a = Control();
        EXPECT_EQ(fake.refs, 2);
        ICodeSense b = a;
        EXPECT_EQ(fake.refs, 3);
        // A move hands the reference over, so the count stays at 3 and b is left empty; assigning
        // m to it then adds one.
        ICodeSense m = std::move(b);
        EXPECT_EQ(fake.refs, 3);
        b = m;
        EXPECT_EQ(fake.refs, 4);
        // Self-assignment must not lose the reference by releasing it before taking it again.
        a = a;
        EXPECT_EQ(fake.refs, 4);
        m.Reset();
        EXPECT_EQ(fake.refs, 3);
    }
    EXPECT_EQ(fake.refs, 1);
}

TEST_F(CodeSenseTest, AnObjectWithoutTheInterfaceIsRefused)
{
    fake.offersCodeSense = false;
    EXPECT_THROW(Control(), CodeSenseError);
    // The refused request must not leave a reference behind; 1 is the fake's own.
    EXPECT_EQ(fake.refs, 1);
    EXPECT_THROW(ICodeSense::FromObject(nullptr), CodeSenseError);
}

} // namespace
