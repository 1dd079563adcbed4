#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace velkora::host
{

// The kind words the host indexes. "fnt" are FNT definitions and the FONT
// definitions whose file is a font picture (written in angle brackets, or a
// quoted .pcx/.bmp/.tga name); "font" are the other FONT definitions (TrueType
// faces). "function" lists
// FUNCTION and ACTION definitions that have a body.
const QStringList &KindWords();

struct ScannedElement {
    QString kind;       // one of KindWords()
    QString keyword;    // the keyword as written, e.g. "PANEL", "Action"
    QString name;       // as written; for "path" the folder without its quotes
    QString definition; // after the name: to the end of the statement, or of the header line
    int line = 0;       // zero-based line of the keyword
};
} // namespace velkora::host
// Its members move by memcpy, so a growing list is not copied element-wise.
Q_DECLARE_TYPEINFO(velkora::host::ScannedElement, Q_RELOCATABLE_TYPE);
namespace velkora::host
{

struct ScannedInclude {
    QString name; // as written between <> or quotes
    int line = 0;
};

struct ScanResult {
    QList<ScannedElement> elements;
    QList<ScannedInclude> includes;
    QStringList problems; // unterminated comments and strings, with their line
};

// Finds the top-level definitions of a script. Comments (//, /* */ and lines
// whose first non-blank character is '#') hide what they hold; conditional
// statements are not evaluated, so both branches are listed.
ScanResult ScanScript(const QString &text);

} // namespace velkora::host
