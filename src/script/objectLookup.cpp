/*
 * Turns the host's answers in channel.Items into name lists, cached choice lists, file paths and
 * resolved DEFINE chains, beside small text helpers that need no host. Items is shared, and
 * GetItems adds behind what is already there. A lookup therefore either empties the list first and
 * copies out what it needs or, as LocateFile does, notes the old size and trims back to it.
 * RefreshObjectLists shows the order to keep: refresh the host, copy the chooser's names, then
 * renew the choice lists through the cache.
 */
#include "script/objectLookup.h"

#include "model/elementFields.h"
#include "model/kivValues.h"
#include "model/propertyTables.h"
#include "platform/byteText.h"
#include "platform/filePath.h"
#include "platform/textCase.h"
#include "platform/vocabulary.h"
#include "script/definitionParser.h"

#include <algorithm>
#include <cstddef>

namespace velkora
{

namespace
{

bool EndsInSeparator(const std::string &folder)
{
    // The empty check has to come first, as back() on an empty string is undefined.
    return !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
}

// Asks for every object of `kind` ("font" brings the "fnt" objects too),
// after emptying Items.
void RequestNames(TGSTCommon &channel, const std::string &kind)
{
    DropElements(channel, 0, -1);
    channel.GetItems(kind);
    if (kind == "font")
        channel.GetItems("fnt");
}

// Trims Items back to `size` however the block it guards ends.
class ItemsTrim
{
  public:
    ItemsTrim(TGSTCommon &channel, std::size_t size) : channel_(channel), size_(size) {}
    // Runs on an early return or an exception as well. With 3 items noted and 5 there now,
    // Items[3] and Items[4] go; when nothing was added, DropElements finds first past last and
    // does nothing.
    ~ItemsTrim() { DropElements(channel_, static_cast<int>(size_), -1); }
    ItemsTrim(const ItemsTrim &) = delete;
    ItemsTrim &operator=(const ItemsTrim &) = delete;

  private:
    TGSTCommon &channel_;
    std::size_t size_;
};

} // namespace

void DropElements(TGSTCommon &channel, int first, int last)
{
    auto &items = channel.Items;
    const int count = static_cast<int>(items.size());
    if (first < 0)
        first = 0;
    // On an empty list count is 0, so last becomes -1 and the check below returns before erase is
    // reached.
    if (last < 0 || last >= count)
        last = count - 1;
    if (first > last)
        return;
    // erase takes a half-open range, hence the + 1: first 1 and last 2 of four items remove the
    // two in the middle.
    items.erase(items.begin() + first, items.begin() + last + 1);
}

std::vector<std::string> ObjectNames(TGSTCommon &channel, const std::string &kind)
{
    RequestNames(channel, kind);
    std::vector<std::string> names;
    names.reserve(channel.Items.size() + 1);
    for (const TGSTElement &e : channel.Items)
        names.push_back(e.Name);
    names.push_back("NULL");
    return names;
}

TStringArray ObjectChoices(TGSTCommon &channel, const std::string &kind)
{
    RequestNames(channel, kind);
    TStringArray choices;
    choices.reserve(channel.Items.size() + 1);
    // Names that differ only after the cut give equal choices; they are not told apart here.
    for (const TGSTElement &e : channel.Items)
        choices.push_back(e.Name.substr(0, MaxChoiceNameLength));
    choices.push_back("NULL");
    return choices;
}

TChoiceList CachedObjectChoices(TGSTCommon &channel, const std::string &kind)
{
    // operator[] adds an empty entry for a kind not asked for before, which the test below fills.
    // On a hit the host is not asked and Items keeps its former content, so don't read the kind's
    // objects from Items after this call.
    auto &cached = channel.ChoiceCache[kind];
    if (!cached)
        cached = std::make_shared<const TStringArray>(ObjectChoices(channel, kind));
    return TChoiceList(cached);
}

std::string LocateFile(TGSTCommon &channel, const std::string &name,
                       std::vector<std::string> *searched)
{
    // From here on the project folder is a prefix that names are appended to directly, so a
    // missing separator is added: "C:\game" becomes "C:\game\".
    std::string project = channel.Evaluate("$ProjectPath$");
    if (project.empty())
        project = std::string(EmptyProjectFolder);
    else if (!EndsInSeparator(project))
        project += '\\';
    // Shown to the user: without the separator that joins the name.
    const auto note = [searched](std::string folder) {
        if (!searched)
            return;
        // A lone separator stays, as removing it would leave an empty name.
        if (folder.size() > 1 && EndsInSeparator(folder))
            folder.pop_back();
        // A folder reached twice is listed once, at its first place.
        if (std::find(searched->begin(), searched->end(), folder) == searched->end())
            searched->push_back(folder);
    };

    note(project);
    if (FileExists(project + name))
        return project + name;

    // The PATH folders start at index `noted`, behind the caller's items. The guard stands before
    // the request, so the returns inside the loop, the one after it and an exception all restore
    // Items.
    const std::size_t noted = channel.Items.size();
    ItemsTrim trim(channel, noted);
    channel.GetItems("path");
    for (std::size_t i = noted; i < channel.Items.size(); ++i) {
        std::string folder = ReplaceAll(channel.Items[i].Name, "\\\\", "\\");
        if (!EndsInSeparator(folder))
            folder += '\\';
        note(folder);
        if (FileOrDirectoryExists(folder + name))
            return folder + name;
        note(project + folder);
        if (FileOrDirectoryExists(project + folder + name))
            return project + folder + name;
    }
    return name;
}

std::vector<std::string> RefreshObjectLists(TGSTCommon &channel, ObjectKind kind, TKivValues &list)
{
    channel.Refresh();
    // Copied before the loop, because a choice list filled for the first time empties Items.
    // Refresh has to come before both, or they would show the host's former lists.
    std::vector<std::string> names = ObjectNames(channel, Traits(kind).word);
    for (int i = 0; i < list.Count(); ++i) {
        // An entry whose name is no property of the kind, or whose property has no choice kind,
        // keeps the list it has.
        const std::optional<FoundProperty> row = FindProperty(kind, list.Entry(i).ValueName);
        const std::string choiceKind = row ? ChoiceKindOf(row->kind) : std::string();
        if (!choiceKind.empty())
            list.SetChoices(i, CachedObjectChoices(channel, choiceKind));
    }
    return names;
}

std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair so that it doesn't count as a second, empty line:
        // "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(text.substr(start));
    return lines;
}

bool IsActiveScriptFile(const std::string &fileName, const std::string &activeScript,
                        EscapedColons colons)
{
    if (fileName == activeScript)
        return true;
    if (colons == EscapedColons::Every)
        return fileName == ReplaceAll(activeScript, "#58", ":");
    const std::size_t pos = activeScript.find("#58");
    if (pos == std::string::npos)
        return false;
    // With two escapes, "a#58b#58c" is compared as "a:b#58c".
    std::string unescaped = activeScript;
    unescaped.replace(pos, 3, ":");
    return fileName == unescaped;
}

std::vector<std::string> StringEntries(const std::string &names)
{
    return SplitArguments(names);
}

std::optional<std::string> StringLiteral(const std::string &entry)
{
    if (entry.empty() || entry.front() != '"')
        return std::nullopt;
    std::string text = entry.substr(1);
    // A final quote behind a backslash belongs to the text and stays. A literal without a closing
    // quote is accepted as it is, and a single quote character gives an empty text, not nullopt.
    if (!text.empty() && text.back() == '"' && !(text.size() > 1 && text[text.size() - 2] == '\\'))
        text.pop_back();
    return text;
}

int ShownStringCount(const std::string &names, const std::string &strings)
{
    const std::size_t first = strings.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return static_cast<int>(StringEntries(names).size());
    const std::size_t last = strings.find_last_not_of(" \t\r\n");
    return IntOrDefault(std::string_view(strings).substr(first, last - first + 1), 0);
}

// Longer chains than this are taken as a circle: each step asks the host.
constexpr std::size_t MaxAliasChain = 64;

std::string DefineTarget(std::string_view definition)
{
    std::size_t p = 0;
    const auto blanks = [&] {
        while (p < definition.size() && IsBlank(definition[p]))
            ++p;
    };
    blanks();
    if (p < definition.size() && (definition[p] == ',' || definition[p] == '='))
        ++p;
    blanks();
    // The name runs to a blank or ";". For ", standard_font;" that leaves p on the ";", which is
    // then skipped, so p reaches the end. For ", a b;" p stops at "b" and the result is empty.
    const std::size_t from = p;
    while (p < definition.size() && !IsBlank(definition[p]) && definition[p] != ';')
        ++p;
    const std::string name(definition.substr(from, p - from));
    blanks();
    if (p < definition.size() && definition[p] == ';')
        ++p;
    blanks();
    return p == definition.size() && IsScriptName(name) ? name : std::string();
}

AliasChain ResolveAlias(TGSTCommon &channel, const std::string &name)
{
    AliasChain chain{name, {name}, false};
    for (;;) {
        DropElements(channel, 0, -1);
        channel.GetItems("define", chain.name);
        std::string target;
        // The name is compared again here, so an item with another name in the host's answer is
        // passed over; the first match decides.
        for (const TGSTElement &e : channel.Items)
            if (EqualsNoCase(e.Name, chain.name)) {
                target = DefineTarget(e.Definition);
                break;
            }
        if (target.empty())
            break;
        // Checked before the target is added, or it would find itself. With a -> b -> a the names
        // end as a, b, a, so the repeated name shows in the circle message. A DEFINE that names
        // itself gives a, a.
        const bool seen =
            std::any_of(chain.names.begin(), chain.names.end(),
                        [&](const std::string &n) { return EqualsNoCase(n, target); });
        chain.names.push_back(target);
        chain.name = target;
        if (seen || chain.names.size() > MaxAliasChain) {
            chain.circle = true;
            break;
        }
    }
    DropElements(channel, 0, -1);
    return chain;
}

std::string AliasSubject(const AliasChain &alias)
{
    // Fewer than two names means no DEFINE was followed, so the plain name is enough.
    if (alias.names.size() < 2)
        return alias.names.empty() ? alias.name : alias.names.front();
    return LangFormat(texts::CodeInfosAliasOf, {alias.names.front(), alias.name});
}

std::string AliasCircleText(const std::string &what, const AliasChain &alias)
{
    std::string names;
    // Needs at least one name in the chain, which ResolveAlias provides by starting with the name
    // asked for.
    for (const std::string &n : alias.names)
        names += (names.empty() ? "" : " -> ") + n;
    return LangFormat(texts::CodeInfosAliasCircle, {what, alias.names.front(), names});
}

} // namespace velkora
