#include "script/objectWriter.h"

#include "model/kivValues.h"
#include "platform/globInfos.h"
#include "platform/numberformat.h"
#include "script/elementArguments.h"

#include <algorithm>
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

std::string ArgumentText(const TPanelSubElement &e, ElementField field)
{
    const bool digits = e.elementType == etDigits;
    switch (field) {
    case ElementField::X:
        return Int(e.x);
    case ElementField::Y:
        return Int(e.y);
    case ElementField::BmapOn:
        return e.bmapon.name;
    case ElementField::BmapOff:
        return e.bmapoff.name;
    case ElementField::BmapOver:
        return e.bmapover.name;
    case ElementField::FunctionOn:
        return e.functionon;
    case ElementField::FunctionOff:
        return e.functionoff;
    case ElementField::FunctionOver:
        return e.functionover;
    case ElementField::Len:
        return digits ? FixedPointText(e.fixedLen()) : Int(e.len());
    case ElementField::Bmap:
        return e.bmap.name;
    case ElementField::Min:
        return Int(e.min());
    case ElementField::Max:
        return Int(e.max());
    case ElementField::Factor:
        return digits ? FixedPointText(e.fixedFactor()) : Int(e.factor());
    case ElementField::Var:
        return e.var;
    case ElementField::Dx:
        return Int(e.dx());
    case ElementField::Dy:
        return Int(e.dy());
    case ElementField::VarX:
        return e.varx;
    case ElementField::VarY:
        return e.vary;
    case ElementField::Font:
        return e.font.name;
    }
    return std::string();
}

std::string ElementKeyword(const TPanelSubElement &e)
{
    switch (e.elementType) {
    case etButton:
        return "BUTTON";
    case etSlider:
        return std::string(Orientation(e)) + "SLIDER";
    case etBar:
        return std::string(Orientation(e)) + "BAR";
    case etWindow:
        return "WINDOW";
    case etDigits:
        return "DIGITS";
    default:
        throw std::runtime_error("The element \"" + e.name + "\" has the unknown type " +
                                 std::to_string(e.elementType) + " and cannot be written.");
    }
}

} // namespace

std::string FormatElement(const TPanelSubElement &e)
{
    const std::string keyword = ElementKeyword(e);
    std::string arguments;
    bool first = true;
    for (const ElementField field : ElementArguments(e.elementType)) {
        if (!first)
            arguments += ", ";
        arguments += ArgumentText(e, field);
        first = false;
    }
    return ApplyCharCase(keyword) + " = " + arguments + "/*," + e.name + ",*/;";
}

std::string FormatObject(const EditorModel &model, const TKivValues &list, ObjectKind kind)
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

} // namespace velkora
