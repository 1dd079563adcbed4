#pragma once
// How the previews read the value texts they draw from.
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace velkora
{

// A 32-bit decimal integer, the whole text and nothing else.
inline std::optional<int> ReadInteger(const std::string &text)
{
    std::int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

inline int IntegerOr(const std::string &text, int fallback)
{
    return ReadInteger(text).value_or(fallback);
}

} // namespace velkora
