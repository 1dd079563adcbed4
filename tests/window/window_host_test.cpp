#include "controls/kivvaluelist.h"
#include "editor/textEdit.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "shell/globInfos.h"

#include <host.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velkora {
namespace {

using Names = std::vector<std::string>;

Names ChooserItems(const TfrmEditor &w)
{
    Names items;
    for (int i = 0; i < w.ComboBox1->count(); ++i)
        items.push_back(FromQString(w.ComboBox1->itemText(i)));
    return items;
}

// The plug-in's globals connected to a real host core with a small project.
class WindowWithHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.makeCurrent();
        Write("more.wdl", "panel extra { }\r\n");
        Write("main.wdl",
              "include <more.wdl>;\r\n"
              "bmap back = <back.pcx>;\r\n"
              "text title { pos_x = 1; }\r\n"
              "text credits { }\r\n"
              "panel hud { pos_x = 4; }\r\n"
              "view camera { }\r\n"
              "view map_view { }\r\n"
              "// text hidden { }\r\n");
        QString error;
        ASSERT_TRUE(host.workspace().openScript(dir.filePath("main.wdl"), &error))
            << error.toStdString();
        InitGlobInfos("Velkora", host::Host::callback());
        SetLanguageFilePath("");
        std::remove(Settings().Path().c_str());
    }
    void TearDown() override
    {
        DoneGlobInfos();
        EXPECT_EQ(dialogs_.Count("error"), 0);
    }
    void Write(const QString &name, const QByteArray &text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    std::unique_ptr<TfrmEditor> Open(ObjectKind kind)
    {
        auto w = std::make_unique<TfrmEditor>();
        w->Kind = kind;
        w->show();
        return w;
    }

    QTemporaryDir dir;
    host::Host host;
    ScriptedDialogs dialogs_;
};

TEST_F(WindowWithHostTest, EachEditorListsTheObjectsOfItsKind)
{
    struct Case {
        ObjectKind kind;
        Names items;
    };
    const Case cases[] = {
        {ObjectKind::Text, {"title", "credits", "NULL"}},
        {ObjectKind::Panel, {"hud", "extra", "NULL"}},
        {ObjectKind::View, {"camera", "map_view", "NULL"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto w = Open(c.kind);
        EXPECT_EQ(ChooserItems(*w), c.items);
        EXPECT_EQ(w->ComboBox1->currentIndex(), -1);
    }
}

TEST_F(WindowWithHostTest, RefreshRenewsTheChooserAndTheChoiceLists)
{
    auto w = Open(ObjectKind::Panel);
    w->ComboBox1->setCurrentIndex(0);
    Write("more.wdl", "panel extra { }\r\npanel later { }\r\nbmap knob = <knob.pcx>;\r\n");

    w->SpeedButton1->click();

    EXPECT_EQ(ChooserItems(*w), (Names{"hud", "extra", "later", "NULL"}));
    EXPECT_EQ(w->ComboBox1->currentIndex(), -1) << "the chooser's selection is lost";
    int bmapEntry = -1;
    for (int i = 0; i < w->KivValueList1->Count(); ++i)
        if (w->KivValueList1->Entry(i).ValueName == "bmap")
            bmapEntry = i;
    ASSERT_GE(bmapEntry, 0);
    EXPECT_EQ(w->KivValueList1->Entry(bmapEntry).Choices, (Names{"back", "knob", "NULL"}));
}

} // namespace
} // namespace velkora
