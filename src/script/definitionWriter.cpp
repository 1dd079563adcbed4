#include "script/definitionWriter.h"

#include "platform/vocabulary.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace velkora
{
namespace
{

struct Edit {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;
    int order = 0; // keeps insertions at one place in the order they were made
};

const WrittenStatement *FindByKey(const std::vector<WrittenStatement> &list, const std::string &key)
{
    for (const WrittenStatement &s : list)
        if (s.key == key)
            return &s;
    return nullptr;
}

// An edit of a statement written with an older keyword keeps that keyword,
// and its "=" or blank, so the script stays in the form it was written in.
std::string StatementText(const SourceStatement &st, const WrittenStatement &now)
{
    if (st.key == now.key)
        return now.text;
    return st.keyword + (st.equals ? " = " : " ") + now.value + ";";
}

const std::string &ElementText(const DefinitionContent &content, const WrittenStatement &e)
{
    const auto refused = content.refusals.find(std::size_t(&e - content.elements.data()));
    if (refused != content.refusals.end())
        throw DefinitionRefused(refused->second);
    return e.text;
}

class DefinitionEditor
{
  public:
    explicit DefinitionEditor(const SourceDefinition &source) : src_(source) {}

    const SourceStatement &At(int i) const { return src_.statements[std::size_t(i)]; }
    int Count() const { return static_cast<int>(src_.statements.size()); }

    // Open blocks once statement i has taken effect.
    int DepthAfter(int i) const
    {
        const SourceStatement &st = At(i);
        if (st.role != StatementRole::Preprocessor)
            return st.conditionalDepth;
        if (st.key == "endif")
            return st.conditionalDepth - 1;
        if (st.key == "ifdef" || st.key == "ifndef")
            return st.conditionalDepth + 1;
        return st.conditionalDepth;
    }

    void Replace(int i, const std::string &text)
    {
        const ByteRange r = At(i).range;
        edits_.push_back({r.begin, r.end, text, next_++});
    }

    // Done in Apply, where neighbours removed from one line go together.
    void Remove(int i) { removed_.insert(i); }

    bool Removed(int i) const { return removed_.count(i) != 0; }

    // A comment that ends the statement's line stays with it.
    void InsertAfter(int i, const std::string &text)
    {
        const std::string &t = src_.text;
        std::size_t at = i < 0 ? src_.bodyBegin : At(i).range.end;
        if (i >= 0 && src_.MultiLine()) {
            std::size_t k = at;
            while (k < src_.bodyEnd && (t[k] == ' ' || t[k] == '\t'))
                ++k;
            if (t.compare(k, 2, "//") == 0)
                at = std::min(t.find_first_of("\r\n", k), src_.bodyEnd);
        }
        edits_.push_back({at, at, Separator(i) + text, next_++});
    }

    void InsertBefore(int i, const std::string &text)
    {
        const std::size_t at = At(i).range.begin;
        edits_.push_back({at, at, text + Separator(i), next_++});
    }

    // After the last statement that stays, or after "{" when the body ends
    // inside an open block or holds nothing that stays.
    int EndAnchor() const
    {
        if (src_.openConditionalsAtEnd > 0)
            return -1;
        for (int i = Count() - 1; i >= 0; --i)
            if (!Removed(i))
                return i;
        return -1;
    }

    // The first place at or after statement i that is outside every block;
    // npos-like -2 when the body ends inside one.
    int OutsideBlocksFrom(int i) const
    {
        for (int j = i; j < Count(); ++j)
            if (DepthAfter(j) == 0 && !Removed(j))
                return j;
        return -2;
    }

    std::string Apply() const
    {
        std::vector<Edit> edits = edits_;
        AddRemovals(edits);
        std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) {
            if (a.begin != b.begin)
                return a.begin < b.begin;
            const bool ai = a.begin == a.end;
            const bool bi = b.begin == b.end;
            if (ai != bi)
                return ai;
            return a.order < b.order;
        });
        std::string out;
        out.reserve(src_.text.size() + 64);
        std::size_t pos = 0;
        for (const Edit &e : edits) {
            // Two removed neighbours both claim the blanks between them;
            // statements themselves never overlap.
            const std::size_t begin = std::max(e.begin, pos);
            if (e.end < begin)
                continue;
            out.append(src_.text, pos, begin - pos);
            out += e.text;
            pos = std::max(e.end, begin);
        }
        out.append(src_.text, pos, std::string::npos);
        return out;
    }

    void ReplaceHeader(const std::string &text)
    {
        edits_.push_back({src_.header.begin, src_.header.end, text, next_++});
    }

  private:
    // Statements removed next to each other with only spaces or tabs between
    // them go as one run, so that no blank of theirs stays behind.
    void AddRemovals(std::vector<Edit> &edits) const
    {
        const std::string &t = src_.text;
        for (auto it = removed_.begin(); it != removed_.end();) {
            ByteRange r = At(*it).range;
            int last = *it;
            for (++it; it != removed_.end() && *it == last + 1; ++it) {
                const ByteRange next = At(*it).range;
                if (t.find_first_not_of(" \t", r.end) < next.begin)
                    break;
                r.end = next.end;
                last = *it;
            }
            RemoveRun(edits, r);
        }
    }

    // Takes the run's line with it when nothing else stands on it.
    void RemoveRun(std::vector<Edit> &edits, const ByteRange r) const
    {
        const std::string &t = src_.text;
        std::size_t a = r.begin;
        std::size_t b = r.end;
        while (a > src_.bodyBegin && (t[a - 1] == ' ' || t[a - 1] == '\t'))
            --a;
        while (b < src_.bodyEnd && (t[b] == ' ' || t[b] == '\t'))
            ++b;
        const bool lineStart = a > src_.bodyBegin && (t[a - 1] == '\n' || t[a - 1] == '\r');
        const bool lineEnd = b < t.size() && (t[b] == '\n' || t[b] == '\r');
        const int order = next_ + static_cast<int>(edits.size());
        std::size_t next = r.end;
        while (next < src_.bodyEnd && static_cast<unsigned char>(t[next]) <= ' ' &&
               t[next] != '\n' && t[next] != '\r')
            ++next;
        if (next < t.size() && t[next] == '#') {
            // A "#" that would become the first on its line would turn the
            // rest of the line into a comment; an empty statement keeps it.
            edits.push_back({r.begin, r.end, ";", order});
        } else if (lineStart && lineEnd) {
            // Drop the line end before the run, keep the one after it.
            --a;
            if (t[a] == '\n' && a > src_.bodyBegin && t[a - 1] == '\r')
                --a;
            edits.push_back({a, b, std::string(), order});
        } else if (lineEnd) {
            edits.push_back({a, b, std::string(), order});
        } else if (b >= src_.bodyEnd) {
            // Last before "}": alone on its line, the "}" takes the line's
            // start; after others, one blank stays between them and the "}".
            edits.push_back({a, lineStart ? b : r.end, std::string(), order});
        } else {
            edits.push_back({r.begin, b, std::string(), order});
        }
    }

    // What stands between a statement and one put beside it: a line end and
    // the statement's indentation, or a space in a one-line definition.
    std::string Separator(int i) const
    {
        if (!src_.MultiLine())
            return " ";
        return src_.LineEnd() + Indent(i);
    }

    std::string Indent(int i) const
    {
        const std::string &t = src_.text;
        std::size_t from = std::string::npos;
        if (i >= 0)
            from = At(i).range.begin;
        else if (Count() > 0)
            from = At(0).range.begin;
        if (from == std::string::npos)
            return "  ";
        const std::size_t lineBreak = t.find_last_of("\r\n", from == 0 ? 0 : from - 1);
        if (lineBreak == std::string::npos || from == 0)
            return "  ";
        std::size_t k = lineBreak + 1;
        std::string indent;
        while (k < t.size() && (t[k] == ' ' || t[k] == '\t'))
            indent += t[k++];
        return indent;
    }

    const SourceDefinition &src_;
    std::vector<Edit> edits_;
    std::set<int> removed_;
    int next_ = 0;
};

} // namespace

std::string StatementPropertyKey(const SourceStatement &statement)
{
    return statement.key == "pan_map" ? std::string("bmap") : statement.key;
}

std::string WriteDefinition(const SourceDefinition &source, const DefinitionContent &baseline,
                            const DefinitionContent &current)
{
    DefinitionEditor ed(source);

    if (current.name != baseline.name)
        ed.ReplaceHeader(current.header);

    std::set<int> elementStatements;
    for (const WrittenStatement &e : baseline.elements)
        if (e.source >= 0 && e.source < ed.Count())
            elementStatements.insert(e.source);

    // Properties, by name.
    std::vector<std::string> keys;
    for (const WrittenStatement &p : current.properties)
        keys.push_back(p.key);
    for (const WrittenStatement &p : baseline.properties)
        if (!FindByKey(current.properties, p.key))
            keys.push_back(p.key);
    std::set<std::string> propertyKeys(keys.begin(), keys.end());

    std::vector<const WrittenStatement *> added;
    for (const std::string &key : keys) {
        const WrittenStatement *was = FindByKey(baseline.properties, key);
        const WrittenStatement *now = FindByKey(current.properties, key);
        if ((was == nullptr) == (now == nullptr) && (!was || was->value == now->value))
            continue;
        std::vector<int> at;
        for (int i = 0; i < ed.Count(); ++i)
            if (ed.At(i).role == StatementRole::Property && StatementPropertyKey(ed.At(i)) == key &&
                ed.At(i).terminated && !elementStatements.count(i))
                at.push_back(i);
        const bool allOutside = std::all_of(at.begin(), at.end(),
                                            [&](int i) { return ed.At(i).conditionalDepth == 0; });
        if (at.empty()) {
            if (now)
                added.push_back(now);
        } else if (allOutside) {
            // The last one is the one that counts.
            if (now)
                ed.Replace(at.back(), StatementText(ed.At(at.back()), *now));
            else
                for (int i : at)
                    ed.Remove(i);
        } else if (at.size() == 1 && ed.At(at[0]).active) {
            if (now)
                ed.Replace(at[0], StatementText(ed.At(at[0]), *now));
            else
                ed.Remove(at[0]);
        } else {
            throw DefinitionRefused(
                LangFormat(texts::EditorRefusedBranches, {(now ? now : was)->key, source.name}));
        }
    }

    // Elements, by the statement each was read from.
    std::map<int, const WrittenStatement *> wasAt;
    for (const WrittenStatement &e : baseline.elements)
        if (e.source >= 0 && e.source < ed.Count())
            wasAt[e.source] = &e;
    std::set<int> kept;
    struct Pending {
        const WrittenStatement *element;
        int after; // statement index of the element placed before it, -1 none
        std::string text;
    };
    std::vector<Pending> newElements;
    int lastPlaced = -1;
    for (const WrittenStatement &e : current.elements) {
        const auto it = wasAt.find(e.source);
        if (it != wasAt.end() && e.source > lastPlaced && !kept.count(e.source)) {
            kept.insert(e.source);
            if (it->second->value != e.value || it->second->key != e.key)
                ed.Replace(e.source, ElementText(current, e));
            lastPlaced = e.source;
        } else {
            // A moved element that is otherwise unchanged keeps its bytes.
            std::string text;
            if (it != wasAt.end() && !kept.count(e.source) && it->second->value == e.value &&
                it->second->key == e.key) {
                const ByteRange r = ed.At(e.source).range;
                text = source.text.substr(r.begin, r.size());
            } else {
                text = ElementText(current, e);
            }
            newElements.push_back({&e, lastPlaced, std::move(text)});
        }
    }
    for (const auto &[index, element] : wasAt)
        if (!kept.count(index))
            ed.Remove(index);

    // New properties go after the last property that stays outside blocks,
    // else before the first element, else at the end.
    if (!added.empty()) {
        int after = -3;
        for (int i = ed.Count() - 1; i >= 0 && after == -3; --i)
            if (!ed.Removed(i) && ed.At(i).conditionalDepth == 0 &&
                ed.At(i).role == StatementRole::Property &&
                propertyKeys.count(StatementPropertyKey(ed.At(i))) && !elementStatements.count(i))
                after = i;
        int before = -1;
        if (after == -3)
            for (int i : kept)
                if (ed.At(i).conditionalDepth == 0) {
                    before = i;
                    break;
                }
        for (const WrittenStatement *p : added) {
            if (after != -3)
                ed.InsertAfter(after, p->text);
            else if (before >= 0)
                ed.InsertBefore(before, p->text);
            else
                ed.InsertAfter(ed.EndAnchor(), p->text);
        }
    }

    for (const Pending &p : newElements) {
        int anchor;
        if (p.after >= 0) {
            anchor = ed.OutsideBlocksFrom(p.after);
            if (anchor == -2)
                throw DefinitionRefused(
                    LangFormat(texts::EditorRefusedOpenBlock, {p.element->key, source.name}));
        } else {
            int first = -1;
            for (int i : kept) {
                first = i;
                break;
            }
            if (first >= 0 && ed.At(first).conditionalDepth == 0) {
                ed.InsertBefore(first, p.text);
                continue;
            }
            anchor = ed.EndAnchor();
        }
        ed.InsertAfter(anchor, p.text);
    }
    return ed.Apply();
}

} // namespace velkora
