/*
 * Drives the editor window through its own widgets, as a user would, and checks what arrives in
 * the model, the element selector and the script the window writes. Text typed into the value list
 * is either committed at once or left pending, and several tests turn on who commits a pending
 * edit and to which object it goes. Dialogs are answered from queued replies, so a test sets its
 * answers before the click that opens one.
 */
#include "controls/kivValueList.h"
#include "windows/editorWindow.h"
#include "editorWindowDriver.h"
#include "editorWindowFixture.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "pluginOnHost.h"

#include <editorcontrol.h>
#include <host.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace velkora
{
namespace
{

class EditorWindowRulesTest : public test::EditorWindowTest
{
  protected:
    // The script gives the tests one known panel name, hud, and one bitmap, back. A fatal
    // assertion inside a helper returns from that helper alone, so the ASSERT_NO_FATAL_FAILURE
    // wrappers are what stop the setup before a test works on a missing window.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartWith("bmap back = <back.bmp>;\r\npanel hud { pos_x = 4; }\r\n"));
        ASSERT_NO_FATAL_FAILURE(Open(ObjectKind::Panel));
    }
};

TEST_F(EditorWindowRulesTest, TypedPanelValuesReachTheWrittenText)
{
    // Button2 follows the committed name: disabled at first, enabled once the name matches a panel
    // the host knows, and disabled again for "nowhere" at the end.
    ASSERT_FALSE(test::Control<QPushButton>(*w, "Button2").isEnabled());
    test::Type(test::Control<TKivValueList>(*w, "KivValueList1"), "name", "hud");
    EXPECT_TRUE(test::Control<QPushButton>(*w, "Button2").isEnabled())
        << "the host knows the panel hud";
    EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBoxEx1").itemText(0), "Panel hud");
    test::TypeOnly(test::Control<TKivValueList>(*w, "KivValueList1"), "pos_x",
                   "12"); // the writer commits the pending edit itself

    test::Control<QPushButton>(*w, "Button1").click();

    const std::string script =
        FromQString(host.workspace().control(dir.filePath("main.wdl"))->text());
    // The starting script has "panel hud { pos_x" on one line, so a brace followed directly by a
    // line break can come from newly written text alone.
    EXPECT_NE(script.find("panel hud {\r\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\r\n  pos_x = 12;"), std::string::npos) << script;
    EXPECT_EQ(script.find("NoNamePanel"), std::string::npos) << script;

    test::Type(test::Control<TKivValueList>(*w, "KivValueList1"), "name", "nowhere");
    EXPECT_FALSE(test::Control<QPushButton>(*w, "Button2").isEnabled());
}

TEST_F(EditorWindowRulesTest, ABitmapChosenWithEnterReachesThePanelRecordLikeAClick)
{
    auto &list = test::Control<TKivValueList>(*w, "KivValueList1");
    // The bmap row has to be selected first, because the key press goes to the editor of the
    // current row.
    list.SelectRow(test::EntryIndex(list, "bmap"), true);
    QTest::keyClick(list.Editor, Qt::Key_F4);
    ASSERT_TRUE(list.DropDown->isVisible());
    ASSERT_EQ(list.ChoiceList->item(0)->text(), "back");
    // This moves the highlight in the open drop-down; the Return key then makes the choice. The
    // record receives the script name back, not the file name back.bmp.
    list.ChoiceList->setCurrentRow(0);
    QTest::keyClick(list.ChoiceList, Qt::Key_Return);
    EXPECT_EQ(w->Controller().Document.State.Model.PanelProperties.bmap, "back");
    // Its file is missing, and the user is told.
    EXPECT_EQ(dialogs.Count("message"), 1);
}

// F5 renews the names the entries offer; it leaves what is being typed alone.
TEST_F(EditorWindowRulesTest, RefreshingTheListsKeepsWhatIsTyped)
{
    auto &list = test::Control<TKivValueList>(*w, "KivValueList1");
    test::TypeOnly(list, "pos_x", "77");
    test::Control<QToolButton>(*w, "SpeedButton1").click();
    EXPECT_EQ(list.EditorText(), "77");
    // The committed value is still 0 while the editor shows 77, which proves that the refresh
    // neither drops the pending edit nor commits it.
    EXPECT_EQ(list.GetValue("pos_x"), "0");
}

TEST_F(EditorWindowRulesTest, APendingEditGoesToTheElementTheListShowed)
{
    // One answer is used up by each click and becomes the name of the new element. The selector
    // then has three entries, with the panel at 0 and the elements from 1 on, so entry 1 is
    // element 0.
    dialogs.inputAnswers = {std::string("first"), std::string("second")};
    test::Control<QToolButton>(*w, "SpeedButton2").click();
    test::Control<QToolButton>(*w, "SpeedButton2").click();
    ASSERT_EQ(test::Control<QComboBox>(*w, "ComboBoxEx1").count(), 3);

    test::PickElement(*w, 1);
    EXPECT_EQ(w->Controller().Document.State.ShownElement, 0);
    test::Type(test::Control<TKivValueList>(*w, "KivValueList1"), "name", "renamed");
    EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBoxEx1").itemText(1), "renamed (button at 0, 0)");
    // The x edit is still pending when entry 2 is picked. It must be committed while element 0 is
    // the target; if the switch came first, the 5 would land in element 1.
    test::TypeOnly(test::Control<TKivValueList>(*w, "KivValueList1"), "x", "5");
    test::PickElement(*w, 2);

    EXPECT_EQ(w->Controller().Document.State.Model.Elements[0].x, 5);
    EXPECT_EQ(w->Controller().Document.State.Model.Elements[1].x, 0);
    EXPECT_EQ(test::Control<TKivValueList>(*w, "KivValueList1").GetValue("name"), "second");
    EXPECT_EQ(w->Controller().Document.State.ShownElement, 1);

    // The same hand-over in the other direction, from an element back to the panel. The later
    // check that pos_y of the panel is still 0 shows that the 8 did not leak into it.
    test::TypeOnly(test::Control<TKivValueList>(*w, "KivValueList1"), "y", "8");
    test::PickElement(*w, 0);
    EXPECT_EQ(w->Controller().Document.State.Model.Elements[1].y, 8);

    // A pending panel name moves the selector to the panel, yet the pick stands.
    test::TypeOnly(test::Control<TKivValueList>(*w, "KivValueList1"), "name", "hud");
    test::PickElement(*w, 2);
    EXPECT_EQ(w->Controller().Document.State.Model.PanelProperties.name, "hud");
    EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBoxEx1").itemText(0), "Panel hud");
    EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBoxEx1").currentIndex(), 2);
    EXPECT_EQ(w->Controller().Document.State.ShownElement, 1);
    EXPECT_EQ(test::Control<TKivValueList>(*w, "KivValueList1").GetValue("name"), "second");

    test::PickElement(*w, 0);
    EXPECT_EQ(w->Controller().Document.State.Model.Elements[1].y, 8);
    EXPECT_EQ(w->Controller().Document.State.Model.PanelProperties.pos_y.Text(), "0");
    EXPECT_EQ(w->Controller().Document.State.ShownElement, ShowPanel);
    EXPECT_EQ(test::Control<TKivValueList>(*w, "KivValueList1").GetValue(0), "hud");
}

TEST_F(EditorWindowRulesTest, TheColourButtonOfATextFillsTheThreeChannels)
{
    // Assigning the new window directly would construct it before the old one is destroyed, so the
    // fixture's panel window is released first and the two do not exist side by side.
    w.reset();
    w = std::make_unique<TfrmEditor>();
    w->Kind = ObjectKind::Text;
    w->show();
    TKivValueList &list = test::Control<TKivValueList>(*w, "KivValueList1");
    // One channel's row is selected, yet the colour button fills all three.
    list.SelectRow(test::EntryIndex(test::Control<TKivValueList>(*w, "KivValueList1"), "green"),
                   true);
    ASSERT_TRUE(list.EditButton->isVisible());
    dialogs.colorAnswers = {0x00112233u}; // blue 0x11, green 0x22, red 0x33

    list.EditButton->click();

    EXPECT_EQ(dialogs.Count("color"), 1);
    // The answer is split by bytes from the low end: 0x33 is 51 for red, 0x22 is 34 for green and
    // 0x11 is 17 for blue.
    EXPECT_EQ(list.GetValue("red"), "51");
    EXPECT_EQ(list.GetValue("green"), "34");
    EXPECT_EQ(list.GetValue("blue"), "17");
    // The green row stays selected, so its open editor must show the new value too and not the
    // text from before the dialog.
    EXPECT_EQ(list.EditorText(), "34");
}

} // namespace
} // namespace velkora
