#include "editor/objectIO.h"

#include "controls/kivvaluelist.h"
#include "editor/propertySets.h"
#include "script/objectWriter.h"

namespace velkora
{

std::string WriteObject(EditorModel &model, TKivValueList &list, ObjectKind kind,
                        const std::function<void()> &whenPanelShown)
{
    list.CommitValue();
    if (kind == ObjectKind::Panel)
        ShowProperties(model, list, ShowPanel, whenPanelShown);
    return FormatObject(model, list.Values, kind);
}

} // namespace velkora
