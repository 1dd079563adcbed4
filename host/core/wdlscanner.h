#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <vector>

namespace velkora::host
{

// The kind words the host indexes. "fnt" are FNT definitions and the FONT
// definitions whose file is a font picture (written in angle brackets, or a
// quoted .pcx/.bmp/.tga name); "font" are the other FONT definitions
// (TrueType faces). "function" lists FUNCTION and ACTION definitions that
// have a body. "define" lists the DEFINE statements, whose definition holds
// what follows the name (", standard_font;").
const QStringList &KindWords();
// The index in KindWords() of the word, letter case ignored; -1 for none.
int KindIndex(QStringView word);

// Characters [begin, end) of a scanned text; ScanScript takes texts of at
// most kMaxScanLength characters, so an int holds every position.
struct TextSpan {
    int begin = 0;
    int end = 0;
};
constexpr qsizetype kMaxScanLength = std::numeric_limits<int>::max();

// A definition found, as parts of the scanned text: the index keeps positions
// and makes strings only of the definitions asked for.
struct ScannedElement {
    quint8 kind = 0;        // index into KindWords()
    bool commented = false; // a comment may reach into a span
    int line = 0;           // zero-based line of the keyword
    TextSpan keyword;       // as written, e.g. "PANEL", "Action"
    TextSpan name;          // as written; for "path" the folder without its quotes
    TextSpan definition;    // after the name: to the end of the statement, or of the header line
};

struct ScannedInclude {
    QString name; // as written between <> or quotes
    int line = 0;
};

struct ScanResult {
    QString text; // the script as scanned, which the spans point into
    std::vector<ScannedElement> elements;
    QList<ScannedInclude> includes;
    QStringList problems;           // unterminated comments and strings, with their line
    std::vector<TextSpan> comments; // in text order

    // The part of the text as the index shows it: a comment in it is blanks.
    QString string(TextSpan span) const;
    // The same without a copy where no comment reaches into the span; *scratch
    // holds the characters otherwise.
    QStringView view(TextSpan span, QString *scratch) const;
    // A span of the element, looking for comments only where one may be.
    QString string(const ScannedElement &e, TextSpan span) const;
    QStringView view(const ScannedElement &e, TextSpan span, QString *scratch) const;
};

// The name a DEFINE's definition makes its own name stand for
// ("DEFINE menu_font, standard_font;" gives "standard_font"); empty when it
// gives no single name (a number, a list, nothing).
QString DefineTarget(QStringView definition);

// Finds the top-level definitions of a script. Comments (//, /* */ and lines
// whose first non-blank character is '#') hide what they hold; conditional
// statements are not evaluated, so both branches are listed. A longer text
// than kMaxScanLength is not scanned: its result holds only a problem.
ScanResult ScanScript(const QString &text);

} // namespace velkora::host
