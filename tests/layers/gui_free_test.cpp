// The model and the writer work on plain data, without a window or an
// application object.
#include "model/editorModel.h"
#include "model/kivValues.h"
#include "platform/globInfos.h"
#include "script/objectWriter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>

using namespace velkora;

TEST(GuiFree, NoApplicationObjectIsNeeded)
{
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(GuiFree, ValuesKeepLimitsAndGroups)
{
    TKivValues values;
    values.Clear();
    values.AddValue(std::string(60, 'n'), std::string(120, 'v'), vfString);
    const int group = values.AddValue("flags", "", vfGroup);
    const int child = values.AddValue("visible", "true", vfBoolean | vfChild, group);
    EXPECT_EQ(values.Entry(0).ValueName.size(), TkivValue::MaxNameLength);
    EXPECT_EQ(values.Entry(0).ValueText.size(), TkivValue::MaxTextLength);
    EXPECT_EQ(values.IndexOf("VISIBLE"), child);

    EXPECT_FALSE(values.IsEntryVisible(child));
    EXPECT_EQ(values.VisibleRowCount(), 2);
    EXPECT_EQ(values.RowOfEntry(child), -1);
    values.Entry(group).Expanded = 1;
    EXPECT_EQ(values.EntryOfRow(2), child);
}

TEST(GuiFree, WriterFormatsFromValuesAndModel)
{
    CharCase = 0;
    EditorModel model;
    TKivValues values;
    values.Clear();
    values.AddValue("name", "t1", vfString);
    values.AddValue("pos_x", "5", vfInteger);
    values.AddValue("pos_y", "0", vfInteger);
    model.Defaults[1] = "0";
    model.Defaults[2] = "0";
    model.FlagsIndex = 2;
    EXPECT_EQ(FormatObject(model, values, ObjectKind::Text), "text t1 {\r\n  pos_x = 5;\r\n}");
}
