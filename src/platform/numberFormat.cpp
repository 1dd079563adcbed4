/*
 * Converts numbers to text and back with a chosen decimal separator, independent of the process
 * locale. Formatting and parsing both work on an inner form with a full stop: CFormat produces it
 * and CParse reads it. The separator is put in as the last step of writing and replaced as the
 * text is scanned in reading. It comes from the forced value if one is set, else from the user's
 * locale. Integers take a separate path that knows neither separators nor blanks.
 */
#include "platform/numberFormat.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace velkora
{
namespace
{
// 0 means that nothing is forced and the locale decides.
char g_forced = 0;

char LocaleSeparator()
{
    // Worked out at the first call and kept, so a later change of the user's locale is not seen.
    static const char sep = [] {
        // Only the numeric category changes, and only to the user's own.
        std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "");
        const lconv *lc = std::localeconv();
        // Copied as a single char before the old locale is restored, since that call may overwrite
        // what `lc` points to.
        char s = (lc && lc->decimal_point && lc->decimal_point[0]) ? lc->decimal_point[0] : '.';
        std::setlocale(LC_NUMERIC, saved.c_str());
        return s;
    }();
    return sep;
}

std::string WithSeparator(std::string s, char sep = DecimalSeparator())
{
    for (char &c : s)
        if (c == '.')
            c = sep;
    return s;
}

// snprintf in the "C" convention, whatever the process locale is.
std::string CFormat(const char *fmt, double v)
{
    // Large enough for the longest results: 309 digits for the largest doubles, or 343 characters
    // for a sign, "0." and 340 decimals.
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, v);
    std::string s = buf;
    // Asks for the locale in force now, not DecimalSeparator(), because that is the one snprintf
    // has just used.
    const lconv *lc = std::localeconv();
    if (lc && lc->decimal_point && lc->decimal_point[0] && lc->decimal_point[0] != '.')
        for (char &c : s)
            if (c == lc->decimal_point[0])
                c = '.';
    return s;
}
// strtod would read "0.5" as 0 under a comma locale; from_chars knows no locale.
std::optional<double> CParse(std::string_view text)
{
    // from_chars does not accept a leading "+".
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars reads "inf" and "nan" as numbers; isfinite keeps them out.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}
} // namespace

char DecimalSeparator()
{
    return g_forced ? g_forced : LocaleSeparator();
}
void SetDecimalSeparatorForTesting(char separator)
{
    g_forced = separator;
}

std::string FormatReal(double value)
{
    if (!std::isfinite(value))
        return value != value ? "NAN" : (value > 0 ? "INF" : "-INF");
    std::string s = CFormat("%.15G", value);
    // "1E+20" -> "1E20", "1E-07" -> "1E-7"
    auto e = s.find('E');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        std::string ex = s.substr(e + 1);
        bool neg = !ex.empty() && ex[0] == '-';
        if (!ex.empty() && (ex[0] == '+' || ex[0] == '-'))
            ex.erase(0, 1);
        // Keeps at least one digit of the exponent.
        while (ex.size() > 1 && ex[0] == '0')
            ex.erase(0, 1);
        s = mant + "E" + (neg ? "-" : "") + ex;
    }
    if (s == "-0")
        s = "0";
    // Comes last because the steps above work on the form with a full stop.
    return WithSeparator(s);
}

std::string FormatRealPlain(double value)
{
    return FormatRealPlain(value, DecimalSeparator());
}

std::string FormatRealPlain(double value, char separator)
{
    if (!std::isfinite(value))
        return FormatReal(value);
    // Round to 15 significant digits first, then print without exponent.
    std::string g = CFormat("%.14e", value);
    // Rounding can carry the very largest doubles past the range; CParse then gives nothing and
    // the unrounded value is used.
    double rounded = CParse(g).value_or(value);
    // Zero is set apart because its logarithm is minus infinity. floor, not truncation, gives -2
    // for 0.05.
    int exp10 = rounded == 0 ? 0 : int(std::floor(std::log10(std::fabs(rounded))));
    // Leaves 15 significant digits: 1234.5 has exponent 3, so 11 decimals, printed as
    // "1234.50000000000" and trimmed to "1234.5".
    int decimals = std::max(0, 14 - exp10);
    if (decimals > 340)
        decimals = 340;
    char fmt[16];
    std::snprintf(fmt, sizeof fmt, "%%.%df", decimals);
    std::string s = CFormat(fmt, rounded);
    // Zeros are dropped only after a decimal point; otherwise 100000000000000000000, printed with
    // no decimals, would shrink to 1.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return WithSeparator(s, separator);
}

std::optional<double> ParseReal(std::string_view text)
{
    return ParseReal(text, DecimalSeparator());
}

std::optional<double> ParseRealEitherSeparator(std::string_view text)
{
    // Under a comma locale "1.5" fails here, as the full stop is left over, and is then read by
    // the second attempt.
    if (const std::optional<double> local = ParseReal(text))
        return local;
    return ParseReal(text, '.');
}

std::optional<double> ParseReal(std::string_view text, char separator)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    std::string s(text.substr(b, e - b));
    if (s.empty())
        return std::nullopt;
    const char sep = separator;
    // Collects the number with "." in place of `sep`. As only signs, digits, one separator and an
    // exponent get in, words such as "inf" never reach CParse.
    std::string c;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-')
        c += s[i++];
    // One digit on either side of the separator is enough: "5." and ".5" pass, "." and "-" do not.
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        c += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == sep) {
        c += '.';
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            c += s[i++];
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            c += s[i++];
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        bool ed = false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            c += s[i++];
            ed = true;
        }
        if (!ed)
            return std::nullopt;
    }
    // Anything left over refuses the whole text, as in "3px" or "1 000".
    if (i != s.size())
        return std::nullopt;
    return CParse(c);
}

std::optional<std::int64_t> ParseInt64(std::string_view text)
{
    std::int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseInt32(std::string_view text)
{
    // Read as 64 bits first, then checked: "2147483648" is a valid number there but one past the
    // 32-bit range, so it gives nullopt.
    const std::optional<std::int64_t> value = ParseInt64(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

} // namespace velkora
