#include "platform/dialogs.h"

#include "platform/codepage.h"

#include <QtGlobal>

namespace velkora
{
namespace
{
// Without a window toolkit nobody can answer: messages go to the log and
// every question is declined, so nothing is changed on a guess.
class LogDialogs : public Dialogs
{
  public:
    void Message(const std::string &title, const std::string &text) override
    {
        qWarning("%s: %s", title.c_str(), text.c_str());
    }
    void Error(const std::string &text) override { qWarning("%s", text.c_str()); }
    bool AskYesNo(const std::string &title, const std::string &text) override
    {
        qWarning("%s: %s (answered No)", title.c_str(), text.c_str());
        return false;
    }
    std::optional<std::string> InputText(const std::string &, const std::string &,
                                         const std::string &) override
    {
        return std::nullopt;
    }
    std::optional<uint32_t> PickColor(uint32_t) override { return std::nullopt; }
};

LogDialogs g_logDialogs;
Dialogs *g_default = &g_logDialogs;
Dialogs *g_current = nullptr;
} // namespace

Dialogs &dialogs()
{
    return g_current ? *g_current : *g_default;
}
void SetDialogs(Dialogs *d)
{
    g_current = d;
}
void SetDefaultDialogs(Dialogs *d)
{
    g_default = d ? d : &g_logDialogs;
}

ScriptedDialogs::ScriptedDialogs() : previous_(g_current)
{
    SetDialogs(this);
}
ScriptedDialogs::~ScriptedDialogs()
{
    SetDialogs(previous_);
}

void ScriptedDialogs::Message(const std::string &title, const std::string &text)
{
    requests.push_back({"message", title, text});
}

void ScriptedDialogs::Error(const std::string &text)
{
    requests.push_back({"error", "", text});
}

bool ScriptedDialogs::AskYesNo(const std::string &title, const std::string &text)
{
    requests.push_back({"yesno", title, text});
    if (yesNoAnswers.empty())
        return true;
    bool a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

std::optional<std::string>
ScriptedDialogs::InputText(const std::string &title, const std::string &prompt, const std::string &)
{
    requests.push_back({"input", title, prompt});
    if (inputAnswers.empty())
        return std::nullopt;
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

std::optional<uint32_t> ScriptedDialogs::PickColor(uint32_t)
{
    requests.push_back({"color", "", ""});
    if (colorAnswers.empty())
        return std::nullopt;
    auto a = colorAnswers.front();
    colorAnswers.pop_front();
    return a;
}

int ScriptedDialogs::Count(const std::string &kind) const
{
    int n = 0;
    for (const auto &r : requests)
        n += r.kind == kind;
    return n;
}

} // namespace velkora
