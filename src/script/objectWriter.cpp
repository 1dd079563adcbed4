#include "script/objectWriter.h"

#include "controls/kivvaluelist.h"
#include "editor/propertySets.h"
#include "platform/numberformat.h"
#include "shell/optionen.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace velkora
{

namespace
{

const char *BlockKeyword(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text:
        return "TEXT ";
    case ObjectKind::Panel:
        return "PANEL ";
    case ObjectKind::View:
        return "VIEW ";
    }
    throw std::invalid_argument("unknown object kind");
}

std::string Join(std::initializer_list<std::string> arguments)
{
    std::string out;
    bool first = true;
    for (const std::string &a : arguments) {
        if (!first)
            out += ", ";
        out += a;
        first = false;
    }
    return out;
}

std::string Int(std::int32_t v)
{
    return std::to_string(v);
}

const char *Orientation(const TPanelSubElement &e)
{
    return e.vertical ? "V" : "H";
}

// Value times 10000, never with an exponent, and always with "." whatever the
// locale: a "," would split the element's argument list and shift every
// argument after it when the script is read again.
std::string FixedPointText(std::int64_t value)
{
    return FormatRealPlain(static_cast<double>(value) / static_cast<double>(FixedPointScale), '.');
}

} // namespace

std::string FormatElement(const TPanelSubElement &e)
{
    std::string keyword;
    std::string arguments;
    switch (e.elementType) {
    case etButton:
        keyword = "BUTTON";
        arguments = Join({Int(e.x), Int(e.y), e.bmapon.name, e.bmapoff.name, e.bmapover.name,
                          e.functionon, e.functionoff, e.functionover});
        break;
    case etSlider:
        keyword = std::string(Orientation(e)) + "SLIDER";
        arguments = Join(
            {Int(e.x), Int(e.y), Int(e.len()), e.bmap.name, Int(e.min()), Int(e.max()), e.var});
        break;
    case etBar:
        keyword = std::string(Orientation(e)) + "BAR";
        arguments = Join({Int(e.x), Int(e.y), Int(e.len()), e.bmap.name, Int(e.factor()), e.var});
        break;
    case etWindow:
        keyword = "WINDOW";
        arguments =
            Join({Int(e.x), Int(e.y), Int(e.dx()), Int(e.dy()), e.bmap.name, e.varx, e.vary});
        break;
    case etDigits:
        keyword = "DIGITS";
        arguments = Join({Int(e.x), Int(e.y), FixedPointText(e.fixedLen()), e.font.name,
                          FixedPointText(e.fixedFactor()), e.var});
        break;
    default:
        throw std::runtime_error("The element \"" + e.name + "\" has the unknown type " +
                                 std::to_string(e.elementType) + " and cannot be written.");
    }
    return ApplyCharCase(keyword) + " = " + arguments + "/*," + e.name + ",*/;";
}

std::string FormatObject(const EditorModel &model, const TKivValueList &list, ObjectKind kind)
{
    std::string out = ApplyCharCase(BlockKeyword(kind)) + list.GetValue(0) + " {";
    // Defaults has 28 places, so no property index beyond 27 is ever written.
    const int last = std::min({model.FlagsIndex, DefaultsCount - 1, list.Count() - 1});
    for (int n = 1; n <= last; ++n) {
        const TkivValue &entry = list.Entry(n);
        if (entry.ValueText == model.Defaults[static_cast<std::size_t>(n)])
            continue;
        out += "\r\n  " + ApplyCharCase(entry.ValueName) + " = " + entry.ValueText + ";";
    }
    if (kind == ObjectKind::Panel)
        for (const TPanelSubElement &e : model.Elements)
            out += "\r\n  " + FormatElement(e);
    out += "\r\n}";
    return out;
}

std::string WriteObject(EditorModel &model, TKivValueList &list, ObjectKind kind,
                        const std::function<void()> &whenPanelShown)
{
    list.CommitValue();
    if (kind == ObjectKind::Panel)
        ShowProperties(model, list, ShowPanel, whenPanelShown);
    return FormatObject(model, list, kind);
}

} // namespace velkora
