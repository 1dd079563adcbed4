#include "controls/kivvaluelist.h"
#include "editor/textEdit.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/globInfos.h"
#include "editorWindowDriver.h"
#include "pluginOnHost.h"

#include <editorcontrol.h>
#include <host.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velkora
{
namespace
{

// An editor on a real host with a small project, in each shipped language.
class EditorDayTest : public ::testing::TestWithParam<const char *>
{
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override
    {
        w.reset();
        DoneGlobInfos();
        EXPECT_EQ(dialogs.Count("error"), 0);
    }
    void Start(const std::string &script, ObjectKind kind)
    {
        QFile f(dir.filePath("main.wdl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(script.c_str());
        f.close();
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host, dir.filePath("main.wdl")));
        SetLanguageFilePath(LibraryDir() + GetParam() + ".ini");
        w = std::make_unique<TfrmEditor>();
        w->Kind = kind;
        w->show();
    }
    void Pick(const char *name)
    {
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(name));
        w->ComboBox1Change();
    }
    std::string Script()
    {
        return FromQString(host.workspace().control(dir.filePath("main.wdl"))->text());
    }
    void WriteBack()
    {
        w->Button2->click();
        w->Button1->click();
    }

    QTemporaryDir dir;
    host::Host host;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmEditor> w;
};

// Elements read without a name are written back without a name comment after
// a drag; a name of the user's own keeps its comment.
TEST_P(EditorDayTest, UnnamedElementsGetNoNameCommentWhenWrittenBack)
{
    ASSERT_NO_FATAL_FAILURE(Start("panel p {\r\n"
                                  "  button = 1, 2, NULL, NULL, NULL, NULL, NULL, NULL;\r\n"
                                  "  digits = 3, 4, 1, NULL, 1, NULL;\r\n"
                                  "  hslider = 5, 6, 20, NULL, 0, 100, NULL/*,knob,*/;\r\n"
                                  "}\r\n",
                                  ObjectKind::Panel));
    Pick("p");
    for (int item = 1; item <= 3; ++item) {
        test::PickElement(*w, item);
        w->PaintBox1MouseMove(Qt::LeftButton, {}, 40 + item, 50);
        w->PaintBox1MouseUp(Qt::LeftButton);
    }
    WriteBack();
    const std::string script = Script();
    EXPECT_NE(script.find("button = 41, 50, NULL, NULL, NULL, NULL, NULL, NULL;\r\n"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("digits = 42, 50, 1, NULL, 1, NULL;\r\n"), std::string::npos) << script;
    EXPECT_NE(script.find("hslider = 43, 50, 20, NULL, 0, 100, NULL/*,knob,*/;\r\n"),
              std::string::npos)
        << script;
    EXPECT_EQ(script.find("BUTTON,"), std::string::npos) << script;
    EXPECT_EQ(script.find("DIGITS,"), std::string::npos) << script;
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorDayTest, ::testing::Values("english", "deutsch"));

} // namespace
} // namespace velkora
