/*
 * Takes the place of interactive dialogs in runs without a user: texts gather in one list in call
 * order, and an error also raises a flag.
 */
#pragma once
#include "platform/codePage.h"
#include "platform/dialogs.h"

#include <QStringList>

namespace velkora::host
{

// Messages are collected for the caller, questions declined: nobody is there
// to answer them.
class CollectingDialogs : public velkora::Dialogs
{
  public:
    QStringList messages;
    bool failed = false;

    void Message(const std::string &title, const std::string &text,
                 const std::string &detail = {}) override
    {
        (void)title;
        (void)detail;
        // Title and detail are dropped, so the text alone has to make sense to the caller.
        messages << velkora::ToQString(text);
    }
    void Notice(const std::string &title, const std::string &text) override
    {
        Message(title, text);
    }
    void Error(const std::string &text) override
    {
        failed = true;
        messages << velkora::ToQString(text);
    }
    bool AskYesNo(const std::string &title, const std::string &text,
                  const std::string &detail = {}) override
    {
        // The declined question stays among the messages, so the caller can tell what was asked.
        Message(title, text, detail);
        return false;
    }
    std::optional<std::string> InputText(const std::string &, const std::string &,
                                         const std::string &) override
    {
        // Unlike a yes-or-no question, a request for input leaves no message.
        return std::nullopt;
    }
    std::optional<uint32_t> PickColor(uint32_t) override { return std::nullopt; }
};

} // namespace velkora::host
