/*
 * Swaps four reserved characters for "#" and their two-digit decimal code, and back, in a single
 * pass each way.
 */
#include "escape.h"

namespace velkora::host
{

QString EncodeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        // The sign itself has to be escaped, or a text holding "#58" would come back as ":". It
        // becomes "#3558", which decodes to "#58" again.
        case '#':
            out += QLatin1String("#35");
            break;
        case ':':
            out += QLatin1String("#58");
            break;
        case '\r':
            out += QLatin1String("#13");
            break;
        case '\n':
            out += QLatin1String("#10");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString DecodeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Asks for two characters after the sign, so a final "#3" is copied as it stands.
        if (text[i] == QLatin1Char('#') && i + 2 < text.size()) {
            const QStringView code = QStringView(text).mid(i + 1, 2);
            char16_t decoded = 0;
            if (code == u"35")
                decoded = u'#';
            else if (code == u"58")
                decoded = u':';
            else if (code == u"13")
                decoded = u'\r';
            else if (code == u"10")
                decoded = u'\n';
            if (decoded) {
                out += QChar(decoded);
                // Skips the code's digits, so a decoded "#" is never read as the start of another
                // code.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace velkora::host
