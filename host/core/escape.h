#pragma once
#include <QString>

namespace velkora::host
{

// The host's escaped form of a text: "#" becomes "#35" and ":" "#58", so an
// escaped text never holds the field separator ":". Line ends become "#13"
// and "#10" so that a definition spanning lines stays on one reply line.
QString EncodeText(const QString &text);
// Undoes EncodeText exactly; a "#" not followed by one of the four codes is
// kept as it stands.
QString DecodeText(const QString &text);

} // namespace velkora::host
