#pragma once
// An editor's model and value list beside a host core with the plug-in
// started, whose leave events run the rules: reading and editing an object
// without a window.
#include "controls/kivValueList.h"
#include "editor/propertyRules.h"
#include "editor/propertySets.h"
#include "fakeEditorWindow.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "platform/numberFormat.h"
#include "pluginOnHost.h"
#include "testProject.h"

#include <gtest/gtest.h>

#include <string>

namespace velkora::test
{

class EditorOnHost : public ProjectTest
{
  protected:
    // Starts the plug-in with `script`, written beforehand, as the active script.
    void StartPlugin(const std::string &script)
    {
        ASSERT_NO_FATAL_FAILURE(StartPluginOnHost(host, Path(script)));
        SetDecimalSeparatorForTesting('.');
    }
    void TearDown() override
    {
        DoneGlobInfos();
        SetDecimalSeparatorForTesting(0);
        EXPECT_EQ(dialogs.Count("error"), 0);
    }

    // A new object of `kind` whose leave events run the rules.
    void NewObject(ObjectKind kind)
    {
        kind_ = kind;
        model.Kind = kind;
        window.list = &list;
        SetUpNewObject(model, list.Values(), [&] { list.ShowFrom(0); });
        LeaveThroughRules(list, model, window, &shown, &initialising);
    }

    ScriptedDialogs dialogs;
    EditorModel model;
    TKivValueList list;
    FakeEditorWindow window;
    ObjectKind kind_ = ObjectKind::Text;
    int shown = ShowPanel;
    bool initialising = false;
};

} // namespace velkora::test
