/*
 * Checks the conversions between an element's stored fields, the script text and the text in the
 * value list. Fixed-point values are held as whole numbers of ten-thousandths, so 2.5 is stored as
 * 25000. The last test fills an element from text, writes it out, reads it into a second one and
 * compares the two, once for each decimal separator.
 */
#include "model/elementFields.h"
#include "platform/numberFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace velkora;

// Scaled by 10000, 0.00025 becomes 2.5, a tie: ToEven gives 2 and AwayFromZero 3. 0.00026 becomes
// 2.6 and is no tie. A value too large for the result, such as 1e300, gives nullopt instead of a
// wrapped number.
TEST(ElementFields, TiesRoundAsNamed)
{
    struct Case {
        double value;
        TieRounding rounding;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {0.00005, TieRounding::ToEven, 0},          {0.00005, TieRounding::AwayFromZero, 1},
        {0.00025, TieRounding::ToEven, 2},          {0.00025, TieRounding::AwayFromZero, 3},
        {-0.00025, TieRounding::ToEven, -2},        {-0.00025, TieRounding::AwayFromZero, -3},
        {2.5, TieRounding::ToEven, 25000},          {0.00026, TieRounding::ToEven, 3},
        {1e300, TieRounding::ToEven, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToFixedPoint(c.value, c.rounding), c.expected)
            << c.value << " " << int(c.rounding);
}

// The whole text must be a 32-bit integer: a blank in front, a trailing letter or 2147483648, one
// past the maximum, gives the default.
TEST(ElementFields, IntegerOrDefault)
{
    EXPECT_EQ(IntOrDefault("-12", 7), -12);
    EXPECT_EQ(IntOrDefault("-2147483648", 7), INT32_MIN);
    for (const char *bad : {"", "1x", " 1", "2147483648", "0.5"})
        EXPECT_EQ(IntOrDefault(bad, 7), 7) << bad;
}

// Every field of every type comes back from the script text the writer gives
// it, whatever the locale, while the value list shows fixed point in the
// locale.
TEST(ElementFields, ScriptTextReadsBackUnderEitherSeparator)
{
    for (const char separator : {'.', ','}) {
        SetDecimalSeparatorForTesting(separator);
        for (std::uint8_t type = etButton; type <= etDigits; ++type) {
            TPanelSubElement written;
            written.elementType = type;
            // Counting up gives each field its own value, so two swapped fields would show: at 3
            // the text is 3.25, -3 or name3.
            int n = 1;
            for (const ElementFieldRow &row : ElementFields(type))
                SetFieldFromScript(written, row,
                                   row.form == FieldForm::FixedPoint ? std::to_string(n++) + ".25"
                                   : row.form == FieldForm::Integer  ? std::to_string(-(n++))
                                                                    : "name" + std::to_string(n++));
            TPanelSubElement read;
            read.elementType = type;
            for (const ElementFieldRow &row : ElementFields(type)) {
                const std::string text = FieldScriptText(written, row);
                EXPECT_EQ(text.find(','), std::string::npos) << text;
                SetFieldFromScript(read, row, text);
                if (row.form == FieldForm::FixedPoint)
                    EXPECT_EQ(FieldEntryText(written, row),
                              text.substr(0, text.find('.')) + separator + "25");
            }
            EXPECT_TRUE(read == written) << int(type) << " " << separator;
        }
    }
    // The separator outlasts the loop, so the comma of the last pass must not stay behind for
    // later tests.
    SetDecimalSeparatorForTesting(0);
}
