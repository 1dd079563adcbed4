#include "wdllexer.h"

#include <QByteArray>
#include <QColor>
#include <QFontDatabase>

#include <cctype>

namespace velkora::host
{

namespace
{

QByteArray BuildKeywords()
{
    static const char *const words[] = {
        "action",   "bmap",     "dataview",  "define",  "else",      "endif",       "entity",
        "font",     "function", "if",        "ifdef",   "ifelse",    "ifndef",      "include",
        "panel",    "path",     "return",    "skill",   "sound",     "string",      "synonym",
        "text",     "var",      "view",      "wait",    "while",     "button",      "hslider",
        "vslider",  "hbar",     "vbar",      "window",  "digits",    "flags",       "layer",
        "pos_x",    "pos_y",    "size_x",    "size_y",  "strings",   "index",       "offset_x",
        "offset_y", "alpha",    "arc",       "aspect",  "fog",       "ambient",     "genius",
        "portal",   "on_click", "mouse_map", "visible", "overlay",   "transparent", "refresh",
        "d3d",      "center_x", "center_y",  "narrow",  "condensed", "filter",      "light",
        "red",      "green",    "blue"};
    QByteArray list;
    for (const char *w : words) {
        const QByteArray lower(w);
        QByteArray capital = lower;
        capital[0] = char(std::toupper(static_cast<unsigned char>(capital[0])));
        list += lower + ' ' + lower.toUpper() + ' ' + capital + ' ';
    }
    return list;
}

} // namespace

WdlLexer::WdlLexer(QObject *parent) : QsciLexerCPP(parent)
{
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setDefaultFont(mono);
    setFont(mono);
    // Lines starting with '#' are comments in WDL; the C lexer calls them
    // preprocessor lines.
    setColor(QColor(0x00, 0x80, 0x00), PreProcessor);
    setColor(QColor(0x00, 0x00, 0xB0), Keyword);
}

const char *WdlLexer::keywords(int set) const
{
    static const QByteArray list = BuildKeywords();
    return set == 1 ? list.constData() : nullptr;
}

} // namespace velkora::host
