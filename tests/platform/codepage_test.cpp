/*
 * Checks the conversions between Windows-1252 bytes, UTF-16 and QString against each other and
 * against a few fixed characters. A character the code page lacks comes back as one question mark.
 */
#include "platform/codePage.h"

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
    // U+1F600 takes two UTF-16 units, a surrogate pair, yet must give one "?" and not two.
    EXPECT_EQ(Utf16ToWin1252(u"x\U0001F600y"), "x?y");
    EXPECT_EQ(FromQString(ToQString("aufgesp\xfcrt")), "aufgesp\xfcrt");
}

TEST(Codepage, QStringConversionMatchesTheByteTableForEveryByte)
{
    // Long and shifted, so the bulk path and its tail both meet every byte.
    for (size_t shift : {0, 1, 7, 15}) {
        // Three rounds of 256 bytes behind 0, 1, 7 or 15 letters move each byte value to other
        // offsets.
        std::string bytes(shift, 'a');
        for (int round = 0; round < 3; ++round)
            for (int b = 0; b < 256; ++b)
                bytes.push_back(char(b));
        const std::u16string expected = Win1252ToUtf16(bytes);
        const QString got = ToQString(bytes);
        ASSERT_EQ(size_t(got.size()), bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(char16_t(got[qsizetype(i)].unicode()), expected[i])
                << "byte " << int(static_cast<unsigned char>(bytes[i])) << " at " << i;
    }
}
