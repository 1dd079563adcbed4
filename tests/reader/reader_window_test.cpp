/*
 * Runs the editor window itself on a host with a script on disk, picks objects through its combo
 * boxes as a user would, and checks the selector, the value list and the model behind them.
 * Bitmaps and script are written first, then the plugin starts on the script, and the window is
 * created last. The picks build on each other: a panel with two elements, one of those elements,
 * then a panel without any, which must clear away the first.
 */
#include "controls/kivValueList.h"
#include "windows/editorWindow.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "editorWindowDriver.h"
#include "pluginOnHost.h"

#include <host.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

std::vector<std::string> SelectorItems(const TfrmEditor &w)
{
    std::vector<std::string> items;
    for (int i = 0; i < w.ComboBoxEx1->count(); ++i) {
        items.push_back(FromQString(w.ComboBoxEx1->itemText(i)));
        // A non-fatal check, so the texts are still collected in full when an icon is missing.
        EXPECT_FALSE(w.ComboBoxEx1->itemIcon(i).isNull()) << i;
    }
    return items;
}

void Choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    // A failure here returns from this helper alone; the calling test goes on.
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    // Qt sends activated() for a choice made by the user and not for setCurrentIndex(), so it is
    // emitted by hand to reach the window's handler.
    emit box->activated(index);
}

TEST(ReaderWindowTest, PickingAPanelLoadsItAndItsElements)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"hud.bmp", "bar.bmp"}) {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(dir.filePath(name), "BMP"));
    }
    QFile script(dir.filePath("main.wdl"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Keywords are in mixed case, and after the one-line panel a stray closing brace follows,
    // which must not disturb the read of either panel.
    script.write("BMAP hud_map = <hud.bmp>;\r\n"
                 "BMAP bar_map = <bar.bmp>;\r\n"
                 "FONT digit_font = \"Arial\", 12;\r\n"
                 "PANEL status_panel\r\n"
                 "{\r\n"
                 "\tbmap = hud_map;\r\n"
                 "\tlayer = 4;\r\n"
                 "\tpos_y = 440;\r\n"
                 "\tdigits = 560, 12, 5, digit_font, 1, score;\r\n"
                 "\thbar = 16, 14, 120, bar_map, 1, health;\r\n"
                 "\tflags = visible;\r\n"
                 "}\r\n"
                 "panel other { pos_x = 1; }\r\n"
                 "}\r\n");
    // Closing writes out buffered data, so the host finds the complete script on disk.
    script.close();
    host::Host host;
    ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host, dir.filePath("main.wdl")));
    ScriptedDialogs dialogs;
    {
        // The window lives in an inner block and is gone before the dialogs are counted, so
        // requests made while it closes are counted too.
        auto w = std::make_unique<TfrmEditor>();
        w->Kind = ObjectKind::Panel;
        w->show();
        // Disabled while nothing has been picked; the same button has to be enabled after the
        // read.
        ASSERT_FALSE(test::Control<QPushButton>(*w, "Button2").isEnabled());

        Choose(&test::Control<QComboBox>(*w, "ComboBox1"), QStringLiteral("status_panel"));

        // Elements without a name in the script are listed by keyword and position.
        EXPECT_EQ(SelectorItems(*w),
                  (std::vector<std::string>{"Panel status_panel", "digits at 560, 12",
                                            "hbar at 16, 14"}));
        EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBoxEx1").currentIndex(), 0);
        EXPECT_EQ(w->Controller().Document.State.ShownElement, ShowPanel);
        EXPECT_EQ(w->Controller().Document.State.Values.GetValue("name"), "status_panel");
        EXPECT_EQ(w->Controller().Document.State.Values.GetValue("pos_y"), "440");
        EXPECT_EQ(w->Controller().Document.State.Values.GetValue("visible"), "true");
        EXPECT_EQ(test::Control<TKivValueList>(*w, "KivValueList1").EditorText(), "status_panel");
        // 4 is the width of the saved 4 x 3 pictures, so the bitmap was loaded and not just named.
        EXPECT_EQ(w->Controller().Document.State.Model.PanelBitmap.size(), 4u);
        ASSERT_EQ(w->Controller().Document.State.Model.Elements.size(), 2u);
        EXPECT_EQ(w->Controller().Document.State.Model.Elements[1].bmap.pixels.size(), 4u);
        EXPECT_TRUE(test::Control<QPushButton>(*w, "Button2").isEnabled());

        // The elements read are the ones the selector shows.
        Choose(&test::Control<QComboBox>(*w, "ComboBoxEx1"), QStringLiteral("hbar at 16, 14"));
        // The selector's first entry is the panel itself, so its third entry, at index 2, is
        // element 1.
        EXPECT_EQ(w->Controller().Document.State.ShownElement, 1);
        EXPECT_EQ(w->Controller().Document.State.Values.GetValue("var"), "health");

        Choose(&test::Control<QComboBox>(*w, "ComboBox1"), QStringLiteral("other"));
        EXPECT_EQ(SelectorItems(*w), std::vector<std::string>{"Panel other"});
        // Element 1 was shown before this pick and no longer exists, so the view has to go back to
        // the panel.
        EXPECT_EQ(w->Controller().Document.State.ShownElement, ShowPanel);
        EXPECT_TRUE(w->Controller().Document.State.Model.Elements.empty());
        // A one-line definition holds its own statements.
        EXPECT_EQ(w->Controller().Document.State.Values.GetValue("pos_x"), "1");
        EXPECT_EQ(w->Controller().Document.State.Values.GetValue("bmap"), "NULL");
    }
    // Every picture is found, and the second panel's "NULL" is no bitmap at all.
    EXPECT_EQ(dialogs.requests.size(), 0u);
    DoneGlobInfos();
}

} // namespace
} // namespace velkora
