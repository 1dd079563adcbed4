#pragma once
// Why an object draws little or nothing: the messages that reading and drawing
// it would have shown, kept as a short list instead of a box per file.
#include "platform/dialogs.h"
#include "platform/silentAbort.h"

#include <exception>
#include <string>
#include <vector>

namespace velkora
{

class Causes
{
  public:
    // Blank texts are dropped; `\` in a text becomes `/`, as paths read.
    void Add(const std::string &text);
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }

    // Each cause once, in the order first met; one met more often says how
    // often: "BMAP beep not found (60 times)".
    std::vector<std::string> Folded() const;
    // The folded causes one a line.
    std::string Text() const;

  private:
    struct Entry {
        std::string text;
        int count;
    };
    std::vector<Entry> entries_;
};

// While it lives, messages and notices become causes of `causes` instead of
// boxes; an unexpected error does too. Questions, text inputs and colours go to
// the service that was in use before, which is back when this one ends.
class CollectCauses : public Dialogs
{
  public:
    explicit CollectCauses(Causes &causes);
    ~CollectCauses() override;
    CollectCauses(const CollectCauses &) = delete;
    CollectCauses &operator=(const CollectCauses &) = delete;

    void Message(const std::string &title, const std::string &text,
                 const std::string &detail = {}) override;
    void Notice(const std::string &title, const std::string &text) override;
    void Error(const std::string &text) override;
    bool AskYesNo(const std::string &title, const std::string &text,
                  const std::string &detail = {}) override;
    std::optional<std::string> InputText(const std::string &title, const std::string &prompt,
                                         const std::string &initial) override;
    std::optional<uint32_t> PickColor(uint32_t initial) override;

  private:
    Causes &causes_;
    Dialogs *restore_;
    Dialogs &answers_;
};

// How many loads LoadedOrTold has seen fail, so far.
int RefusedLoads();
void CountRefusedLoad();

// A picture or font that fails to load is left out and its failure told, so the
// object is read on and drawn without it.
template <class T, class F> T LoadedOrTold(const std::string &title, F &&load)
{
    try {
        return load();
    } catch (const SilentAbort &) {
        CountRefusedLoad(); // already told
    } catch (const std::exception &e) {
        CountRefusedLoad();
        dialogs().Message(title, e.what());
    }
    return T();
}

} // namespace velkora
