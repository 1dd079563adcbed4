/*
 * Decides which dialog service answers the program's messages and questions, and supplies two such
 * services. An installed service wins over the default, which starts out as the one that writes to
 * the log and declines. The scripted service installs itself when constructed, records each
 * request before answering it from the queue for its kind, and puts the former service back when
 * destroyed.
 */
#include "platform/dialogs.h"

#include "platform/codePage.h"
#include "platform/vocabulary.h"

#include <QtGlobal>

#include <algorithm>

namespace velkora
{
namespace
{
// Without a window toolkit nobody can answer: messages go to the log and
// every question is declined, so nothing is changed on a guess.
class LogDialogs : public Dialogs
{
    static std::string Line(const std::string &title, const std::string &text,
                            const std::string &detail)
    {
        // The detail is a sentence of its own: one line of log must not run
        // the text into it.
        if (detail.empty())
            return title + ": " + text;
        // A text without closing punctuation gets a full stop: "Not saved" and "Disk full" join as
        // "Not saved. Disk full", while "Sure?" gets only a space. The empty test comes first
        // because back() needs a character.
        const bool ended =
            !text.empty() && std::string(".!?:").find(text.back()) != std::string::npos;
        return title + ": " + text + (ended ? " " : ". ") + detail;
    }

  public:
    void Message(const std::string &title, const std::string &text,
                 const std::string &detail = {}) override
    {
        LogText(Line(title, text, detail));
    }
    void Error(const std::string &text) override { LogText(text); }
    bool AskYesNo(const std::string &title, const std::string &text,
                  const std::string &detail = {}) override
    {
        LogText(Line(title, text, detail) + " " + LangString(texts::DialogsAnsweredNo));
        return false;
    }
    std::optional<std::string> InputText(const std::string &, const std::string &,
                                         const std::string &) override
    {
        return std::nullopt;
    }
    std::optional<uint32_t> PickColor(uint32_t) override { return std::nullopt; }
};

} // namespace

// Three answers give index 2; an empty list gives 0 instead of -1.
int Dialogs::AskChoice(const std::string &title, const std::string &text,
                       const std::vector<std::string> &answers, const std::string &detail)
{
    LogText(title + ": " + text + (detail.empty() ? "" : " " + detail) + " " +
            LangString(texts::DialogsAnsweredNo));
    return answers.empty() ? 0 : int(answers.size()) - 1;
}

namespace
{
LogDialogs g_logDialogs;
Dialogs *g_default = &g_logDialogs;
Dialogs *g_current = nullptr;
} // namespace

std::string ShortenForDisplay(const std::string &text, size_t maxLineLength, size_t maxLines)
{
    const std::string gap = "...";
    const auto shortenLine = [&](const std::string &line) {
        // A limit of 5 or less would leave at most one character on each side of the gap, and
        // below 3 the unsigned subtraction would wrap, so the line then stays whole.
        if (line.size() <= maxLineLength || maxLineLength <= gap.size() + 2)
            return line;
        // With a limit of 240, 237 characters are kept: the first 119 and the last 118, which with
        // the gap make 240 again.
        const size_t keep = maxLineLength - gap.size();
        return line.substr(0, keep - keep / 2) + gap + line.substr(line.size() - keep / 2);
    };
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // An empty text gives one empty line, and a closing line break gives an empty last line,
        // so joining restores the text exactly when nothing is cut.
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (lines.size() > maxLines && maxLines >= 3) {
        // One line is spent on the gap: of 60 lines with a limit of 40, the first 20 and the last
        // 19 stay around it.
        const size_t tail = (maxLines - 1) / 2;
        const size_t head = maxLines - 1 - tail;
        lines.erase(lines.begin() + std::ptrdiff_t(head), lines.end() - std::ptrdiff_t(tail));
        lines.insert(lines.begin() + std::ptrdiff_t(head), gap);
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += '\n';
        out += shortenLine(lines[i]);
    }
    return out;
}

void LogText(const std::string &text)
{
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    qWarning("%s", qUtf8Printable(ToQString(text)));
}

Dialogs &dialogs()
{
    return g_current ? *g_current : *g_default;
}
void SetDialogs(Dialogs *d)
{
    g_current = d;
}
Dialogs *InstalledDialogs()
{
    return g_current;
}
void SetDefaultDialogs(Dialogs *d)
{
    // Null falls back to the log service, so `g_default` is never null and dialogs() can
    // dereference it unchecked.
    g_default = d ? d : &g_logDialogs;
}

// The former service is saved in the initialiser, before the body replaces it. Nested objects must
// end in reverse order, or one already gone would be installed again.
ScriptedDialogs::ScriptedDialogs() : previous_(g_current)
{
    SetDialogs(this);
}
ScriptedDialogs::~ScriptedDialogs()
{
    SetDialogs(previous_);
}

void ScriptedDialogs::Message(const std::string &title, const std::string &text,
                              const std::string &detail)
{
    requests.push_back({"message", title, text, detail});
}

void ScriptedDialogs::Notice(const std::string &title, const std::string &text)
{
    requests.push_back({"notice", title, text, ""});
}

void ScriptedDialogs::Error(const std::string &text)
{
    requests.push_back({"error", "", text, ""});
}

int ScriptedDialogs::AskChoice(const std::string &title, const std::string &text,
                               const std::vector<std::string> &answers, const std::string &detail)
{
    // The captions join the recorded text, as in "Save? [Yes] [No]", so a test can check which
    // answers were offered.
    std::string asked = text;
    for (const std::string &a : answers)
        asked += " [" + a + "]";
    requests.push_back({"choice", title, asked, detail});
    // The default is held to the last index: a `choiceDefault` of 1 gives 0 when there is one
    // answer or none.
    if (choiceAnswers.empty())
        return std::min(choiceDefault, std::max(0, int(answers.size()) - 1));
    const int a = choiceAnswers.front();
    choiceAnswers.pop_front();
    return a;
}

bool ScriptedDialogs::AskYesNo(const std::string &title, const std::string &text,
                               const std::string &detail)
{
    requests.push_back({"yesno", title, text, detail});
    if (yesNoAnswers.empty())
        return true;
    bool a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

std::optional<std::string>
ScriptedDialogs::InputText(const std::string &title, const std::string &prompt, const std::string &)
{
    requests.push_back({"input", title, prompt, ""});
    if (inputAnswers.empty())
        return std::nullopt;
    // A queued nullopt plays a user who cancels, and is used up like any other answer.
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

std::optional<uint32_t> ScriptedDialogs::PickColor(uint32_t)
{
    requests.push_back({"color", "", "", ""});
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
