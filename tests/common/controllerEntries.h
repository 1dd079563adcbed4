#pragma once
// Entering values into an editor controller the way its value list does.
#include "editor/editorController.h"

#include <gtest/gtest.h>

#include <string>

namespace velkora::test
{

// Leaves entry `name` with `typed`, as the value list does once it has stored
// it: the rules see the old value, and the entry keeps what they leave.
inline void LeaveAsTyped(EditorController &controller, const std::string &name,
                         const std::string &typed)
{
    TKivValues &values = controller.State().Values;
    const int index = values.IndexOf(name);
    ASSERT_GE(index, 0) << name;
    const std::string old = values.Entry(index).ValueText;
    values.Entry(index).ValueText = typed;
    std::string value = typed;
    bool leave = true;
    controller.LeaveEntry(index, value, old, leave, false);
    values.Entry(index).ValueText = value;
}

} // namespace velkora::test
