/*
 * Keeps a script's text in memory and maps between line and column positions and UTF-16 offsets.
 * Edits run from replaceSelection through record, which stores the undo step, to splice, which
 * changes the text, drops the cached line table and tells the listener. Undo and redo call splice
 * directly, so replaying a step records nothing new. The anchor and caret are offsets into the
 * current text and are set anew after each replacement.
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
    // Each line end closes one line and what remains forms the last, so there is at least one line
    // even in an empty text. "a\r\nb" gives starts 0 and 3 and lengths 1 and 1.
    for (qsizetype i = FindLineEnd(s, 0, n); i < n; i = FindLineEnd(s, start, n)) {
        starts.push_back(start);
        lengths.push_back(i - start);
        start = i + (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n' ? 2 : 1);
    }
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
    // A pair advances i twice but the count once: "a", a surrogate pair and "b" are 4 units and 3
    // characters.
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
    // Stepping over whole pairs keeps the offset from landing between two surrogates.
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
            // Skipping the LF makes CR LF one line end; otherwise it would come out as two.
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
    // The table must be dropped before notifyEdited below, because lineCount rebuilds it from the
    // new text.
    lines_.reset();
    anchor_ = caret_ = 0;
    firstVisible_ = 0;
    undo_.clear();
    redo_.clear();
    ++revision_;
    notifyEdited(0, lineCount() - 1, 0);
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
    // Recorded before the splice, while text_ still holds the characters being replaced.
    record({from, text_.mid(from, to - from), text});
    splice(from, to - from, text);
    anchor_ = caret_ = from + text.size();
}

namespace
{

// Counts CR LF once, at its LF; a CR counts by itself when no LF follows it in the piece.
int LineEnds(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++count;
    return count;
}

} // namespace

void MemoryEditorControl::splice(qsizetype offset, qsizetype length, const QString &with)
{
    // Only a listener pays for finding the lines.
    const bool told = listened();
    const int first = told ? lines().position(text_, offset).line : 0;
    const int removed = told ? LineEnds(QStringView(text_).mid(offset, length)) : 0;
    text_.replace(offset, length, with);
    lines_.reset();
    ++revision_;
    modified_ = true;
    if (told) {
        const int inserted = LineEnds(with);
        notifyEdited(first, first + inserted, inserted - removed);
    }
}

void MemoryEditorControl::record(Splice s)
{
    redo_.clear();
    // Within a group, later splices join the step the first one began. The test for an empty undo_
    // matters when setText cleared the history in mid-group, as back() would then have no element.
    if (grouping_ > 0 && groupOpen_ && !undo_.empty()) {
        undo_.back().push_back(std::move(s));
        return;
    }
    undo_.push_back({std::move(s)});
    groupOpen_ = grouping_ > 0;
}

void MemoryEditorControl::beginUndoAction()
{
    // Just the outermost begin starts a new group; the step itself is made by the first record, so
    // a group without edits leaves no step.
    if (grouping_++ == 0)
        groupOpen_ = false;
}

void MemoryEditorControl::endUndoAction()
{
    // An end without a begin is ignored, so the depth cannot go below zero.
    if (grouping_ > 0 && --grouping_ == 0)
        groupOpen_ = false;
}

bool MemoryEditorControl::undo()
{
    if (undo_.empty())
        return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // Each offset refers to the text as the splices before it left it, so they are taken back last
    // first; redo replays them in forward order.
    for (auto s = step.rbegin(); s != step.rend(); ++s) {
        splice(s->offset, s->inserted.size(), s->removed);
        anchor_ = caret_ = s->offset + s->removed.size();
    }
    redo_.push_back(std::move(step));
    return true;
}

bool MemoryEditorControl::redo()
{
    if (redo_.empty())
        return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    for (const Splice &s : step) {
        splice(s.offset, s.removed.size(), s.inserted);
        anchor_ = caret_ = s.offset + s.inserted.size();
    }
    undo_.push_back(std::move(step));
    return true;
}

void MemoryEditorControl::setFirstVisibleLine(int line)
{
    // lineCount is at least 1, so the upper bound never falls below 0.
    firstVisible_ = std::clamp(line, 0, lineCount() - 1);
}

void MemoryEditorControl::gotoLine(int n)
{
    anchor_ = caret_ = lines().offset(text_, {n, 0});
}

} // namespace velkora::host
