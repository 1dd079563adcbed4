/*
 * Folds the texts of messages into a list with counts, and diverts the dialog service into such a
 * list for the life of a CollectCauses object. Message, Notice and Error all end in Causes::Add,
 * while questions go on to the service found at construction. The number of refused loads is kept
 * apart from any list and only grows here.
 */
#include "model/causes.h"

#include <algorithm>

namespace velkora
{

namespace
{
int g_refusedLoads = 0;
} // namespace

int RefusedLoads()
{
    return g_refusedLoads;
}

void CountRefusedLoad()
{
    ++g_refusedLoads;
}

void Causes::Add(const std::string &text)
{
    // The slashes and outer blanks are settled before the search, so `a\b` and ` a/b ` count as
    // one cause.
    std::string cause = text;
    std::replace(cause.begin(), cause.end(), '\\', '/');
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!cause.empty() && blank(cause.back()))
        cause.pop_back();
    const auto first = std::find_if_not(cause.begin(), cause.end(), blank);
    cause.erase(cause.begin(), first);
    if (cause.empty())
        return;
    for (Entry &e : entries_)
        if (e.text == cause) {
            ++e.count;
            return;
        }
    entries_.push_back({cause, 1});
}

std::vector<std::string> Causes::Folded() const
{
    std::vector<std::string> folded;
    for (const Entry &e : entries_)
        folded.push_back(e.count == 1 ? e.text
                                      : e.text + " (" + std::to_string(e.count) + " times)");
    return folded;
}

std::string Causes::Text() const
{
    std::string text;
    for (const std::string &line : Folded())
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

CollectCauses::CollectCauses(Causes &causes)
    : causes_(causes), restore_(InstalledDialogs()), answers_(dialogs())
{
    // Comes after the old service has been taken, or questions would be sent back here.
    SetDialogs(this);
}

CollectCauses::~CollectCauses()
{
    // Restores without looking at what is installed now, so nested collectors must end in reverse
    // order.
    SetDialogs(restore_);
}

void CollectCauses::Message(const std::string &, const std::string &text, const std::string &)
{
    // The title is dropped, so equal texts under different titles fold together.
    causes_.Add(text);
}

void CollectCauses::Notice(const std::string &, const std::string &text)
{
    causes_.Add(text);
}

void CollectCauses::Error(const std::string &text)
{
    causes_.Add(text);
}

bool CollectCauses::AskYesNo(const std::string &title, const std::string &text,
                             const std::string &detail)
{
    return answers_.AskYesNo(title, text, detail);
}

std::optional<std::string> CollectCauses::InputText(const std::string &title,
                                                    const std::string &prompt,
                                                    const std::string &initial)
{
    return answers_.InputText(title, prompt, initial);
}

std::optional<uint32_t> CollectCauses::PickColor(uint32_t initial)
{
    return answers_.PickColor(initial);
}

} // namespace velkora
