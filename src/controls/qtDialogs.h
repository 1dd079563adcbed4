#pragma once
// The real dialogs behind the Dialogs service, parented to the active window.
// Every text is shortened for display first (ShortenForDisplay).
#include "platform/dialogs.h"

namespace velkora
{

class QtDialogs : public Dialogs
{
  public:
    void Message(const std::string &title, const std::string &text,
                 const std::string &detail = {}) override;
    void Notice(const std::string &title, const std::string &text) override;
    void CloseNotices() override;
    void Error(const std::string &text) override;
    bool AskYesNo(const std::string &title, const std::string &text,
                  const std::string &detail = {}) override;
    int AskChoice(const std::string &title, const std::string &text,
                  const std::vector<std::string> &answers, const std::string &detail = {}) override;
    std::optional<std::string> InputText(const std::string &title, const std::string &prompt,
                                         const std::string &initial) override;
    std::optional<uint32_t> PickColor(uint32_t initial) override;
};

// Makes the real dialogs the default of the Dialogs service.
void UseQtDialogs();

} // namespace velkora
