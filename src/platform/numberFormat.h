#pragma once
// Real numbers are read and written in the user's locale: the decimal
// separator comes from LC_NUMERIC after setlocale(LC_NUMERIC, ""), read once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkora
{

char DecimalSeparator();
// Tests pick "." or ","; 0 goes back to the user's locale.
void SetDecimalSeparatorForTesting(char separator);

// Shortest general form with up to 15 significant digits ("0.5", "3", "1E20").
std::string FormatReal(double value);
// The same, but never with an exponent and without trailing zeros.
std::string FormatRealPlain(double value);
// With a given separator: script text takes "." whatever the locale, since a
// "," there would split an argument list.
std::string FormatRealPlain(double value, char separator);
// Accepts the locale's separator, optional sign, digits, an optional exponent;
// blanks around it are allowed. nullopt for anything else.
std::optional<double> ParseReal(std::string_view text);
std::optional<double> ParseReal(std::string_view text, char separator);
// The locale's separator or the script's full stop: what a user types may
// take either, and a value read from a script always has the full stop.
std::optional<double> ParseRealEitherSeparator(std::string_view text);

// `text` as a decimal 32-bit integer, all of it: an optional "-" and digits,
// no blanks, no "+", nothing past the range. nullopt for anything else.
std::optional<std::int32_t> ParseInt32(std::string_view text);
// The same for 64 bits, where a number past 32 bits must still be seen as a
// number (to be clamped, say) rather than as no number.
std::optional<std::int64_t> ParseInt64(std::string_view text);

} // namespace velkora
