/*
 * Checks how reals are written and read under a chosen decimal separator, and how strictly
 * integers are read. FormatReal, FormatRealPlain and ParseReal without a separator argument follow
 * one setting shared by the whole process, which the tests force through
 * SetDecimalSeparatorForTesting. Passing the separator as an argument bypasses that setting. The
 * tests that force a separator pass 0 at the end, so that neither "." nor "," stays set for the
 * next test.
 */
#include "platform/numberFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using namespace velkora;

struct RealCase {
    double value;
    char sep;
    const char *general;
    const char *plain;
};

TEST(NumberFormat, FormatsInTheChosenSeparator)
{
    // The general form may use an exponent, the plain form never does in these rows: 1e20 gives
    // "1E20" and a one with twenty zeros. Fifteen significant digits hide binary rounding, so 0.1
    // + 0.2 prints as "0.3".
    const RealCase cases[] = {
        {0.5, '.', "0.5", "0.5"},
        {0.5, ',', "0,5", "0,5"},
        {3.0, ',', "3", "3"},
        {-2.25, '.', "-2.25", "-2.25"},
        {1e20, '.', "1E20", "100000000000000000000"},
        {0.1 + 0.2, '.', "0.3", "0.3"},
        {1.0 / 3.0, '.', "0.333333333333333", "0.333333333333333"},
        {1e-7, '.', "1E-7", "0.0000001"},
    };
    for (const auto &c : cases) {
        SetDecimalSeparatorForTesting(c.sep);
        EXPECT_EQ(FormatReal(c.value), c.general) << c.value;
        EXPECT_EQ(FormatRealPlain(c.value), c.plain) << c.value;
    }
    SetDecimalSeparatorForTesting(0);
}

TEST(NumberFormat, ParsesOnlyTheLocaleSeparator)
{
    SetDecimalSeparatorForTesting(',');
    EXPECT_EQ(ParseReal("1,5"), 1.5);
    // Blanks around a real are allowed, unlike around an integer, and the exponent is applied:
    // -2.5 times 10 is -25.
    EXPECT_EQ(ParseReal(" -2,5e1 "), -25.0);
    EXPECT_FALSE(ParseReal("1.5"));
    EXPECT_FALSE(ParseReal("abc"));
    EXPECT_FALSE(ParseReal(""));
    // An exponent mark without digits fails the whole text; the leading 1 is not returned.
    EXPECT_FALSE(ParseReal("1e"));
    SetDecimalSeparatorForTesting('.');
    EXPECT_EQ(ParseReal("1.5"), 1.5);
    EXPECT_FALSE(ParseReal("1,5"));
    SetDecimalSeparatorForTesting(0);
}

// The script takes "." whatever the process locale is; under a comma locale
// the formatter once printed 0.5 as "5" and 2.5 as "2".
TEST(NumberFormat, ScriptNumbersIgnoreTheProcessLocale)
{
    const struct {
        double value;
        const char *plain;
    } cases[] = {{0.5, "0.5"}, {2.5, "2.5"}, {-0.125, "-0.125"}, {1e-7, "0.0000001"}, {3, "3"}};
    for (const auto &c : cases) {
        EXPECT_EQ(FormatRealPlain(c.value, '.'), c.plain) << c.value;
        // Parsing the printed text must give back exactly the same double.
        EXPECT_EQ(ParseReal(c.plain, '.'), c.value) << c.plain;
    }
    // Too large for a double, so it gives no value rather than infinity.
    EXPECT_FALSE(ParseReal("1e999", '.'));
    EXPECT_EQ(ParseReal("+2.5", '.'), 2.5);
}

// Integers are whole texts in either locale: a separator, a blank, a "+" or a
// digit past the 32-bit range makes the text no integer.
TEST(NumberFormat, IntegersAreReadWholeAndStrictly)
{
    // The limits are tested on both sides: 2147483647 fits 32 bits, and 2147483648 gives no 32-bit
    // value but still a 64-bit one. Leading zeros do not mean octal, so "007" is 7.
    const struct {
        const char *text;
        std::optional<std::int32_t> value;
        std::optional<std::int64_t> value64;
    } cases[] = {
        {"0", 0, 0},
        {"-12", -12, -12},
        {"007", 7, 7},
        {"2147483647", INT32_MAX, INT32_MAX},
        {"-2147483648", INT32_MIN, INT32_MIN},
        {"2147483648", std::nullopt, 2147483648LL},
        {"-2147483649", std::nullopt, -2147483649LL},
        {"9223372036854775807", std::nullopt, INT64_MAX},
        {"-9223372036854775808", std::nullopt, INT64_MIN},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1x", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"+1", std::nullopt, std::nullopt},
        {"0.5", std::nullopt, std::nullopt},
        {"0,5", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"4294967296", std::nullopt, 4294967296LL},
    };
    for (const char separator : {'.', ','}) {
        SetDecimalSeparatorForTesting(separator);
        for (const auto &c : cases) {
            EXPECT_EQ(ParseInt32(c.text), c.value) << c.text << " under " << separator;
            EXPECT_EQ(ParseInt64(c.text), c.value64) << c.text << " under " << separator;
        }
    }
    SetDecimalSeparatorForTesting(0);
}
