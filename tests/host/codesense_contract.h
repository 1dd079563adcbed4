/*
 * Runs one set of parameterized checks against an editor control, reaching it through the C
 * vtable. A test calls Open to build a control from text and to keep one counted interface
 * pointer, then works through small helpers that convert strings, free buffers and release range
 * objects. TearDown gives the pointer back. Lines and columns count from zero throughout. Steps
 * that later lines depend on use ASSERT, the rest EXPECT.
 */
#pragma once
// The editor-control operations a plug-in relies on, run through the C
// interface against any EditorControl. Each test program instantiates the
// suite with its own kind of control.
#include "codesense.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <memory>

namespace velkora::host::test
{

using ControlMaker = std::function<std::shared_ptr<EditorControl>(const QString &text)>;

struct ControlKind {
    // Ends up in the generated test names through the instantiation's name generator, so it has to
    // be unique there and made of characters GoogleTest accepts, such as letters and digits.
    const char *name;
    ControlMaker make;
};

class CodeSenseContract : public ::testing::TestWithParam<ControlKind>
{
  protected:
    // May be called several times in one test, each time with a new control. An ASSERT that fails
    // in here ends this helper but not the calling test.
    void Open(const QString &text)
    {
        if (cs_)
            cs_->vtbl->Release(cs_);
        // Cleared before the assertions below: if one fails and returns early, TearDown would
        // otherwise release the old pointer a second time.
        cs_ = nullptr;
        control_ = GetParam().make(text);
        // The count goes 1 on creation, 2 and 3 after the two queries, then 2 and 1 after the two
        // releases. The one left belongs to cs_.
        GstUnknown *object = CreateCodeSenseObject(control_);
        void *sense = nullptr;
        ASSERT_EQ(object->vtbl->QueryInterface(object, &GST_IID_ICodeSense, &sense), GST_OK);
        // The undo steps and the first visible line are offered by the
        // second identifier, on the same object.
        void *second = nullptr;
        ASSERT_EQ(object->vtbl->QueryInterface(object, &GST_IID_ICodeSense2, &second), GST_OK);
        // Equal pointers are what allows the tests to call the second identifier's methods through
        // cs_ without another query.
        EXPECT_EQ(second, sense);
        static_cast<GstCodeSense *>(second)->vtbl->Release(static_cast<GstCodeSense *>(second));
        object->vtbl->Release(object);
        cs_ = static_cast<GstCodeSense *>(sense);
    }
    void TearDown() override
    {
        if (cs_)
            cs_->vtbl->Release(cs_);
    }

    QString Text()
    {
        GstWideChar *t = nullptr;
        // EXPECT, because GoogleTest's ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(cs_->vtbl->GetText(cs_, &t), GST_OK);
        const QString s = FromWide(t);
        gst_wstr_free(t);
        return s;
    }
    // Hands the status back unchecked, so that a test can also ask for a line that must be
    // refused.
    int32_t Line(int n, QString *out)
    {
        GstWideChar *t = nullptr;
        const int32_t status = cs_->vtbl->GetLine(cs_, n, &t);
        *out = FromWide(t);
        gst_wstr_free(t);
        return status;
    }
    // Copies the four numbers into a plain TextRange that can be compared with ==. The range
    // object belongs to the caller alone, hence the expected count of 0 on release. Without a
    // range object the result is a default TextRange.
    TextRange Selection()
    {
        GstSelectionRange *r = nullptr;
        EXPECT_EQ(cs_->vtbl->GetSelection(cs_, &r), GST_OK);
        TextRange out;
        if (!r)
            return out;
        r->vtbl->GetStartLine(r, &out.start.line);
        r->vtbl->GetStartColumn(r, &out.start.column);
        r->vtbl->GetEndLine(r, &out.end.line);
        r->vtbl->GetEndColumn(r, &out.end.column);
        EXPECT_EQ(r->vtbl->Release(r), 0u);
        return out;
    }
    // Reports what SetSelection says and drops the setters' own results, so lines and columns
    // outside the text can be passed in to see how the control answers.
    int32_t Select(int startLine, int startColumn, int endLine, int endColumn)
    {
        GstSelectionRange *r = CreateSelectionRange({});
        r->vtbl->SetStartLine(r, startLine);
        r->vtbl->SetStartColumn(r, startColumn);
        r->vtbl->SetEndLine(r, endLine);
        r->vtbl->SetEndColumn(r, endColumn);
        const int32_t status = cs_->vtbl->SetSelection(cs_, r);
        r->vtbl->Release(r);
        return status;
    }
    int32_t Replace(const QString &text)
    {
        GstWideChar *w = ToWide(text);
        // The status is stored rather than asserted here, so the buffer is freed on failure too.
        const int32_t status = cs_->vtbl->ReplaceSelection(cs_, w);
        gst_wstr_free(w);
        return status;
    }

    // Kept beside the interface pointer because the edit listener is set on the control itself.
    std::shared_ptr<EditorControl> control_;
    // Owns one reference, or is null. A test that releases it must also set it to null, or
    // TearDown releases it again.
    GstCodeSense *cs_ = nullptr;
};

inline const QString kContractText = QStringLiteral("alpha\nbeta gamma\n\ndelt\u00e4 end\n");

TEST_P(CodeSenseContract, ReadsTextAndLines)
{
    Open(kContractText);
    EXPECT_EQ(Text(), kContractText);
    QString line;
    const QStringList expected = {"alpha", "beta gamma", "", QStringLiteral("delt\u00e4 end"), ""};
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Line(i, &line), GST_OK);
        EXPECT_EQ(line, expected[i]) << i;
    }
    EXPECT_EQ(Line(5, &line), GST_E_INVALIDARG);
    EXPECT_EQ(Line(-1, &line), GST_E_INVALIDARG);
}

TEST_P(CodeSenseContract, KeepsCrLfLineEnds)
{
    Open("one\r\ntwo\r\n");
    EXPECT_EQ(Text(), "one\r\ntwo\r\n");
    QString line;
    EXPECT_EQ(Line(0, &line), GST_OK);
    // Both characters of the line end are left out of the line, not just the line feed.
    EXPECT_EQ(line, "one");
}

// The inserted text mixes all three kinds of line end. CR LF has to count as one end: taken as
// two, it would put an empty line between x and y in the first case.
TEST_P(CodeSenseContract, ReplacedTextTakesTheScriptsLineEnds)
{
    const struct {
        QString script, inserted, expected;
    } cases[] = {
        {"a\nb\n", "x\r\ny\rz\n", "a\nx\ny\nz\nb\n"},
        {"a\r\nb\r\n", "x\ny\r\nz\r", "a\r\nx\r\ny\r\nz\r\nb\r\n"},
    };
    for (const auto &c : cases) {
        Open(c.script);
        ASSERT_EQ(Select(1, 0, 1, 0), GST_OK);
        ASSERT_EQ(Replace(c.inserted), GST_OK);
        EXPECT_EQ(Text(), c.expected);
    }
}

TEST_P(CodeSenseContract, SelectsADefinitionAndReplacesIt)
{
    Open(kContractText);
    // The sequence a plug-in runs: go to line, read the range, set its end.
    ASSERT_EQ(cs_->vtbl->GotoLine(cs_, 1), GST_OK);
    EXPECT_EQ(Selection(), (TextRange{{1, 0}, {1, 0}}));
    GstSelectionRange *r = nullptr;
    ASSERT_EQ(cs_->vtbl->GetSelection(cs_, &r), GST_OK);
    r->vtbl->SetStartLine(r, 1);
    r->vtbl->SetEndLine(r, 3);
    r->vtbl->SetEndColumn(r, 9);
    r->vtbl->SetColumnSelection(r, 0);
    EXPECT_EQ(cs_->vtbl->SetSelection(cs_, r), GST_OK);
    EXPECT_EQ(r->vtbl->Release(r), 0u);
    EXPECT_EQ(Selection(), (TextRange{{1, 0}, {3, 9}}));
    ASSERT_EQ(Replace("panel p { }"), GST_OK);
    EXPECT_EQ(Text(), "alpha\npanel p { }\n");
    // Three lines are left after the replacement, indexes 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(cs_->vtbl->GotoLine(cs_, 3), GST_E_INVALIDARG);
}

TEST_P(CodeSenseContract, InsertsAtTheCaretWithoutSelection)
{
    Open(kContractText);
    ASSERT_EQ(Select(3, 4, 3, 4), GST_OK);
    ASSERT_EQ(Replace("[x]"), GST_OK);
    QString line;
    ASSERT_EQ(Line(3, &line), GST_OK);
    EXPECT_EQ(line, QStringLiteral("delt[x]\u00e4 end"));
    // The caret lands behind the inserted text: column 4 plus three characters.
    EXPECT_EQ(Selection(), (TextRange{{3, 7}, {3, 7}}));
}

// A column counts characters as the plug-in sees them: a character outside
// the Basic Multilingual Plane (two UTF-16 units, four UTF-8 bytes) is one,
// and so is a letter such as "ä".
TEST_P(CodeSenseContract, ColumnsCountCharactersNotCodeUnits)
{
    const QString face = QString::fromUcs4(U"\U0001F600");
    Open("x" + face + "\u00e4" + face + "b = 1;\n" + face + "end\n");
    // Column 4 is the "b": x, face, ä and face are 0 to 3. The end at column 1 of the next line
    // takes in the line end and the face there, so "end" moves up behind the new "B".
    ASSERT_EQ(Select(0, 4, 1, 1), GST_OK);
    EXPECT_EQ(Selection(), (TextRange{{0, 4}, {1, 1}}));
    ASSERT_EQ(Replace("B"), GST_OK);
    EXPECT_EQ(Text(), "x" + face + "\u00e4" + face + "Bend\n");
    EXPECT_EQ(Selection(), (TextRange{{0, 5}, {0, 5}}));
    ASSERT_EQ(Select(0, 2, 0, 99), GST_OK);
    // The joined line has eight characters, so 99 is cut to 8. Counted in UTF-16 units it would be
    // 10.
    EXPECT_EQ(Selection(), (TextRange{{0, 2}, {0, 8}}));
}

TEST_P(CodeSenseContract, RefusesLinesOutsideAndClampsColumns)
{
    Open(kContractText);
    EXPECT_EQ(Select(0, 0, 9, 0), GST_E_INVALIDARG);
    EXPECT_EQ(Select(-1, 0, 0, 0), GST_E_INVALIDARG);
    // A line outside the text is an error, but a column past the end means the line's end, here 5
    // for "alpha".
    ASSERT_EQ(Select(0, 2, 0, 99), GST_OK);
    EXPECT_EQ(Selection(), (TextRange{{0, 2}, {0, 5}}));
    EXPECT_EQ(cs_->vtbl->SetSelection(cs_, nullptr), GST_E_INVALIDARG);
}

TEST_P(CodeSenseContract, TellsEachEditWithTheLinesThatHoldIt)
{
    Open("a\nb\nc\nd\n");
    struct Told {
        int first, last, added;
    };
    std::vector<Told> told;
    control_->setEditListener([&](int f, int l, int a) { told.push_back({f, l, a}); });
    // A control may tell a replacement as its removal and its insertion.
    const auto check = [&](int first, int last, int added) {
        // Returns from the lambda alone, which is enough to keep told[0] from being read when
        // nothing was told.
        ASSERT_FALSE(told.empty());
        int low = told[0].first, high = told[0].last, sum = 0;
        for (const Told &t : told) {
            low = std::min(low, t.first);
            high = std::max(high, t.last);
            sum += t.added;
        }
        EXPECT_EQ(low, first);
        // The first line and the sum must match exactly, while the last line may lie further down,
        // since a removal told by itself can reach below the lines that hold the new text.
        EXPECT_GE(high, last);
        EXPECT_EQ(sum, added);
        told.clear();
    };
    ASSERT_EQ(Select(1, 0, 1, 1), GST_OK);
    GstWideChar *text = ToWide(QStringLiteral("x\ny"));
    const int32_t status = cs_->vtbl->ReplaceSelection(cs_, text);
    gst_wstr_free(text);
    ASSERT_EQ(status, GST_OK);
    check(1, 2, 1);
    ASSERT_EQ(Select(2, 0, 4, 0), GST_OK);
    ASSERT_EQ(cs_->vtbl->ReplaceSelection(cs_, nullptr), GST_OK);
    check(2, 2, -2);
    EXPECT_EQ(Text(), "a\nx\nd\n");
    // The listener refers to the local vector, and control_ outlives this function, so it is taken
    // off before the vector goes.
    control_->setEditListener({});
}

TEST_P(CodeSenseContract, GroupsUndoStepsAndKeepsTheViewWhereItIsPut)
{
    QString lines;
    for (int i = 0; i < 500; ++i)
        lines += QStringLiteral("line %1\n").arg(i);
    Open(lines);
    EXPECT_EQ(cs_->vtbl->BeginUndoAction(cs_), GST_OK);
    EXPECT_EQ(cs_->vtbl->EndUndoAction(cs_), GST_OK);
    EXPECT_EQ(cs_->vtbl->SetFirstVisibleLine(cs_, 120), GST_OK);
    // Starts at a value no line can have, so a call that leaves it unwritten cannot pass.
    int32_t top = -1;
    EXPECT_EQ(cs_->vtbl->GetFirstVisibleLine(cs_, &top), GST_OK);
    EXPECT_EQ(top, 120);
    EXPECT_EQ(cs_->vtbl->GetFirstVisibleLine(cs_, nullptr), GST_E_INVALIDARG);
}

TEST_P(CodeSenseContract, BalancesReferences)
{
    // Counted before Open, so that the objects Open makes are part of the balance.
    const int before = LiveInterfaceObjects();
    Open(kContractText);
    GstSelectionRange *r = nullptr;
    ASSERT_EQ(cs_->vtbl->GetSelection(cs_, &r), GST_OK);
    void *same = nullptr;
    ASSERT_EQ(r->vtbl->QueryInterface(r, &GST_IID_IUnknown, &same), GST_OK);
    EXPECT_EQ(same, r);
    void *other = nullptr;
    EXPECT_EQ(r->vtbl->QueryInterface(r, &GST_IID_ICodeSense, &other), GST_E_NOINTERFACE);
    // The successful query added a reference and the refused one did not, so two releases bring
    // the range to 0.
    EXPECT_EQ(r->vtbl->Release(r), 1u);
    EXPECT_EQ(r->vtbl->Release(r), 0u);
    EXPECT_EQ(cs_->vtbl->AddRef(cs_), 2u);
    EXPECT_EQ(cs_->vtbl->Release(cs_), 1u);
    cs_->vtbl->Release(cs_);
    cs_ = nullptr;
    EXPECT_EQ(LiveInterfaceObjects(), before);
}

} // namespace velkora::host::test
