/*
 * Updates a scan after an edit by scanning one definition again and reusing the rest. It picks the
 * last definition that starts before the edited line, proves that the text on both sides is the
 * same, scans from that definition through the header line of the next, and compares what it finds
 * with the old scan. Only when each check holds does it join the untouched front, the new piece
 * and the shifted back; otherwise it returns nothing and the caller must scan the whole text.
 */
#include "rescan.h"

#include <algorithm>

namespace velkora::host
{

namespace
{

TextSpan Moved(TextSpan span, int by)
{
    return {span.begin + by, span.end + by};
}

QStringView Part(const QString &text, TextSpan span)
{
    return QStringView(text).mid(span.begin, span.end - span.begin);
}

} // namespace

std::optional<ScanResult> RescanEdited(const ScanResult &old, const QString &text, int firstLine)
{
    if (!old.problems.isEmpty() || text.size() > kMaxScanLength)
        return std::nullopt;
    const std::vector<ScannedElement> &elements = old.elements;
    // The last definition whose keyword line the edit left alone.
    auto after = std::find_if(elements.begin(), elements.end(),
                              [&](const ScannedElement &e) { return e.line >= firstLine; });
    // An edit at or above the first definition has no definition before it to start the scan from.
    if (after == elements.begin())
        return std::nullopt;
    const std::size_t k = std::size_t(after - elements.begin()) - 1;
    const ScannedElement &edited = elements[k];
    const bool hasNext = k + 1 < elements.size();
    const int start = edited.keyword.begin;
    const int oldNext = hasNext ? elements[k + 1].keyword.begin : int(old.text.size());
    const qsizetype tail = old.text.size() - oldNext;
    const int delta = int(text.size() - old.text.size());
    // The size test comes first: if the unchanged front and tail overlapped in the new text, both
    // comparisons could succeed on the same characters.
    if (text.size() - tail < start ||
        QStringView(text).left(start) != QStringView(old.text).left(start) ||
        QStringView(text).right(tail) != QStringView(old.text).right(tail))
        return std::nullopt;
    const int newNext = oldNext + delta;
    // Through the next definition's header line, where it must be found as
    // it was.
    int end = int(text.size());
    if (hasNext) {
        // The next definition is scanned to the end of its header line, so a comment or string
        // left open by the edit shows up as a problem or as a changed header.
        const qsizetype header = elements[k + 1].definition.end + delta;
        qsizetype lineEnd = header;
        while (lineEnd < text.size() && text[lineEnd] != u'\n' && text[lineEnd] != u'\r')
            ++lineEnd;
        end = int(lineEnd);
    }
    const ScanResult part = ScanScript(text.mid(start, end - start));
    const std::size_t want = hasNext ? 2 : 1;
    if (!part.problems.isEmpty() || !part.includes.isEmpty() || part.elements.size() != want)
        return std::nullopt;
    const ScannedElement &again = part.elements[0];
    if (again.kind != edited.kind || again.keyword.begin != 0 ||
        Part(part.text, again.keyword) != Part(old.text, edited.keyword) ||
        Part(part.text, again.name) != Part(old.text, edited.name))
        return std::nullopt;
    int linesAdded = 0;
    if (hasNext) {
        const ScannedElement &next = elements[k + 1];
        const ScannedElement &found = part.elements[1];
        if (found.kind != next.kind || found.commented != next.commented ||
            found.keyword.begin != newNext - start ||
            Part(part.text, found.keyword) != Part(old.text, next.keyword) ||
            Part(part.text, found.name) != Part(old.text, next.name) ||
            Part(part.text, found.definition) != Part(old.text, next.definition))
            return std::nullopt;
        linesAdded = found.line + edited.line - next.line;
    }
    // Includes carry only a line here, so one on the boundary lines or between them cannot be
    // placed for certain and forces a full scan.
    for (const ScannedInclude &include : old.includes)
        if (include.line >= edited.line && (!hasNext || include.line <= elements[k + 1].line))
            return std::nullopt;

    ScanResult scan;
    scan.text = text;
    scan.elements.reserve(elements.size());
    scan.elements.insert(scan.elements.end(), elements.begin(), elements.begin() + qsizetype(k));
    ScannedElement moved = again;
    moved.line += edited.line;
    moved.keyword = Moved(moved.keyword, start);
    moved.name = Moved(moved.name, start);
    moved.definition = Moved(moved.definition, start);
    scan.elements.push_back(moved);
    for (std::size_t i = k + 1; i < elements.size(); ++i) {
        ScannedElement e = elements[i];
        e.line += linesAdded;
        e.keyword = Moved(e.keyword, delta);
        e.name = Moved(e.name, delta);
        e.definition = Moved(e.definition, delta);
        scan.elements.push_back(e);
    }
    for (ScannedInclude include : old.includes) {
        if (include.line > edited.line)
            include.line += linesAdded;
        scan.includes.push_back(include);
    }
    for (const TextSpan &c : old.comments)
        if (c.end <= start)
            scan.comments.push_back(c);
    // Comments at or past newNext belong to the next definition's header and come from the old
    // list below; taking them here too would list them twice. The three loops keep the comments in
    // text order.
    for (const TextSpan &c : part.comments)
        if (c.begin + start < newNext)
            scan.comments.push_back(Moved(c, start));
    for (const TextSpan &c : old.comments)
        if (c.begin >= oldNext)
            scan.comments.push_back(Moved(c, delta));
    return scan;
}

} // namespace velkora::host
