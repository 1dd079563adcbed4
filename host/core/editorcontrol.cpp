/*
 * Keeps a script's text in memory and converts between line-and-column positions and offsets in
 * UTF-16 units. The selection is stored as two offsets, while callers see positions that LineTable
 * works out. A change of the text drops the line table and sets both offsets anew, so the next
 * call that needs lines builds the table from the current text.
 */
#include "editorcontrol.h"

#include "charsearch.h"

#include <algorithm>

namespace velkora::host
{

LineTable::LineTable(const QString &text)
{
    const char16_t *s = QStringView(text).utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = FindLineEnd(s, 0, n); i < n; i = FindLineEnd(s, start, n)) {
        starts.push_back(start);
        lengths.push_back(i - start);
        // CR LF is stepped over as one line end: "a\r\nb" gives starts 0 and 3, and lengths 1 and
        // 1.
        start = i + (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n' ? 2 : 1);
    }
    // What follows the last line end is a line even when it is empty. So an empty text has one
    // line, and offset and position can rely on the lists holding an entry.
    starts.push_back(start);
    lengths.push_back(n - start);
}

namespace
{

bool PairAt(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

} // namespace

qsizetype CharacterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (PairAt(text, i))
            ++i;
    return count;
}

qsizetype LineTable::offset(const QString &text, TextPos pos) const
{
    const qsizetype line = std::clamp<qsizetype>(pos.line, 0, starts.size() - 1);
    const QStringView units = QStringView(text).mid(starts[line], lengths[line]);
    qsizetype at = 0;
    // Moves by whole characters and stops at the line's end. In a line of one surrogate pair and
    // "x", column 1 is two units in and column 9 is the end, three units in.
    for (int column = 0; column < pos.column && at < units.size(); ++column)
        at += PairAt(units, at) ? 2 : 1;
    return starts[line] + at;
}

TextPos LineTable::position(const QString &text, qsizetype offset) const
{
    const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    const qsizetype line = std::max<qsizetype>(0, (it - starts.begin()) - 1);
    const qsizetype units = std::min(offset - starts[line], lengths[line]);
    return {int(line), int(CharacterCount(QStringView(text).mid(starts[line], units)))};
}

QString WithLineEnd(const QString &text, QStringView lineEnd)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

MemoryEditorControl::MemoryEditorControl(const QString &text)
    : text_(text), crlf_(text.contains(QLatin1String("\r\n")))
{
}

// The reference holds only until the text next changes, as setText and replaceSelection destroy
// the table.
const LineTable &MemoryEditorControl::lines() const
{
    if (!lines_)
        lines_.emplace(text_);
    return *lines_;
}

void MemoryEditorControl::setText(const QString &text)
{
    text_ = text;
    crlf_ = text.contains(QLatin1String("\r\n"));
    lines_.reset();
    anchor_ = caret_ = 0;
    ++revision_;
}

QString MemoryEditorControl::line(int n) const
{
    const LineTable &lines = this->lines();
    return text_.mid(lines.starts[n], lines.lengths[n]);
}

TextRange MemoryEditorControl::selection() const
{
    const LineTable &lines = this->lines();
    return {lines.position(text_, std::min(anchor_, caret_)),
            lines.position(text_, std::max(anchor_, caret_))};
}

void MemoryEditorControl::setSelection(const TextRange &range)
{
    anchor_ = lines().offset(text_, range.start);
    caret_ = lines().offset(text_, range.end);
}

void MemoryEditorControl::replaceSelection(const QString &given)
{
    const QString text = WithLineEnd(given, crlf_ ? u"\r\n" : u"\n");
    const qsizetype from = std::min(anchor_, caret_);
    const qsizetype to = std::max(anchor_, caret_);
    text_.replace(from, to - from, text);
    lines_.reset();
    // Counts the converted text: "a\nb" put at offset 5 of a CR LF script takes four units and
    // leaves the caret at 9.
    anchor_ = caret_ = from + text.size();
    ++revision_;
    modified_ = true;
}

void MemoryEditorControl::gotoLine(int n)
{
    anchor_ = caret_ = lines().offset(text_, {n, 0});
}

} // namespace velkora::host
