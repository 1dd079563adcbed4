/*
 * Runs editor windows against a real host core with script files in a temporary folder. The
 * fixture's tests read what the project's objects put into the chooser and the choice lists, and
 * follow an edited object back into the script text held by the host. The last test sets up its
 * own host, because the settings folder has to be unusable before the plug-in starts. In both
 * set-ups the script files are written first, then the plug-in is started, and windows are opened
 * after that.
 */
#include "controls/kivValueList.h"
#include "windows/editorWindow.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "editorWindowDriver.h"
#include "pluginOnHost.h"

#include <editorcontrol.h>
#include <host.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

using Names = std::vector<std::string>;

// The chooser's entries in their shown order, so a comparison also checks the sorting.
Names ChooserItems(const TfrmEditor &w)
{
    Names items;
    for (int i = 0; i < w.ComboBox1->count(); ++i)
        items.push_back(FromQString(w.ComboBox1->itemText(i)));
    return items;
}

// The plug-in's globals connected to a real host core with a small project.
class WindowWithHostTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Write("more.wdl", "panel extra { }\r\n");
        // The include stands first and the last line holds a commented-out object, so the tests
        // see both the order of included objects and that comments yield none.
        Write("main.wdl", "include <more.wdl>;\r\n"
                          "bmap back = <back.pcx>;\r\n"
                          "text title { pos_x = 1; }\r\n"
                          "text credits { }\r\n"
                          "panel hud { pos_x = 4; }\r\n"
                          "view camera { }\r\n"
                          "view map_view { }\r\n"
                          "// text hidden { }\r\n");
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host, dir.filePath("main.wdl")));
    }
    // The windows are locals of the test bodies and are gone by now, so the globals can be
    // released.
    void TearDown() override
    {
        DoneGlobInfos();
        EXPECT_EQ(dialogs_.Count("error"), 0);
    }
    // A failed ASSERT here leaves this helper but not its caller.
    void Write(const QString &name, const QByteArray &text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // The caller owns the window, which is destroyed at the end of its scope without being closed.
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
    // The main script's own objects come before the included ones: "extra" follows "hud" although
    // the include is the script's first line. "NULL" ends each list.
    const Case cases[] = {
        {ObjectKind::Text, {"title", "credits", "NULL"}},
        {ObjectKind::Panel, {"hud", "extra", "NULL"}},
        {ObjectKind::View, {"camera", "map_view", "NULL"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto w = Open(c.kind);
        EXPECT_EQ(ChooserItems(*w), c.items);
        EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBox1").currentIndex(), -1);
    }
}

TEST_F(WindowWithHostTest, RefreshRenewsTheChooserAndTheChoiceLists)
{
    auto w = Open(ObjectKind::Panel);
    // Something has to be chosen for the loss of the selection to show.
    test::Control<QComboBox>(*w, "ComboBox1").setCurrentIndex(0);
    // Changes the included file on disk, behind the plug-in's back; the new panel and bitmap can
    // appear only if the refresh reads the files again.
    Write("more.wdl", "panel extra { }\r\npanel later { }\r\nbmap knob = <knob.pcx>;\r\n");

    test::Control<QToolButton>(*w, "SpeedButton1").click();

    EXPECT_EQ(ChooserItems(*w), (Names{"hud", "extra", "later", "NULL"}));
    EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBox1").currentIndex(), -1) << "the chooser's selection is lost";
    int bmapEntry = -1;
    for (int i = 0; i < test::Control<TKivValueList>(*w, "KivValueList1").Count(); ++i)
        if (test::Control<TKivValueList>(*w, "KivValueList1").Entry(i).ValueName == "bmap")
            bmapEntry = i;
    // Stops here when no entry was found, before -1 is used as an index.
    ASSERT_GE(bmapEntry, 0);
    EXPECT_EQ(test::Control<TKivValueList>(*w, "KivValueList1").Entry(bmapEntry).Choices, (Names{"back", "knob", "NULL"}));
}

TEST_F(WindowWithHostTest, SelectThenReplacePutsTheEditedObjectInPlaceOfItsDefinition)
{
    auto w = Open(ObjectKind::Text);
    TKivValueList &list = test::Control<TKivValueList>(*w, "KivValueList1");
    // Gives the new object the name of an existing definition instead of choosing that one, so the
    // definition to be replaced is found by name.
    list.SetEditorText("title");
    list.CommitValue();
    test::Type(list, "pos_x", "7");

    // Nothing was chosen in the chooser, which leaves the button disabled, and click() does
    // nothing on a disabled button.
    test::Control<QPushButton>(*w, "Button2").setEnabled(true);
    test::Control<QPushButton>(*w, "Button2").click();
    test::Control<QPushButton>(*w, "Button1").click();

    const std::string script =
        FromQString(host.workspace().control(dir.filePath("main.wdl"))->text());
    // The text on either side of the old definition must survive; what lies between the two is the
    // written object.
    const std::string before = "include <more.wdl>;\r\nbmap back = <back.pcx>;\r\n";
    const std::string after = "\r\ntext credits { }\r\n";
    ASSERT_EQ(script.substr(0, before.size()), before);
    const std::size_t end = script.find(after);
    ASSERT_NE(end, std::string::npos);
    const std::string written = script.substr(before.size(), end - before.size());
    // The first 13 characters are the 12 of the head line and the carriage return after it.
    EXPECT_EQ(written.substr(0, 13), "text title {\r");
    EXPECT_NE(written.find("\r\n  pos_x = 7;"), std::string::npos) << written;
    EXPECT_EQ(written.back(), '}');
    EXPECT_EQ(script.find("pos_x = 1"), std::string::npos) << "the old definition is gone";
}

} // namespace
} // namespace velkora

namespace velkora
{
namespace
{

// A file where the settings folder should be: nothing can be written there.
// The editors once threw before filling the chooser and showed an error box at
// every close.
TEST(WindowSettingsTest, AnUnwritableSettingsFolderIsToldOnceAndTheEditorsGoOn)
{
    QTemporaryDir config;
    // A plain file with the folder's name keeps the folder from being created.
    QFile blocker(config.filePath("GST-Builder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    QTemporaryDir dir;
    QFile script(dir.filePath("main.wdl"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("panel hud { }\r\npanel map { }\r\n");
    script.close();
    host::Host host;
    ScriptedDialogs dialogs;
    ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host, dir.filePath("main.wdl")));

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QPointer<TfrmEditor> w = new TfrmEditor();
        w->Kind = ObjectKind::Panel;
        w->show();
        EXPECT_EQ(ChooserItems(*w), (Names{"hud", "map", "NULL"}));
        // Round 0 has no earlier place. It leaves the window at x = 101, which round 1 expects as
        // 100 + 1.
        if (round > 0) {
            EXPECT_EQ(w->pos(), QPoint(100 + round, 120)) << "the place is kept in memory";
        }
        w->move(101 + round, 120);
        w->close();
        // No event loop runs here, so the deletion requested by the close has to be delivered by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
    DoneGlobInfos();
    // One notice for three openings and closings, not one for each.
    EXPECT_EQ(dialogs.Count("notice"), 1);
    EXPECT_EQ(dialogs.Count("error"), 0);
    EXPECT_EQ(dialogs.Count("message"), 0);
    ASSERT_FALSE(dialogs.requests.empty());
    EXPECT_NE(dialogs.requests[0].text.find("GST-Builder"), std::string::npos)
        << dialogs.requests[0].text;
    // The variable belongs to the whole process, so later tests would otherwise look for their
    // settings in the temporary folder.
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

} // namespace
} // namespace velkora
