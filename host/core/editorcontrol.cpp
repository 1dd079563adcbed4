#include "editorcontrol.h"

#include <algorithm>

namespace velkora::host
{

LineTable::LineTable(const QString &text)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        starts.push_back(start);
        lengths.push_back(i - start);
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    starts.push_back(start);
    lengths.push_back(n - start);
}

qsizetype LineTable::offset(TextPos pos) const
{
    const qsizetype line = std::clamp<qsizetype>(pos.line, 0, starts.size() - 1);
    return starts[line] + std::clamp<qsizetype>(pos.column, 0, lengths[line]);
}

TextPos LineTable::position(qsizetype offset) const
{
    const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    const qsizetype line = std::max<qsizetype>(0, (it - starts.begin()) - 1);
    return {int(line), int(std::min(offset - starts[line], lengths[line]))};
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
    : text_(text), lines_(text), crlf_(text.contains(QLatin1String("\r\n")))
{
}

void MemoryEditorControl::setText(const QString &text)
{
    text_ = text;
    crlf_ = text.contains(QLatin1String("\r\n"));
    lines_ = LineTable(text_);
    anchor_ = caret_ = 0;
    ++revision_;
}

QString MemoryEditorControl::line(int n) const
{
    return text_.mid(lines_.starts[n], lines_.lengths[n]);
}

TextRange MemoryEditorControl::selection() const
{
    return {lines_.position(std::min(anchor_, caret_)), lines_.position(std::max(anchor_, caret_))};
}

void MemoryEditorControl::setSelection(const TextRange &range)
{
    anchor_ = lines_.offset(range.start);
    caret_ = lines_.offset(range.end);
}

void MemoryEditorControl::replaceSelection(const QString &given)
{
    const QString text = WithLineEnd(given, crlf_ ? u"\r\n" : u"\n");
    const qsizetype from = std::min(anchor_, caret_);
    const qsizetype to = std::max(anchor_, caret_);
    text_.replace(from, to - from, text);
    lines_ = LineTable(text_);
    anchor_ = caret_ = from + text.size();
    ++revision_;
    modified_ = true;
}

void MemoryEditorControl::gotoLine(int n)
{
    anchor_ = caret_ = lines_.offset({n, 0});
}

} // namespace velkora::host
