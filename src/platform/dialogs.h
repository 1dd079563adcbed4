#pragma once
// Every message box, question, text input and colour choice of the plug-in goes
// through this service, so tests can answer them from a script and see what
// was asked. Texts are Windows-1252 byte strings.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace velkora
{

class Dialogs
{
  public:
    virtual ~Dialogs() = default;
    // An OK box with an information icon. `detail`, shown below the text,
    // names the file or object concerned or says what the user can do.
    virtual void Message(const std::string &title, const std::string &text,
                         const std::string &detail = {}) = 0;
    // A warning that waits for nobody: the box shows and the caller goes on, so
    // a run from the command line never blocks on it. Services without boxes
    // take it as a message.
    virtual void Notice(const std::string &title, const std::string &text)
    {
        Message(title, text);
    }
    // Closes the notices still shown (before the plug-in goes away).
    virtual void CloseNotices() {}
    // The toolkit's error box for an unexpected failure.
    virtual void Error(const std::string &text) = 0;
    virtual bool AskYesNo(const std::string &title, const std::string &text,
                          const std::string &detail = {}) = 0;
    // A question answered by one of `answers` (button captions, the first the
    // default, the last the one Escape and the close box give): the index of
    // the answer. Services without boxes give the last one.
    virtual int AskChoice(const std::string &title, const std::string &text,
                          const std::vector<std::string> &answers, const std::string &detail = {});
    // nullopt when the user cancels.
    virtual std::optional<std::string>
    InputText(const std::string &title, const std::string &prompt, const std::string &initial) = 0;
    // Colours as 0x00BBGGRR; nullopt when the user cancels.
    virtual std::optional<uint32_t> PickColor(uint32_t initial) = 0;
};

// Writes a Windows-1252 text to Qt's warning log, as UTF-8 like every other
// line there, so the host's log shows its accented letters.
void LogText(const std::string &text);

// A text as a dialog shows it: each line cut to its first and last characters
// around a "...", and at most `maxLines` lines (the first and the last ones),
// so a name of a megabyte does not take minutes to lay out.
std::string ShortenForDisplay(const std::string &text, size_t maxLineLength = 240,
                              size_t maxLines = 40);

// The service in use: one a test installed, else the default.
Dialogs &dialogs();
// Installs `d` (not owned) or, with nullptr, the default again.
void SetDialogs(Dialogs *d);
// What SetDialogs installed last (nullptr: the default serves).
Dialogs *InstalledDialogs();
// The default (not owned): the window layer installs the real dialogs; until
// then, and with nullptr, messages go to the log and questions are declined.
void SetDefaultDialogs(Dialogs *d);

// For tests: records every request and answers from queues (Yes, no text, no
// colour once a queue is empty). Installs itself while it lives.
class ScriptedDialogs : public Dialogs
{
  public:
    struct Request {
        std::string kind; // "message", "notice", "error", "yesno", "input", "color"
        std::string title;
        std::string text;
        std::string detail;
    };
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    std::vector<Request> requests;
    std::deque<bool> yesNoAnswers;
    std::deque<int> choiceAnswers;
    // The answer once choiceAnswers is empty: the second, which for the
    // question about unwritten edits lets the action go on as if none were asked.
    int choiceDefault = 1;
    std::deque<std::optional<std::string>> inputAnswers;
    std::deque<std::optional<uint32_t>> colorAnswers;

    void Message(const std::string &title, const std::string &text,
                 const std::string &detail = {}) override;
    void Notice(const std::string &title, const std::string &text) override;
    void Error(const std::string &text) override;
    bool AskYesNo(const std::string &title, const std::string &text,
                  const std::string &detail = {}) override;
    int AskChoice(const std::string &title, const std::string &text,
                  const std::vector<std::string> &answers, const std::string &detail = {}) override;
    std::optional<std::string> InputText(const std::string &title, const std::string &prompt,
                                         const std::string &initial) override;
    std::optional<uint32_t> PickColor(uint32_t initial) override;

    // How many requests of a kind were made.
    int Count(const std::string &kind) const;

  private:
    Dialogs *previous_;
};

} // namespace velkora
