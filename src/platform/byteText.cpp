/*
 * Trims blank bytes off both ends of a text and substitutes substrings; both trims share one loop
 * and differ only in the test they pass.
 */
#include "platform/byteText.h"

namespace velkora
{
namespace
{

template <typename Drop> std::string_view TrimWith(std::string_view text, Drop drop)
{
    while (!text.empty() && drop(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && drop(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string_view TrimBlanks(std::string_view text)
{
    return TrimWith(text, IsBlank);
}

std::string_view TrimSpaceTab(std::string_view text)
{
    return TrimWith(text, IsSpaceOrTab);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty search text would be found at every position without moving `pos` on, so the loop
    // below would never end.
    if (from.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(text, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text, pos, std::string_view::npos);
    return out;
}

} // namespace velkora
