#include "codesense_contract.h"

namespace velkora::host::test
{

INSTANTIATE_TEST_SUITE_P(
    Memory, CodeSenseContract,
    ::testing::Values(ControlKind{
        "memory", [](const QString &text) { return std::make_shared<MemoryEditorControl>(text); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Line ends are searched for eight characters at a time; these put them at
// either side of such a group, in runs, and at the end.
TEST(MemoryEditorControlLines, SplitsAtEveryKindOfLineEnd)
{
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"abc", {"abc"}},
        {"1234567\r\n89", {"1234567", "89"}},
        {"12345678\r\r\n\n", {"12345678", "", "", ""}},
        {"a long first line of text\rsecond\nthird line of text\r\n",
         {"a long first line of text", "second", "third line of text", ""}},
        {"x\r", {"x", ""}},
        {"\n\n", {"", "", ""}},
    };
    for (const auto &c : cases) {
        MemoryEditorControl control(c.text);
        ASSERT_EQ(control.lineCount(), c.lines.size()) << c.text.toStdString();
        for (int i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(control.line(i), c.lines[i]) << i << " of " << c.text.toStdString();
            // Columns past the end mean the line's end, not the next line.
            control.setSelection({{i, 0}, {i, 1000}});
            const TextRange expected{{i, 0}, {i, int(c.lines[i].size())}};
            EXPECT_EQ(control.selection(), expected) << i << " of " << c.text.toStdString();
        }
    }
}

} // namespace velkora::host::test
