#pragma once
// The one channel to the host: every callback call of the plug-in goes through
// TGSTCommon. Texts are Windows-1252 byte strings; they become UTF-16 only at
// the callback.
#include <gst/plugin.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scriptEditorControl.h"

namespace velkora
{

// The plug-in's own name, set when the channel is created.
extern std::string PluginName;

// Owns one GstVariant and clears it (freeing its string or object) when done.
class HostVariant
{
  public:
    HostVariant() { gst_variant_init(&v_); }
    ~HostVariant() { gst_variant_clear(&v_); }
    HostVariant(HostVariant &&other) noexcept;
    HostVariant &operator=(HostVariant &&other) noexcept;
    HostVariant(const HostVariant &) = delete;
    HostVariant &operator=(const HostVariant &) = delete;

    GstVariant *get() { return &v_; }
    const GstVariant *get() const { return &v_; }
    uint16_t Type() const { return v_.type; }
    bool IsEmpty() const { return v_.type == GST_VT_EMPTY; }

    // The value as text: a string as it stands, an integer in decimal, a
    // boolean as "True" or "False", anything else (empty, object) as "".
    std::string ToText() const;
    // The value as a truth value: a boolean as it stands, an integer when not
    // 0, a string when it reads "true" (any case) or a non-zero integer;
    // everything else, the empty variant included, is false.
    bool ToBool() const;
    // Equal to the boolean true (also the integer -1, which is how true is
    // stored).
    bool IsTrue() const;
    // The object it holds (not an added reference), or null.
    GstUnknown *Object() const;

  private:
    GstVariant v_;
};

// One script element reported by the host.
struct TGSTElement {
    std::string Name;
    std::string SecondField;
    std::string Definition;
    int32_t Line = 0;
    std::string FileName;

    bool operator==(const TGSTElement &) const = default;
};

// Appends the pieces of `text` between separators to `list`: two separators in
// a row give an empty piece, a leading separator an empty first piece, a
// trailing one no piece after it, and an empty text nothing.
void Split(const std::string &text, char separator, std::vector<std::string> &list);

class TGSTCommon
{
  public:
    explicit TGSTCommon(const std::string &name);
    virtual ~TGSTCommon();
    TGSTCommon(const TGSTCommon &) = delete;
    TGSTCommon &operator=(const TGSTCommon &) = delete;

    std::vector<TGSTElement> Items;
    std::string ActiveScript;
    // Choice lists by kind word, built once after each Refresh: on a big
    // project asking the host for every bitmap name at each panel shown
    // costs more than the rest of a read.
    std::map<std::string, std::shared_ptr<const std::vector<std::string>>> ChoiceCache;
    int32_t Busy = 0;
    GstHostCallback Callback = nullptr;
    ICodeSense EditorControl;

    void AddItem(const std::string &parent, const std::string &id, const std::string &caption,
                 int nodeType);
    void Debug(const std::string &text);
    std::string GetActiveScript();
    bool ActivateScript(const std::string &file);
    bool OpenScript(const std::string &file);
    void GetAllScripts(std::vector<std::string> &list);
    // A null control when the host does not answer true; throws when the
    // object it hands over does not offer ICodeSense.
    ICodeSense GetEditorControl();
    // Appends the host's elements of `kind` (named `filter` when not empty) to
    // Items. A malformed line throws; elements appended before it stay.
    void GetItems(const std::string &kind, const std::string &filter = std::string());
    HostVariant GetBuilderValue(const std::string &name);
    std::string Evaluate(const std::string &expression);
    std::string Encode(const std::string &text);
    std::string Decode(const std::string &text);
    void Refresh();
    void ClearItems();

    // One callback call. An empty command goes out as a null string. Without a
    // callback the reply stays empty.
    HostVariant Call(const std::string &category, const std::string &command,
                     HostVariant *extra = nullptr);
};

// Raises the busy state of the channel (if there is one) for its lifetime and
// then gives back the state it found, so a handler that runs while an editor
// is being opened does not report the plug-in idle too early.
class BusyScope
{
  public:
    explicit BusyScope(TGSTCommon *channel);
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

  private:
    TGSTCommon *channel_;
    int32_t previous_ = 0;
};

} // namespace velkora
