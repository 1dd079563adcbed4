/*
 * Runs the blank tests, the two trims and the text replacement over tables of short strings, NUL
 * and high bytes included. The tables hold two notions of blank: bytes up to and including space,
 * or just space and tab. The trims follow the same split, so a control byte can go under one and
 * stay under the other. Failing rows are printed through Shown, which keeps control bytes
 * readable.
 */
#include "platform/byteText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

using namespace velkora;
using namespace std::string_literals;

namespace
{

// Shown with control and high bytes spelled out, so a failure says which byte.
std::string Shown(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // Where char is signed, '\x80' would be negative and print widened as \xFFFFFF80; as an
        // unsigned byte it prints as \x80.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return "\"" + out + "\"";
}

TEST(ByteText, BlankBytesAreAllUpToSpaceInScriptsAndOnlySpaceAndTabInFiles)
{
    const struct {
        char c;
        bool blank;
        bool spaceOrTab;
    } cases[] = {
        {' ', true, true},      {'\t', true, true},     {'\n', true, false},
        {'\r', true, false},    {'\0', true, false},    {'\x01', true, false},
        {'\x1F', true, false},  {'!', false, false},    {'a', false, false},
        {'\x7F', false, false}, {'\x80', false, false}, {'\xA0', false, false},
        {'\xFF', false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsBlank(c.c), c.blank) << Shown({&c.c, 1});
        EXPECT_EQ(IsSpaceOrTab(c.c), c.spaceOrTab) << Shown({&c.c, 1});
    }
}

TEST(ByteText, TrimsDropTheirOwnBlanksFromBothEndsOnly)
{
    // The s suffix on the NUL rows keeps the whole literal: "\0a\0"s is three bytes, while the
    // plain literal would end at its first NUL and give an empty string.
    const struct {
        std::string text;
        std::string blanks;     // TrimBlanks
        std::string spaceOrTab; // TrimSpaceTab
    } cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {" \t ", "", ""},
        {"  a b  ", "a b", "a b"},
        {"\tkey = value\t", "key = value", "key = value"},
        {"\r\nname\n", "name", "\r\nname\n"},
        {"\x01value\x1F", "value", "\x01value\x1F"},
        {" \x01 ", "", "\x01"},
        {"\0a\0"s, "a", "\0a\0"s},
        {"\x7Fx\x7F", "\x7Fx\x7F", "\x7Fx\x7F"},
        {"\xA0name\xA0", "\xA0name\xA0", "\xA0name\xA0"},
        {" \x80\xFF ", "\x80\xFF", "\x80\xFF"},
        {"\xE9t\xE9 \t\r", "\xE9t\xE9", "\xE9t\xE9 \t\r"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TrimBlanks(c.text), c.blanks) << Shown(c.text);
        EXPECT_EQ(TrimSpaceTab(c.text), c.spaceOrTab) << Shown(c.text);
    }
}

TEST(ByteText, ReplaceAllGoesLeftToRightAndNeverRescansWhatItPutIn)
{
    // In "aaa" the first "aa" becomes "a" and the search goes on behind it, so the last "a" stays
    // and the result is "aa"; a rescan would shrink it to "a". An empty search text matches
    // nothing and leaves the text alone.
    const struct {
        std::string text, from, to, replaced;
    } cases[] = {
        {"", "a", "b", ""},
        {"abc", "", "x", "abc"},
        {"", "", "", ""},
        {"ab", "ab", "", ""},
        {"aaa", "aa", "a", "aa"},
        {"a\\\\\\b", "\\\\", "\\", "a\\\\b"},
        {"x\\ny\\n", "\\n", "\r\n", "x\r\ny\r\n"},
        {"C#58#58", "#58", ":", "C::"},
        {"a\tb\t", "\t", " ", "a b "},
        {"ab", "b", "bb", "abb"},
        {"\x80\xFF\x80", "\xFF", "", "\x80\x80"},
        {"\0x\0"s, "\0"s, "-", "-x-"},
        {" \x01 ", " ", "", "\x01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.replaced)
            << Shown(c.text) << " " << Shown(c.from) << " -> " << Shown(c.to);
}

} // namespace
