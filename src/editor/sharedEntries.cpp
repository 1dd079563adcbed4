/*
 * Builds one value list for several elements by matching two sources: SharedFields gives the
 * common names and texts, while the first element's own entries, filled into a scratch list by
 * ShowProperties, give types, choices and order.
 */
#include "editor/sharedEntries.h"

#include "editor/elementLayout.h"
#include "editor/propertySets.h"
#include "platform/textCase.h"

namespace velkora
{

TKivValues SharedEntries(EditorModel &model, const std::vector<int> &indices)
{
    TKivValues shared;
    shared.Clear();
    const std::vector<SharedField> fields = SharedFields(model.Elements, indices);
    if (fields.empty())
        return shared;
    // Filling entries also sets what the list shown relies on.
    const auto defaults = model.Defaults;
    const int flagsIndex = model.FlagsIndex;
    TKivValues own;
    ShowProperties(model, own, indices.front());
    model.Defaults = defaults;
    model.FlagsIndex = flagsIndex;
    for (int i = 0; i < own.Count(); ++i) {
        const TkivValue &entry = own.Entry(i);
        if (entry.TypeFlags & (vfGroup | vfChild))
            continue;
        // The result follows the order of the own entries; one without a shared field of its name,
        // letter case ignored, is dropped.
        for (const SharedField &field : fields) {
            if (!EqualsNoCase(entry.ValueName, field.name))
                continue;
            TkivValue value = entry;
            value.ValueText = field.value;
            value.TypeFlags &= std::uint8_t(~vfComplex);
            shared.Values.push_back(std::move(value));
            break;
        }
    }
    return shared;
}

} // namespace velkora
