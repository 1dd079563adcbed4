#pragma once
// Byte strings as the scripts, settings and language files hold them.
// Two meanings of "blank" live side by side: script text counts every byte up
// to ' ' (tabs, line breaks and control bytes alike), while settings and
// language files drop only spaces and tabs, so a control byte there stays part
// of the value.
#include <string>
#include <string_view>

namespace velkora
{

inline bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

inline bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Views into `text`: keep the text alive as long as the result.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimSpaceTab(std::string_view text);

// Every `from` replaced by `to`, left to right, a replacement never searched
// again. An empty `from` matches nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

} // namespace velkora
