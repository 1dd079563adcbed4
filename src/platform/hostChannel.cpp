/*
 * Turns requests to the host into callback calls made of a category, a command text and an extra
 * variant, and turns the replies back into byte strings, truth values, objects and element
 * records. Requests end in Call, which widens the texts for the length of one call and returns a
 * reply that owns its value. Lists are cut apart with Split first and their pieces decoded
 * afterwards through further host calls. Items, ActiveScript and EditorControl keep what the host
 * last gave, so they live as long as the channel. Callback has to be set before requests get real
 * answers.
 */
#include "platform/hostChannel.h"

#include "platform/codePage.h"
#include "platform/textCase.h"

#include <charconv>
#include <new>
#include <stdexcept>

namespace velkora
{

std::string PluginName;

namespace
{

// A wide string for one callback argument, freed after the call.
class WideArg
{
  public:
    explicit WideArg(const std::string &bytes)
    {
        std::u16string u = Win1252ToUtf16(bytes);
        s_ = gst_wstr_alloc(reinterpret_cast<const GstWideChar *>(u.data()),
                            static_cast<uint32_t>(u.size()));
        // A throw here leaves the object unconstructed, so the destructor does not run and there
        // is no string to free.
        if (!s_)
            throw std::bad_alloc();
    }
    ~WideArg() { gst_wstr_free(s_); }
    WideArg(const WideArg &) = delete;
    WideArg &operator=(const WideArg &) = delete;
    const GstWideChar *get() const { return s_; }

  private:
    GstWideChar *s_;
};

// The length comes from gst_wstr_len, not from a search for a terminator.
std::string WideToBytes(const GstWideChar *s)
{
    return Utf16ToWin1252(
        std::u16string_view(reinterpret_cast<const char16_t *>(s), gst_wstr_len(s)));
}

// The whole text has to be a number that fits 32 bits: "+4" gives 4, while "4x" and "3000000000"
// are refused. `out` may already be written when the answer is false ("4x" leaves 4 in it), so use
// it only on true.
bool ParseDecimal(const std::string &text, int32_t &out)
{
    const char *first = text.data();
    const char *last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    // One sign at most: from_chars would take the "-" of "+-4" as its own.
    if (first == last || (first != text.data() && *first == '-'))
        return false;
    auto [ptr, ec] = std::from_chars(first, last, out, 10);
    return ec == std::errc() && ptr == last;
}

} // namespace

// ---------------------------------------------------------------------------

HostVariant::HostVariant(HostVariant &&other) noexcept : v_(other.v_)
{
    // The source becomes empty without being cleared: its string or object now belongs to this
    // variant, and clearing both would free it twice.
    gst_variant_init(&other.v_);
}

HostVariant &HostVariant::operator=(HostVariant &&other) noexcept
{
    // Without this test a self-assignment would clear the value and then copy what was just freed.
    if (this != &other) {
        gst_variant_clear(&v_);
        v_ = other.v_;
        gst_variant_init(&other.v_);
    }
    return *this;
}

std::string HostVariant::ToText() const
{
    switch (v_.type) {
    case GST_VT_BSTR:
        return WideToBytes(v_.value.str);
    case GST_VT_I4:
        return std::to_string(v_.value.i4);
    case GST_VT_BOOL:
        return v_.value.boolean ? "True" : "False";
    default:
        return std::string();
    }
}

bool HostVariant::ToBool() const
{
    switch (v_.type) {
    case GST_VT_BOOL:
        return v_.value.boolean != 0;
    case GST_VT_I4:
        return v_.value.i4 != 0;
    // A string that is neither "true" nor a whole decimal number is false: "2" is true, "0" and
    // "yes" are false.
    case GST_VT_BSTR: {
        std::string text = ToText();
        if (EqualsNoCase(text, "true"))
            return true;
        int32_t n = 0;
        return ParseDecimal(text, n) && n != 0;
    }
    default:
        return false;
    }
}

// Stricter than ToBool: the integer 1 and the string "True" do not pass here.
bool HostVariant::IsTrue() const
{
    return (v_.type == GST_VT_BOOL && v_.value.boolean != 0) ||
           (v_.type == GST_VT_I4 && v_.value.i4 == -1);
}

GstUnknown *HostVariant::Object() const
{
    return v_.type == GST_VT_OBJECT ? v_.value.object : nullptr;
}

// ---------------------------------------------------------------------------

void Split(const std::string &text, char separator, std::vector<std::string> &list)
{
    // "a::b:" with ":" gives "a", "" and "b"; `start` is then 5, the size of the text, and the
    // loop ends before a piece after the last separator. `list` is only appended to.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        list.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// ---------------------------------------------------------------------------

TGSTCommon::TGSTCommon(const std::string &name)
{
    PluginName = name;
}

TGSTCommon::~TGSTCommon()
{
    ClearItems();
    EditorControl.Reset();
}

HostVariant TGSTCommon::Call(const std::string &category, const std::string &command,
                             HostVariant *extra)
{
    HostVariant reply;
    if (!Callback)
        return reply;
    WideArg cat(category);
    // Stays unset for an empty command. Both wide strings are locals, so they outlive the callback
    // and are freed even if it throws.
    std::optional<WideArg> cmd;
    if (!command.empty())
        cmd.emplace(command);
    // A caller that wants no extra value still hands the callback a real variant, and whatever is
    // put in it is cleared on return.
    HostVariant localExtra;
    HostVariant *x = extra ? extra : &localExtra;
    Callback(reply.get(), cat.get(), cmd ? cmd->get() : nullptr, x->get());
    return reply;
}

void TGSTCommon::Debug(const std::string &text)
{
    Call("debug", PluginName + ": " + text);
}

void TGSTCommon::AddItem(const std::string &parent, const std::string &id,
                         const std::string &caption, int nodeType)
{
    // With plug-in name X, parent "p", id "i", caption "C" and type 2 this gives
    // "additem:X:p:X:i:C:2"; without a parent, "additem::X:i:C:2".
    std::string command = "additem:";
    if (!parent.empty())
        command += PluginName + ":" + parent;
    command += ":" + PluginName + ":" + id + ":" + caption + ":" + std::to_string(nodeType);
    Debug(command);
    Call("tools", command);
}

std::string TGSTCommon::GetActiveScript()
{
    // The remembered name is replaced even by an empty reply.
    ActiveScript = Call("script", "getactive").ToText();
    return ActiveScript;
}

bool TGSTCommon::ActivateScript(const std::string &file)
{
    // Only the command carries the encoded name. ActiveScript takes the plain one, and only after
    // the host has agreed; a refusal leaves the former name in place.
    std::string escaped = Encode(file);
    if (!Call("script", "activate:" + escaped).ToBool())
        return false;
    ActiveScript = file;
    return true;
}

bool TGSTCommon::OpenScript(const std::string &file)
{
    std::string escaped = Encode(file);
    if (!Call("script", "open:" + escaped).ToBool())
        return false;
    ActiveScript = file;
    return true;
}

void TGSTCommon::GetAllScripts(std::vector<std::string> &list)
{
    HostVariant reply = Call("script", "getall");
    if (reply.IsEmpty())
        return;
    // Entries the caller already had in `list` start before this index and must not be decoded a
    // second time.
    size_t first = list.size();
    // Cut before decoding, so a ":" that decoding brings back into a name is not taken for a
    // separator.
    Split(reply.ToText(), ':', list);
    for (size_t i = first; i < list.size(); ++i)
        list[i] = Decode(list[i]);
}

ICodeSense TGSTCommon::GetEditorControl()
{
    std::string script = GetActiveScript();
    HostVariant extra;
    HostVariant reply = Call("script", "get:codesense:" + script, &extra);
    if (!reply.IsTrue())
        return ICodeSense();
    // `extra` owns the object until this method returns. EditorControl changes only after the
    // conversion succeeds, so a refusal or a throw keeps the earlier control.
    ICodeSense control = ICodeSense::FromObject(extra.Object());
    EditorControl = control;
    return control;
}

void TGSTCommon::GetItems(const std::string &kind, const std::string &filter)
{
    std::string command = "getitem:" + kind;
    if (!filter.empty())
        command += ":" + filter;
    HostVariant reply = Call("element", command);
    if (reply.IsEmpty())
        return;
    std::string text = reply.ToText();
    // With the line feeds gone, lines ending in "\r\n" and in "\r" alone are both cut at the "\r".
    std::erase(text, '\n');
    std::vector<std::string> lines;
    Split(text, '\r', lines);
    for (const std::string &line : lines) {
        // An empty line between elements stands for no element.
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        Split(line, ':', fields);
        if (fields.size() < 5)
            throw std::runtime_error("The host's element line \"" + line +
                                     "\" has fewer than five fields");
        int32_t lineNumber = 0;
        if (!ParseDecimal(fields[3], lineNumber))
            throw std::runtime_error("The host's element line \"" + line +
                                     "\" has no line number in its fourth field");
        TGSTElement element;
        element.Name = Decode(fields[0]);
        // Kept as the host sent it; the other three texts go through Decode, which costs a host
        // call apiece.
        element.SecondField = fields[1];
        element.Definition = Decode(fields[2]);
        element.Line = lineNumber;
        element.FileName = Decode(fields[4]);
        Items.push_back(std::move(element));
    }
}

HostVariant TGSTCommon::GetBuilderValue(const std::string &name)
{
    return Call("builder", "get:" + name);
}

std::string TGSTCommon::Evaluate(const std::string &expression)
{
    return Call("evaluate", expression).ToText();
}

std::string TGSTCommon::Encode(const std::string &text)
{
    return Call("text:encode", text).ToText();
}

std::string TGSTCommon::Decode(const std::string &text)
{
    return Call("text:decode", text).ToText();
}

void TGSTCommon::Refresh()
{
    // Emptied before the host is told, so code that runs during the call does not find the old
    // choices.
    ChoiceCache.clear();
    Call("refresh", std::string());
}

// GetItems appends, so a caller that wants only the new elements clears first.
void TGSTCommon::ClearItems()
{
    Items.clear();
}

// ---------------------------------------------------------------------------

BusyScope::BusyScope(TGSTCommon *channel) : channel_(channel)
{
    // Scopes nest: the outer finds 0 and sets 1, the inner finds 1 and gives 1 back, and the outer
    // then gives back 0. The channel has to outlive the scope.
    if (channel_) {
        previous_ = channel_->Busy;
        channel_->Busy = 1;
    }
}

BusyScope::~BusyScope()
{
    if (channel_)
        channel_->Busy = previous_;
}

} // namespace velkora
