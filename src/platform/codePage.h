#pragma once
// Texts inside the plug-in are Windows-1252 byte strings; this is the one place
// where they turn into UTF-16 (host callback, editor control, Qt) and back.
#include <QString>
#include <string>
#include <string_view>

namespace velkora
{

std::u16string Win1252ToUtf16(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf16ToWin1252(std::u16string_view text);

QString ToQString(std::string_view bytes);
std::string FromQString(const QString &text);

} // namespace velkora
