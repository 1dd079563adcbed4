#include "platform/codePage.h"

#include <array>

namespace velkora
{
namespace
{

// 0x80..0x9F of Windows-1252; 0 marks the five bytes the code page leaves
// undefined, which map to the C1 control of the same number.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t ByteToUnit(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0) {
        char16_t u = kHighTable[b - 0x80];
        return u ? u : char16_t(b);
    }
    return char16_t(b);
}

} // namespace

std::u16string Win1252ToUtf16(std::string_view bytes)
{
    std::u16string out(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = ByteToUnit(static_cast<unsigned char>(bytes[i]));
    return out;
}

std::string Utf16ToWin1252(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        for (size_t k = 0; k < kHighTable.size(); ++k) {
            char16_t t = kHighTable[k] ? kHighTable[k] : char16_t(0x80 + k);
            if (t == u) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        // A surrogate pair is one character, so it gives one '?'.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        out.push_back(mapped);
    }
    return out;
}

QString ToQString(std::string_view bytes)
{
    // Windows-1252 agrees with Latin-1 outside 0x80..0x9F, so Qt's vectorised
    // Latin-1 conversion is exact there and only that range is looked up.
    QString out = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    char16_t *units = reinterpret_cast<char16_t *>(out.data());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b < 0xA0)
            units[i] = ByteToUnit(b);
    }
    return out;
}

std::string FromQString(const QString &text)
{
    return Utf16ToWin1252(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())));
}

} // namespace velkora
