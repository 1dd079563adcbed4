// The Panel editor's element keys and its Screen view in a real window on a
// host: Ctrl+D and the clipboard keys where they act and where they leave
// the keys to the text fields, and the composed screen's layers against
// pixels worked out by hand.
#include "controls/kivValueList.h"
#include "editorWindowDriver.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "pluginOnHost.h"
#include "windows/editorWindow.h"
#include "windows/elementActions.h"
#include "windows/screenView.h"

#include <host.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velkora
{
namespace
{

class PanelToolsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const std::map<QString, std::pair<QSize, QRgb>> pictures{
            {"red", {{20, 20}, qRgb(200, 0, 0)}},
            {"green", {{20, 20}, qRgb(0, 200, 0)}},
            {"blue", {{10, 10}, qRgb(0, 0, 200)}},
        };
        for (const auto &[name, picture] : pictures) {
            QImage image(picture.first, QImage::Format_RGB888);
            image.fill(picture.second);
            ASSERT_TRUE(image.save(dir.filePath(name + ".bmp"), "BMP"));
        }
        // Script order is not layer order: "top" comes first and lies over both.
        QFile f(dir.filePath("main.wdl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BMAP red = <red.bmp>;\r\nBMAP green = <green.bmp>;\r\nBMAP blue = <blue.bmp>;\r\n"
                "PANEL top { bmap = blue; pos_x = 25; pos_y = 5; layer = 3; flags = visible; }\r\n"
                "PANEL hud { bmap = green; pos_x = 10; pos_y = 10; layer = 2;\r\n"
                "  button = 2, 2, blue, blue, blue, NULL, NULL, NULL/*,knob,*/;\r\n"
                "  flags = visible; }\r\n"
                "PANEL back { bmap = red; layer = 1; flags = visible; }\r\n"
                "PANEL lost { bmap = beep; }\r\n");
        f.close();
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host, dir.filePath("main.wdl")));
        w = std::make_unique<TfrmEditor>();
        w->Kind = ObjectKind::Panel;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText("hud"));
        w->ComboBox1Change();
        ASSERT_EQ(Elements().size(), 1u);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        w.reset();
        DoneGlobInfos();
        EXPECT_EQ(dialogs.Count("error"), 0);
    }
    std::vector<TPanelSubElement> &Elements() { return w->Controller().State().Model.Elements; }
    std::vector<std::string> Places()
    {
        std::vector<std::string> places;
        for (const TPanelSubElement &e : Elements())
            places.push_back(e.name + "@" + std::to_string(e.x) + "," + std::to_string(e.y));
        return places;
    }
    // Focus where a user's click puts it, then the key.
    static void Press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        target->activateWindow();
        target->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); }));
        QTest::keyClick(target, key, modifiers);
    }

    QTemporaryDir dir;
    host::Host host;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmEditor> w;
};

TEST_F(PanelToolsTest, CtrlDDuplicatesTheElementWhereThePreviewOrSelectorHasTheFocus)
{
    test::PickElement(*w, 1);
    ASSERT_NO_FATAL_FAILURE(Press(w->PaintBox1, Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(Places(), (std::vector<std::string>{"knob@2,2", "knob_2@10,10"}));
    EXPECT_EQ(w->ComboBoxEx1->count(), 3);
    // The copies are selected: the next Ctrl+D copies the copy, from the selector.
    ASSERT_NO_FATAL_FAILURE(Press(w->ComboBoxEx1, Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(Places(), (std::vector<std::string>{"knob@2,2", "knob_2@10,10", "knob_2_2@18,18"}));
    // One step each.
    w->UndoAction->trigger();
    w->UndoAction->trigger();
    EXPECT_EQ(Places(), (std::vector<std::string>{"knob@2,2"}));
}

TEST_F(PanelToolsTest, TextFieldsKeepTheirOwnClipboardKeys)
{
    test::PickElement(*w, 1);
    TKivValueList &list = *w->KivValueList1;
    test::TypeOnly(list, "x", "77");
    list.Editor->selectAll();
    ASSERT_NO_FATAL_FAILURE(Press(list.Editor, Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "77");
    ASSERT_NO_FATAL_FAILURE(Press(list.Editor, Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(Elements().size(), 1u);

    // In the preview the same key copies the element's statement, which
    // pastes back as a second element.
    ASSERT_NO_FATAL_FAILURE(Press(w->PaintBox1, Qt::Key_C, Qt::ControlModifier));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("button = "));
    ASSERT_NO_FATAL_FAILURE(Press(w->PaintBox1, Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(Elements().size(), 2u);
    // Text that is no element statement is told, and nothing changes.
    QGuiApplication::clipboard()->setText("hello");
    ASSERT_NO_FATAL_FAILURE(Press(w->PaintBox1, Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(Elements().size(), 2u);
    EXPECT_EQ(dialogs.Count("message"), 1);
}

TEST_F(PanelToolsTest, ContextMenuEntriesApplyOnlyWithEnoughElements)
{
    ElementActions &actions = *w->ElementTools;
    const auto enabled = [&] {
        return std::vector<bool>{actions.Copy->isEnabled(), actions.Align[0]->isEnabled(),
                                 actions.DistributeHorizontally->isEnabled(),
                                 w->LayoutButton->isEnabled()};
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
    test::PickElement(*w, 1);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false}));
    // The copy alone is selected after it is made.
    actions.Duplicate->trigger();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false}));
    actions.SelectAll->trigger();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, true}));
    actions.Duplicate->trigger();
    actions.SelectAll->trigger();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
    // The menu of the preview holds the entries with their keys, the Screen
    // switch and then the preview's own choices.
    QStringList names;
    for (const QAction *a : w->PaintBox1->actions())
        if (!a->isSeparator())
            names << a->objectName();
    EXPECT_EQ(names.mid(0, 9), (QStringList{"SelectAllAction", "CutAction", "CopyAction",
                                            "PasteAction", "DuplicateAction", "DeleteAction",
                                            "LayoutMenuAction", "ZoomMenuAction", "ScreenAction"}));
    EXPECT_TRUE(names.contains("PreviewAsStarted"));
    EXPECT_EQ(actions.Duplicate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    // The window's zooming view gives the zoom entries what they do.
    EXPECT_TRUE(actions.ZoomMenu->menuAction()->isVisible());
    EXPECT_EQ(actions.ZoomMenu->actions().size(), 4);
    int fits = 0;
    actions.SetZoom({{}, {}, [&] { ++fits; }, {}});
    ASSERT_EQ(actions.ZoomMenu->actions().size(), 1);
    EXPECT_TRUE(actions.ZoomMenu->menuAction()->isVisible());
    actions.ZoomMenu->actions()[0]->trigger();
    EXPECT_EQ(fits, 1);
}

TEST_F(PanelToolsTest, DeleteRemovesTheSelectionAfterOneQuestion)
{
    test::PickElement(*w, 1);
    w->ElementTools->Duplicate->trigger();
    w->ElementTools->SelectAll->trigger();
    dialogs.yesNoAnswers = {false, true};
    ASSERT_NO_FATAL_FAILURE(Press(w->PaintBox1, Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(Elements().size(), 2u);
    ASSERT_NO_FATAL_FAILURE(Press(w->PaintBox1, Qt::Key_Delete, Qt::NoModifier));
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(dialogs.Count("yesno"), 2);
    EXPECT_EQ(w->ComboBoxEx1->count(), 1);

    // The red "X" of the bar does the same for several selected together.
    w->UndoAction->trigger();
    w->ElementTools->SelectAll->trigger();
    dialogs.yesNoAnswers = {true};
    w->SpeedButton9->click();
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(dialogs.Count("yesno"), 3);
    EXPECT_EQ(dialogs.requests.back().text, "Delete the 2 selected elements?");
}

TEST_F(PanelToolsTest, AlignKeysActWithTwoElementsAndMoveNothingWithOne)
{
    test::PickElement(*w, 1);
    // Alone, the element stays where it is: the key is no move by ten.
    ASSERT_NO_FATAL_FAILURE(Press(w->PaintBox1, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(Places(), (std::vector<std::string>{"knob@2,2"}));
    w->ElementTools->Duplicate->trigger();
    w->ElementTools->SelectAll->trigger();
    ASSERT_NO_FATAL_FAILURE(
        Press(w->PaintBox1, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(Places(), (std::vector<std::string>{"knob@10,2", "knob_2@10,10"}));
    ASSERT_NO_FATAL_FAILURE(Press(w->ComboBoxEx1, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(Places(), (std::vector<std::string>{"knob@10,2", "knob_2@10,2"}));
}

QColor At(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Black screen; "back" red 200 20 x 20 at 0, 0, layer 1; "hud" green 200
// 20 x 20 at 10, 10, layer 2, its knob blue 200 10 x 10 at 12, 12; "top" blue
// 200 10 x 10 at 25, 5, layer 3. Opaque pictures go down as the preview draws
// them, d + floor((s - d) * 255 / 256): 200 over 0 is 199, and the knob,
// first into hud's image, then onto the screen, 198. Editing "hud", the
// others are drawn at half strength over what lies beneath, floor((n + b) /
// 2), and a frame in 255, 200, 0 goes round hud's 10..29.
TEST_F(PanelToolsTest, ScreenViewComposesTheLayersWithTheEditedPanelHighlighted)
{
    ScreenView &view = *w->Screen;
    w->ScreenButton->click();
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.ScreenSize(), QSize(640, 480));
    view.SetScreenSize(QSize(64, 48));
    QApplication::processEvents();
    view.repaint();
    const QImage &screen = view.Composed();
    ASSERT_EQ(screen.size(), QSize(64, 48));
    const QRgb frame = qRgb(255, 200, 0);
    struct Case {
        int x, y;
        QRgb colour;
    };
    const Case cases[] = {
        {1, 1, qRgb(99, 0, 0)},    // back, dimmed over black
        {8, 18, qRgb(99, 0, 0)},   // back beside hud
        {15, 15, qRgb(0, 0, 198)}, // hud's knob, as it is
        {24, 24, qRgb(0, 199, 0)}, // hud, as it is
        {11, 18, qRgb(0, 199, 0)}, // hud over back: back is hidden
        {27, 12, qRgb(0, 99, 99)}, // top, dimmed over hud
        {27, 7, qRgb(0, 0, 99)},   // top, dimmed over black
        {40, 40, qRgb(0, 0, 0)},   {10, 20, frame}, {29, 12, frame}, {20, 29, frame},
    };
    for (const Case &c : cases)
        EXPECT_EQ(At(screen, c.x, c.y), QColor(c.colour)) << c.x << ", " << c.y;
    // The view shows it one pixel each, below its size chooser.
    const QImage shown = view.grab().toImage();
    const QRect target = view.Fit().target;
    EXPECT_EQ(target.size(), QSize(64, 48));
    for (const Case &c : cases)
        EXPECT_EQ(At(shown, target.x() + c.x, target.y() + c.y), QColor(c.colour))
            << c.x << ", " << c.y;

    // The edited panel's knob is dragged on the screen; the screen follows.
    const QPoint knob = target.topLeft() + QPoint(15, 15);
    QTest::mousePress(&view, Qt::LeftButton, {}, knob);
    QTest::mouseMove(&view, knob + QPoint(10, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, knob + QPoint(10, 0));
    EXPECT_EQ(Places(), (std::vector<std::string>{"knob@12,2"}));
    // The arrow keys move it there too.
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(Places(), (std::vector<std::string>{"knob@3,2"}));
    w->UndoAction->trigger();
    w->UndoAction->trigger();
    view.repaint();
    EXPECT_EQ(At(view.Composed(), 15, 15), QColor(qRgb(0, 199, 0)));
    EXPECT_EQ(At(view.Composed(), 25, 15), QColor(qRgb(0, 0, 198)));

    // The size is the project's: the next view of it starts there.
    w->ScreenButton->click();
    EXPECT_FALSE(view.isVisible());
    w->ScreenButton->click();
    EXPECT_EQ(view.ScreenSize(), QSize(64, 48));
}

// A project with a picture missing: the view says so in its bar, with no
// box to click away for each object.
TEST_F(PanelToolsTest, ScreenViewTellsWhatItCouldNotReadInItsBar)
{
    const int boxes = dialogs.Count("message");
    w->ScreenButton->click();
    ASSERT_TRUE(w->Screen->isVisible());
    EXPECT_EQ(dialogs.Count("message"), boxes);
    const QLabel &causes = *w->Screen->CausesLabel;
    EXPECT_TRUE(causes.isVisible());
    EXPECT_TRUE(causes.text().startsWith("BMAP beep")) << causes.text().toStdString();
    EXPECT_TRUE(causes.toolTip().contains("BMAP beep")) << causes.toolTip().toStdString();
}

// Picking another panel with the edits discarded: the one edited before is
// drawn as its script holds it.
TEST_F(PanelToolsTest, ScreenViewDrawsTheObjectLeftAsItsScriptHoldsIt)
{
    ScreenView &view = *w->Screen;
    w->ScreenButton->click();
    view.SetScreenSize(QSize(64, 48));
    test::PickElement(*w, 1);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(Places(), (std::vector<std::string>{"knob@12,2"}));
    view.repaint();
    ASSERT_EQ(At(view.Composed(), 15, 15), QColor(qRgb(0, 199, 0)));
    dialogs.choiceAnswers = {1};
    w->ComboBox1->setCurrentIndex(w->ComboBox1->findText("back"));
    w->ComboBox1Change();
    ASSERT_EQ(w->Controller().ReadEntry, "back");
    // hud's knob at 12, 12 as the script has it, dimmed over back: (0, 0,
    // 198) over (199, 0, 0) is (99, 0, 99); where the edit had put it, hud's
    // green only, (99, 99, 0). The objects are read anew once the pick is over.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            view.repaint();
            return At(view.Composed(), 15, 15) == QColor(qRgb(99, 0, 99));
        },
        2000));
    EXPECT_EQ(At(view.Composed(), 1, 1), QColor(qRgb(199, 0, 0)));
    EXPECT_EQ(dialogs.Count("choice"), 1);
}

TEST_F(PanelToolsTest, ACustomScreenSizeIsAskedForAndABadOneTold)
{
    ScreenView &view = *w->Screen;
    w->ScreenButton->click();
    const int custom = view.SizeBox->count() - 1;
    dialogs.inputAnswers = {std::string("300 x 200"), std::string("big"), std::nullopt};
    for (const QSize expected : {QSize(300, 200), QSize(300, 200), QSize(300, 200)}) {
        view.SizeBox->setCurrentIndex(view.SizeBox->count() - 1);
        emit view.SizeBox->activated(view.SizeBox->count() - 1);
        EXPECT_EQ(view.ScreenSize(), expected);
    }
    EXPECT_EQ(dialogs.Count("input"), 3);
    EXPECT_EQ(dialogs.Count("message"), 1);
    // The custom size is listed beside the common ones.
    EXPECT_EQ(view.SizeBox->count(), custom + 2);
    EXPECT_EQ(view.SizeBox->currentText(), "300 x 200");
}

} // namespace
} // namespace velkora
