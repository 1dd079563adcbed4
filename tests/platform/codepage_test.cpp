#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace velkora;

TEST(Codepage, RoundTripsEveryDefinedByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(char(b));
    EXPECT_EQ(Utf16ToWin1252(Win1252ToUtf16(all)), all);
}

TEST(Codepage, MapsTheHighRangeAndReplacesWhatItCannotHold)
{
    EXPECT_EQ(Win1252ToUtf16("\x80\xfc"), std::u16string(u"\u20ac\u00fc"));
    EXPECT_EQ(Utf16ToWin1252(u"a\u4e2db"), "a?b");
    EXPECT_EQ(Utf16ToWin1252(u"x\U0001F600y"), "x?y");
    EXPECT_EQ(FromQString(ToQString("aufgesp\xfcrt")), "aufgesp\xfcrt");
}
