/*
 * Drives single editor windows without a host and checks geometry, layout, captions, size display
 * and keyboard use. The WindowTest fixture removes the settings file before each test, opens
 * windows through one helper and fails a test that leaves an error dialog unaccounted for. Kind
 * has to be set between construction and the first show, since the first show does the set-up that
 * depends on it. What a closed window stores in the settings is what the next window of that kind
 * reads, so several tests open, close and open again. The keyboard tests at the end do without the
 * fixture and keep their windows on the stack.
 */
#include "controls/kivValueList.h"
#include "windows/editorWindow.h"
#include "editorWindowDriver.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

namespace velkora
{
namespace
{

// The expected packing, written out apart from the tested function: 640 and 484 give 640 * 65536 +
// 484 = 41943524. The high half may not exceed 32767, or the product overflows int32_t; larger
// values go through PackGeometry.
constexpr int32_t Packed(int high, int low)
{
    return high * 65536 + low;
}

class WindowTest : public ::testing::Test
{
  protected:
    // A settings file left by an earlier test would move and size the windows, and the design
    // geometry many tests count on would be gone.
    void SetUp() override
    {
        std::remove(Settings().Path().c_str());
        SetLanguageFilePath("");
    }
    void TearDown() override
    {
        // Windows that a test closed or deleted have turned into null pointers here, and deleting
        // null does nothing.
        for (QPointer<TfrmEditor> &w : windows_)
            delete w.data();
        SetLanguageFilePath("");
        // A test that provokes an error on purpose must clear the recorded requests before it
        // ends.
        EXPECT_EQ(dialogs_.Count("error"), 0);
    }

    // The window is registered before it is shown, so it is cleaned up whatever happens next. A
    // test may delete it or close it earlier; it must not use the pointer afterwards.
    TfrmEditor *Open(ObjectKind kind)
    {
        auto *w = new TfrmEditor();
        w->Kind = kind;
        windows_.push_back(w);
        w->show();
        return w;
    }

    // Closes the window as the user does and lets it destroy itself.
    static void CloseAndDestroy(TfrmEditor *w)
    {
        QPointer<TfrmEditor> guard(w);
        w->close();
        // The closed window is deleted by a posted event. Nothing runs an event loop here, so that
        // event is sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << "the window destroys itself after closing";
    }

    ScriptedDialogs dialogs_;
    // Guarded pointers, since windows may be destroyed by the tests or by themselves before
    // TearDown.
    std::vector<QPointer<TfrmEditor>> windows_;
};

TEST(GeometryPacking, HalvesOfOneValue)
{
    EXPECT_EQ(PackGeometry(640, 484), Packed(640, 484));
    EXPECT_EQ(UnpackSize(Packed(640, 484)), QSize(640, 484));
    // Sizes use the whole unsigned half, while positions are signed: 65535 must stay 65535 as a
    // size, and -8 must stay -8 as a place. Plain adding would spoil the other half: 100 * 65536 -
    // 8 has 99 in its high half.
    EXPECT_EQ(UnpackSize(PackGeometry(65535, 65535)), QSize(65535, 65535));
    // Positions partly off the screen's left or top edge come back as they were.
    for (QPoint p : {QPoint(42, 58), QPoint(-8, 20), QPoint(100, -8), QPoint(-4, -4)})
        EXPECT_EQ(UnpackPos(PackGeometry(p.x(), p.y())), p) << p.x() << "," << p.y();
}

TEST(SizeDisplay, TextForADraggedCorner)
{
    // The value list and the preview area share the change by their widths.
    struct Case {
        QSize proposed, paintBox;
        int valueList, previewArea;
        const char *text;
    };
    // The height change goes to the paint box in full, the width change by the preview area's
    // share, rounded to the nearest pixel. First case: 60 * 416 / (220 + 416) is about 39.2, so
    // 408 + 39 = 447, and 324 + 16 = 340. Second case: 60 * 536 / 636 is about 50.6, so 528 + 51 =
    // 579. In the third the window shrinks: 408 - 26 = 382.
    const Case cases[] = {
        {{700, 500},
         {408, 324},
         220,
         416,
         "window size: (700,500)  preview window size: (447,340)"},
        {{700, 500},
         {528, 324},
         100,
         536,
         "window size: (700,500)  preview window size: (579,340)"},
        {{600, 400},
         {408, 324},
         220,
         416,
         "window size: (600,400)  preview window size: (382,240)"},
        {{640, 484},
         {408, 324},
         220,
         416,
         "window size: (640,484)  preview window size: (408,324)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SizingText("window size:", "preview window size:", c.proposed, QSize(640, 484),
                             c.paintBox, c.valueList, c.previewArea),
                  c.text)
            << c.valueList << " " << c.proposed.width();
}

TEST_F(WindowTest, FirstOpeningWritesTheDesignGeometryAndCloseStoresTheNewOne)
{
    struct Case {
        ObjectKind kind;
        const char *size;
        const char *pos;
    };
    // Each kind stores under names of its own, so the rounds do not disturb each other although
    // they share one settings file.
    const Case cases[] = {
        {ObjectKind::Text, "TexteditorSize", "TexteditorPos"},
        {ObjectKind::Panel, "PaneleditorSize", "PaneleditorPos"},
        {ObjectKind::View, "VieweditorSize", "VieweditorPos"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        TfrmEditor *w = Open(c.kind);
        EXPECT_EQ(w->pos(), QPoint(42, 58));
        EXPECT_EQ(w->size(), QSize(640, 484));
        // The design geometry is already stored while the window is still open, not first at its
        // close.
        EXPECT_EQ(Settings().ReadInteger(c.size), Packed(640, 484));
        EXPECT_EQ(Settings().ReadInteger(c.pos), Packed(42, 58));

        w->move(100, 120);
        w->resize(700, 500);
        CloseAndDestroy(w);
        EXPECT_EQ(Settings().ReadInteger(c.size), Packed(700, 500));
        EXPECT_EQ(Settings().ReadInteger(c.pos), Packed(100, 120));

        // A new window, not the old one shown again, so its geometry can only come from the
        // settings.
        TfrmEditor *again = Open(c.kind);
        EXPECT_EQ(again->pos(), QPoint(100, 120));
        EXPECT_EQ(again->size(), QSize(700, 500));
        delete again;
    }
}

TEST_F(WindowTest, StoredGeometryIsRestored)
{
    struct Case {
        ObjectKind kind;
        const char *size; // as a person or an older version wrote them
        const char *pos;  // null: no Pos value
        QSize storedSize;
        QPoint storedPos;
        QPoint expectedPos;
    };
    // The first case writes its names with a small "v", so value names have to be found whatever
    // their case. The second has a place partly off the screen, which is kept. The third has a
    // size but no place: the size is used and the place falls back to the design's.
    const Case cases[] = {
        {ObjectKind::View, "vieweditorSize", "vieweditorPos", {600, 400}, {30, 40}, {30, 40}},
        {ObjectKind::Text, "TexteditorSize", "TexteditorPos", {500, 300}, {-8, 20}, {-8, 20}},
        {ObjectKind::Panel, "PaneleditorSize", nullptr, {500, 300}, {}, {42, 58}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        // Starts each case from an empty file, so the panel's missing place really is missing.
        std::remove(Settings().Path().c_str());
        Settings().WriteInteger(c.size, PackGeometry(c.storedSize.width(), c.storedSize.height()));
        if (c.pos)
            Settings().WriteInteger(c.pos, PackGeometry(c.storedPos.x(), c.storedPos.y()));
        TfrmEditor *w = Open(c.kind);
        EXPECT_EQ(w->size(), c.storedSize);
        EXPECT_EQ(w->pos(), c.expectedPos);
        delete w;
    }
}

TEST_F(WindowTest, UnreadableStoredGeometryGivesAMessageAndTheDesignPlace)
{
    // Text where a number is expected, for both values.
    Settings().WriteString("TexteditorSize", "big");
    Settings().WriteString("TexteditorPos", "left");
    auto *w = new TfrmEditor();
    windows_.push_back(w);
    w->show();
    // One message although both values are unreadable: the first failure ends the reading of the
    // geometry.
    EXPECT_EQ(dialogs_.Count("error"), 1);
    EXPECT_EQ(w->size(), QSize(640, 484));
    EXPECT_FALSE(w->Initialising) << "the rest of the set-up still runs";
    // The error was expected; TearDown would count it as a failure.
    dialogs_.requests.clear();
    CloseAndDestroy(w);
    // Closing replaces the unreadable text by the window's real size, so the next opening has no
    // complaint about it.
    EXPECT_EQ(Settings().ReadInteger("TexteditorSize"), Packed(640, 484));
}

// The size is applied before the place is read, so a bad place does not cost the user the good
// size. With both values bad, as in the test before, the design geometry stays.
TEST_F(WindowTest, UnreadableStoredPlaceKeepsTheStoredSize)
{
    Settings().WriteInteger("PaneleditorSize", PackGeometry(500, 300));
    Settings().WriteString("PaneleditorPos", "left");
    TfrmEditor *w = Open(ObjectKind::Panel);
    EXPECT_EQ(dialogs_.Count("error"), 1);
    EXPECT_EQ(w->size(), QSize(500, 300));
    EXPECT_EQ(w->pos(), QPoint(42, 58));
    dialogs_.requests.clear();
}

TEST_F(WindowTest, DestroyedWithoutClosingStoresNothing)
{
    // The settings hold the design place from the opening. Only closing stores a new one, so the
    // move to (200, 200) is lost with the deleted window.
    TfrmEditor *w = Open(ObjectKind::Text);
    w->move(200, 200);
    delete w;
    EXPECT_EQ(Settings().ReadInteger("TexteditorPos"), Packed(42, 58));
}

TEST_F(WindowTest, CloseTellsTheRegistryFirst)
{
    TfrmEditor *w = Open(ObjectKind::Panel);
    w->move(70, 80);
    // Starts as true, so the check at the end fails if the callback never runs. Inside the
    // callback the settings still hold the place written at the opening.
    bool sawStoredPlace = true;
    int calls = 0;
    w->OnClosed = [&](TfrmEditor *closed) {
        ++calls;
        EXPECT_EQ(closed, w);
        sawStoredPlace = Settings().ReadInteger("PaneleditorPos") == Packed(70, 80);
    };
    CloseAndDestroy(w);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sawStoredPlace) << "the geometry is stored after the notification";
    EXPECT_EQ(Settings().ReadInteger("PaneleditorPos"), Packed(70, 80));
}

TEST_F(WindowTest, SizeDisplayWhileABorderIsDragged)
{
    TfrmEditor *w = Open(ObjectKind::Text);
    const QSize paintBox = test::Control<TPaintBox>(*w, "PaintBox1").size();
    ASSERT_GT(paintBox.width(), 0);

    // The window's own resizes are no drag.
    w->resize(650, 490);
    // A resize made by the program goes past WMSizing, which is what starts the size display.
    EXPECT_TRUE(test::Control<QLabel>(*w, "sizinglabel").text().isEmpty());
    EXPECT_FALSE(w->Sizing);

    // Takes the size the drag proposes, the window's present size and the present size of the
    // paint box. The display is worked out from these before the window has changed, and the
    // resize below checks the forecast.
    w->WMSizing(QSize(700, 500), w->size(), test::Control<TPaintBox>(*w, "PaintBox1").size());
    EXPECT_TRUE(w->Sizing);
    const QString shown = test::Control<QLabel>(*w, "sizinglabel").text();
    // What it shows is what the new size gives.
    w->resize(700, 500);
    const QSize now = w->size();
    const QSize box = test::Control<TPaintBox>(*w, "PaintBox1").size();
    EXPECT_EQ(shown, QString("window size: (700,500)  preview window size: (%1,%2)")
                         .arg(box.width())
                         .arg(box.height()));
    // The label is anchored by its right edge, so the longer text of a four-digit width must not
    // push it out of the bar.
    const int right = test::Control<QLabel>(*w, "sizinglabel").geometry().right();
    w->WMSizing(QSize(1000, 800), now, box);
    EXPECT_EQ(test::Control<QLabel>(*w, "sizinglabel").geometry().right(), right)
        << "the text grows to the left";

    // The end of the drag empties the text but leaves the state set; the two are cleared by
    // different events.
    w->WMExitSizeMove();
    EXPECT_TRUE(test::Control<QLabel>(*w, "sizinglabel").text().isEmpty());
    EXPECT_TRUE(w->Sizing) << "only a move clears the sizing state";
    w->WMMoving();
    EXPECT_FALSE(w->Sizing);
}

TEST_F(WindowTest, SizeDisplayAtTheDesignGeometry)
{
    // The inner area is the design's 640 x 484: the paint box is what the
    // value list, the splitters, the bars and the description box leave.
    TfrmEditor *w = Open(ObjectKind::Text);
    ASSERT_EQ(w->size(), QSize(640, 484));
    // Width: the value list's 220 and the splitter's 4 are taken off. Height: the top bar's 37,
    // the bottom bar's 34, the lower splitter's 3 and the description box's 59. That leaves 416 x
    // 351.
    EXPECT_EQ(test::Control<TPaintBox>(*w, "PaintBox1").size(),
              QSize(640 - 220 - 4, 484 - 37 - 34 - 3 - 59));

    w->WMSizing(QSize(700, 500), w->size(), test::Control<TPaintBox>(*w, "PaintBox1").size());
    // The paint box gets 60 * 416 / 636, about 39, of the 60 extra pixels, so 416 + 39 = 455, and
    // all 16 of the height, so 351 + 16 = 367.
    EXPECT_EQ(test::Control<QLabel>(*w, "sizinglabel").text(),
              "window size: (700,500)  preview window size: (455,367)");

    // The long text reaches under the close button, which stays on top.
    const QRect label = test::Control<QLabel>(*w, "sizinglabel").geometry();
    const QRect close = test::Control<QPushButton>(*w, "BitBtn1").geometry();
    // Without an overlap the centre taken below would be no point of either control, and the check
    // would say nothing about which is on top.
    ASSERT_TRUE(label.intersects(close));
    EXPECT_EQ(test::Control<TPanel>(*w, "Panel1").childAt(label.intersected(close).center()),
              &test::Control<QPushButton>(*w, "BitBtn1"));
}

TEST_F(WindowTest, ValueListScrollRangeFollowsTheLayout)
{
    TfrmEditor *w = Open(ObjectKind::Text);
    TKivValueList *list = &test::Control<TKivValueList>(*w, "KivValueList1");
    // Height of the rows together. The scroll range is what of it does not fit: content less the
    // list's height, and 0 once everything fits.
    const int content = TKivValueList::RowHeight * list->VisibleRowCount();
    ASSERT_LE(content, list->height()) << "the new text's entries fit at the design size";
    EXPECT_EQ(list->ScrollMax(), 0);

    w->resize(640, 300);
    ASSERT_LT(list->height(), content);
    EXPECT_EQ(list->ScrollMax(), content - list->height()) << "a shorter window";

    w->resize(640, 484);
    EXPECT_EQ(list->ScrollMax(), 0) << "the window back at its design size";

    // The description box made taller by its splitter.
    QSplitterHandle *handle = test::Control<QSplitter>(*w, "Splitter2").handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    // The free space below the rows plus 60 pixels, so the raised box leaves the list about 60
    // pixels too short for them. The window's size stays the same, so the range has to follow the
    // list's own height.
    const int up = list->height() - content + 60;
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(0, up));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, up));
    ASSERT_LT(list->height(), content);
    EXPECT_EQ(list->ScrollMax(), content - list->height()) << "a taller description box";
}

TEST_F(WindowTest, SizeDisplayTakesTheLanguageTexts)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("english.ini").toStdString();
    // The keys are the ones the display looks up for its two labels; the numbers after them are
    // put in by the program.
    std::ofstream(path) << "[Editor]\nfenstersize=Fenster:\nvorschausize=Vorschau:\n";
    SetLanguageFilePath(path);
    TfrmEditor *w = Open(ObjectKind::Panel);
    // The paint box size is handed in as 408 x 324, not taken from the window, which gives the
    // same numbers as the first case of the text-only test: 408 + 39 and 324 + 16.
    w->WMSizing(QSize(700, 500), QSize(640, 484), QSize(408, 324));
    EXPECT_EQ(test::Control<QLabel>(*w, "sizinglabel").text(),
              "Fenster: (700,500)  Vorschau: (447,340)");
}

TEST_F(WindowTest, TheSplitIsRememberedPerKindAndAWiderWindowWidensTheValueColumn)
{
    TfrmEditor *w = Open(ObjectKind::Panel);
    QSplitterHandle *handle = test::Control<QSplitter>(*w, "Splitter1").handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // The offset counts from where the handle stands now: from 220 it is 150 - 220 = -70. Holding
    // the handle by its middle cancels out, so its left edge lands on 150.
    QTest::mouseMove(handle, grip + QPoint(150 - handle->x(), 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(150 - handle->x(), 0));
    ASSERT_EQ(handle->x(), 150);
    CloseAndDestroy(w);
    // The value name depends on the kind; the text editor opened further down still has the
    // default split of 220.
    EXPECT_EQ(Settings().ReadInteger(SplitValueName(ObjectKind::Panel)), 150);

    w = Open(ObjectKind::Panel);
    TKivValueList &list = test::Control<TKivValueList>(*w, "KivValueList1");
    EXPECT_EQ(list.width(), 150);
    // The preview box stands 11 pixels right of the split: 84 to the element selector, less the 73
    // by which it stands before that.
    EXPECT_EQ(test::Control<QCheckBox>(*w, "CheckBox1").x(), 161) << "the top bar follows";
    EXPECT_EQ(test::Control<TKivValueList>(*Open(ObjectKind::Text), "KivValueList1").width(), 220);

    // SplitX parts the names from the values inside the list. It keeps its pixels when the window
    // grows, so the list's share of the new width goes to the values.
    const int nameColumn = list.SplitX;
    const int preview = test::Control<TPanel>(*w, "Panel4").width();
    w->resize(w->width() + 200, w->height());
    EXPECT_EQ(list.SplitX, nameColumn);
    EXPECT_GT(list.width(), 150);
    EXPECT_GT(test::Control<TPanel>(*w, "Panel4").width(), preview);
    // Both sides keep their shares of the split.
    EXPECT_NEAR(double(list.width()) / test::Control<TPanel>(*w, "Panel4").width(), 150.0 / preview,
                0.01);
    EXPECT_EQ(test::Control<QCheckBox>(*w, "CheckBox1").x(),
              test::Control<QSplitter>(*w, "Splitter1").handle(1)->x() + 11);
}

TEST_F(WindowTest, SplitLayoutRule)
{
    // The top bar follows the split while the element selector keeps at least
    // its design width; past that, the selector and the preview box before it
    // stand left of the split and the object chooser gives way.
    TfrmEditor *w = Open(ObjectKind::Panel);
    QSplitterHandle *handle = test::Control<QSplitter>(*w, "Splitter1").handle(1);
    const QRect elementsBefore = test::Control<QComboBox>(*w, "ComboBoxEx1").geometry();
    const int addButtonLeft = test::Control<QToolButton>(*w, "SpeedButton2").x();

    // The steps go out, back and out again, so a place that depended on the way taken, not on the
    // split alone, would show.
    for (int s : {150, 200, 300, 260, 500}) {
        SCOPED_TRACE(s);
        // Read before the drag, because the selector's right edge is meant to outlast it.
        const int oldRight = test::Control<QComboBox>(*w, "ComboBoxEx1").x() +
                             test::Control<QComboBox>(*w, "ComboBoxEx1").width();
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(s - handle->x(), 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(s - handle->x(), 0));
        ASSERT_EQ(handle->x(), s);

        const int right = std::min(oldRight, test::Control<QToolButton>(*w, "SpeedButton2").x());
        // With the right edge at 458 and the design width of 156 the selector cannot start beyond
        // 302. A split of 150 gives 234, its own place; 300 would give 384 and is held at 302.
        const int left = std::min(s + 84, right - TfrmEditor::ElementSelectorWidth);
        EXPECT_EQ(left == s + 84, s <= 200) << "the split's own places while there is room";
        EXPECT_EQ(test::Control<QCheckBox>(*w, "CheckBox1").x(), left - 73);
        // The fog box keeps following the split even where the selector above has given way.
        EXPECT_EQ(test::Control<QCheckBox>(*w, "CheckBox2").x(), s + 84);
        EXPECT_EQ(test::Control<QLabel>(*w, "Label3").x(), left);
        EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBoxEx1").x(), left);
        EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBoxEx1").width(), right - left);
        // The object chooser's area ends 84 before the selector. For a split of 150 that is 234 -
        // 84 = 150: the refresh button takes the last 21 pixels, 3 stay free, and the chooser,
        // starting at 40, is 86 wide.
        const int objectRight = left - 84;
        EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBox1").width(),
                  objectRight - 40 - test::Control<QToolButton>(*w, "SpeedButton1").width() - 3);
        EXPECT_EQ(test::Control<QToolButton>(*w, "SpeedButton1").x(),
                  objectRight - test::Control<QToolButton>(*w, "SpeedButton1").width());
    }
    EXPECT_EQ(test::Control<QToolButton>(*w, "SpeedButton2").x(), addButtonLeft)
        << "the add buttons stay where they were";
    EXPECT_EQ(elementsBefore.x(), 302) << "the design place of the element selector";
}

TEST_F(WindowTest, ElementSelectorKeepsItsRightDistanceWhenTheWindowGrows)
{
    TfrmEditor *w = Open(ObjectKind::Panel);
    // The space between the selector's right end and the first add button. Both are tied to the
    // window's right side, so it must not change as the window grows.
    const int rightGap = test::Control<QToolButton>(*w, "SpeedButton2").x() -
                         (test::Control<QComboBox>(*w, "ComboBoxEx1").x() +
                          test::Control<QComboBox>(*w, "ComboBoxEx1").width());
    const int buttonGap = w->width() - test::Control<QToolButton>(*w, "SpeedButton7").x();
    w->resize(w->width() + 100, w->height());
    EXPECT_EQ(test::Control<QToolButton>(*w, "SpeedButton2").x() -
                  (test::Control<QComboBox>(*w, "ComboBoxEx1").x() +
                   test::Control<QComboBox>(*w, "ComboBoxEx1").width()),
              rightGap);
    EXPECT_EQ(w->width() - test::Control<QToolButton>(*w, "SpeedButton7").x(), buttonGap);
}

TEST_F(WindowTest, ElementSelectorKeepsItsPlaceWhenItsNamesChange)
{
    // The box sizes itself to its names a moment after they change; on a
    // wide window that must move neither it nor the controls before it.
    TfrmEditor *w = Open(ObjectKind::Panel);
    // Wide enough that the selector has room to spare, so a box fitting itself to its names would
    // be seen to change.
    w->resize(1350, w->height());
    QComboBox &box = test::Control<QComboBox>(*w, "ComboBoxEx1");
    const QRect before = box.geometry();
    const int preview = test::Control<QCheckBox>(*w, "CheckBox1").x();
    for (const char *name : {"a_button_with_a_name_longer_than_the_box_is_wide", "b"}) {
        SCOPED_TRACE(name);
        // Answers the name question that the add button asks. The first name is too long for the
        // box and the second very short, which tries the fitting in both directions.
        dialogs_.inputAnswers.push_back(std::string(name));
        test::Control<QToolButton>(*w, "SpeedButton2").click();
        // The box adjusts itself after the click has returned; checking at once would pass before
        // anything had moved.
        QTest::qWait(80);
        EXPECT_EQ(box.geometry(), before);
        EXPECT_EQ(test::Control<QCheckBox>(*w, "CheckBox1").x(), preview);
    }
    // With a wide value list, narrowed in steps, it still ends at the delete
    // button, never under it.
    QSplitterHandle *handle = test::Control<QSplitter>(*w, "Splitter1").handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // Puts the split at 665, further right than the whole width of the windows tried below.
    QTest::mouseMove(handle, grip + QPoint(665 - handle->x(), 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(665 - handle->x(), 0));
    ASSERT_EQ(handle->x(), 665);
    for (int width : {640, 520, 400}) {
        w->resize(width, w->height());
        QApplication::processEvents();
        // The one pixel is the edge the selector and the delete button share in the design: 302 +
        // 156 = 458, and the button starts at 457.
        EXPECT_EQ(box.x() + box.width(), test::Control<QToolButton>(*w, "SpeedButton9").x() + 1)
            << width;
    }
}

TEST_F(WindowTest, ControlsEachKindShows)
{
    const char *always[] = {"ComboBox1", "SpeedButton1",  "Label1",     "Label2",
                            "CheckBox1", "KivValueList1", "Panel4",     "PaintBox1",
                            "GroupBox1", "beschreibung",  "Panel1",     "Button2",
                            "Button1",   "BitBtn1",       "sizinglabel"};
    // These stand in every kind of editor and are merely hidden in the others, which is why they
    // are looked up there too.
    const char *panelOnly[] = {"Label3",       "ComboBoxEx1",  "SpeedButton2", "SpeedButton3",
                               "SpeedButton4", "SpeedButton5", "SpeedButton6", "SpeedButton7",
                               "SpeedButton8", "SpeedButton9"};
    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Panel, ObjectKind::View}) {
        SCOPED_TRACE(int(kind));
        TfrmEditor *w = Open(kind);
        for (const char *name : always) {
            QWidget *c = w->findChild<QWidget *>(name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_TRUE(c->isVisible()) << name;
        }
        for (const char *name : panelOnly) {
            QWidget *c = w->findChild<QWidget *>(name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_EQ(c->isVisible(), kind == ObjectKind::Panel) << name;
        }
        // The fog box is shown in the view editor alone, and starts disabled.
        EXPECT_EQ(test::Control<QCheckBox>(*w, "CheckBox2").isVisible(), kind == ObjectKind::View);
        EXPECT_FALSE(test::Control<QCheckBox>(*w, "CheckBox2").isEnabled());
        // Nothing has been chosen in the object chooser yet, so there is no definition to select
        // in the script.
        EXPECT_FALSE(test::Control<QPushButton>(*w, "Button2").isEnabled());
        EXPECT_FALSE(w->Initialising);
        if (kind == ObjectKind::Panel) {
            EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBoxEx1").currentIndex(), 0);
        }
        delete w;
    }
}

TEST_F(WindowTest, DesignPlacesOfThePanelEditorsControls)
{
    // Window coordinates at the design size. The bars are laid out for a
    // client 8 pixels narrower than the inner area, so what is anchored to
    // their right edge stands 8 pixels further right (and what is anchored on
    // both sides is 8 pixels wider). Labels and check boxes size themselves
    // to their texts: only their places are fixed.
    struct Place {
        const char *name;
        QRect rect;
        // False where the control's size comes from its text and font; the zeros in its rectangle
        // are then not compared.
        bool sized;
    };
    // The rows stack without gaps: 37 + 351 + 3 = 391 is the description box's top, 391 + 59 = 450
    // the bottom bar's, and 450 + 34 = 484 the window's height. Across, the preview starts at 220
    // + 4 = 224, and the last add button ends at 617 + 23 = 640.
    const Place places[] = {
        {"Panel2", {0, 0, 640, 37}, true},
        {"Label2", {4, 5, 0, 0}, false},
        {"ComboBox1", {40, 1, 154, 21}, true},
        {"SpeedButton1", {197, 1, 21, 22}, true},
        {"Label1", {5, 23, 0, 0}, false},
        {"CheckBox1", {232, 18, 0, 0}, false},
        {"CheckBox2", {304, 17, 0, 0}, false},
        {"Label3", {302, 0, 0, 0}, false},
        {"ComboBoxEx1", {302, 14, 148 + 8, 22}, true},
        {"SpeedButton9", {449 + 8, 14, 22, 22}, true},
        {"SpeedButton2", {471 + 8, 14, 23, 22}, true},
        {"SpeedButton3", {494 + 8, 14, 23, 22}, true},
        {"SpeedButton8", {517 + 8, 14, 23, 22}, true},
        {"SpeedButton4", {540 + 8, 14, 23, 22}, true},
        {"SpeedButton5", {563 + 8, 14, 23, 22}, true},
        {"SpeedButton6", {586 + 8, 14, 23, 22}, true},
        {"SpeedButton7", {609 + 8, 14, 23, 22}, true},
        {"KivValueList1", {0, 37, 220, 351}, true},
        {"Panel4", {224, 37, 416, 351}, true},
        {"PaintBox1", {224, 37, 416, 351}, true},
        {"GroupBox1", {0, 37 + 351 + 3, 640, 59}, true},
        {"Panel1", {0, 450, 640, 34}, true},
        {"Button2", {3, 455, 150, 25}, true},
        {"Button1", {158, 455, 187, 25}, true},
        {"BitBtn1", {349, 455, 84, 25}, true},
    };
    TfrmEditor *w = Open(ObjectKind::Panel);
    for (const Place &p : places) {
        SCOPED_TRACE(p.name);
        QWidget *c = w->findChild<QWidget *>(p.name);
        ASSERT_NE(c, nullptr);
        // The controls sit in different parents, so each corner is mapped to the window before it
        // is compared.
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_EQ(r.topLeft(), p.rect.topLeft());
        if (p.sized) {
            EXPECT_EQ(r.size(), p.rect.size());
        }
    }
    // The empty size display ends 3 pixels right of its design left edge.
    EXPECT_EQ(test::Control<QLabel>(*w, "sizinglabel").mapTo(w, QPoint(0, 0)).x() +
                  test::Control<QLabel>(*w, "sizinglabel").width(),
              625 + 8);
    EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBoxEx1").maxVisibleItems(), 10);
}

TEST_F(WindowTest, AddButtonsCarryTheirTagsInTheirOrder)
{
    TfrmEditor *w = Open(ObjectKind::Panel);
    const std::vector<QToolButton *> buttons = w->AddButtons();
    ASSERT_EQ(buttons.size(), 7u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The tag is the button's index in AddButtons(), so the list, the tags and the order from
        // left to right have to be changed together. The button names do not follow that order:
        // SpeedButton8 stands third.
        EXPECT_EQ(buttons[i]->property("Tag").toInt(), int(i));
        if (i > 0) {
            EXPECT_LT(buttons[i - 1]->x(), buttons[i]->x());
        }
    }
    // The delete button stands before the first add button and is not among the seven.
    EXPECT_LT(test::Control<QToolButton>(*w, "SpeedButton9").x(),
              test::Control<QToolButton>(*w, "SpeedButton2").x());
    EXPECT_EQ(test::Control<QToolButton>(*w, "SpeedButton9").text(), "X");
    EXPECT_EQ(w->ImageList1.size(), 8u);
}

TEST_F(WindowTest, ElementPicturesAreDrawnForEachPixelRatio)
{
    TfrmEditor *w = Open(ObjectKind::Panel);
    ASSERT_EQ(w->ImageList1.size(), 8u);
    for (std::size_t i = 0; i < w->ImageList1.size(); ++i) {
        SCOPED_TRACE(i);
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage image = w->ImageList1[i].pixmap(QSize(16, 16), ratio).toImage();
            // At a ratio of 2 the picture must really have 32 x 32 pixels and not be a 16-pixel
            // one to be enlarged later.
            ASSERT_EQ(image.size(), QSize(16, 16) * ratio);
            // The digits are a font's glyphs; the other pictures are aliased lines
            // and fills, which a picture scaled up from 16 pixels would blur.
            if (i == 2)
                continue;
            // Counts pixels that are neither fully clear nor fully opaque. Aliased drawing has
            // none; smoothing or scaling leaves them along the edges.
            int blended = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const int alpha = qAlpha(image.pixel(x, y));
                    blended += alpha != 0 && alpha != 255;
                }
            EXPECT_EQ(blended, 0);
        }
    }
}

struct CaptionCase {
    ObjectKind kind;
    const char *control; // empty for the window itself
    QString fromFile;
    QString byDefault;
};

// Gets the text whichever way the control keeps it. QAbstractButton covers push buttons, check
// boxes and tool buttons alike. A missing control passes through the casts as null and ends at the
// last line, whose text matches no expected caption.
QString CaptionOf(TfrmEditor *w, const char *name)
{
    if (!*name)
        return w->windowTitle();
    QObject *c = w->findChild<QObject *>(name);
    if (auto *l = qobject_cast<QLabel *>(c))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(c))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(c))
        return g->title();
    return "(no such control)";
}

// In each shipped language, each editor's bars show their labels, boxes and
// buttons whole and side by side.
TEST_F(WindowTest, EveryCaptionOfTheBarsShowsWholeInEachLanguage)
{
    for (const char *language : {"english", "deutsch"}) {
        // The language files that come with the library, so a translated caption that is too long
        // for its place fails here.
        SetLanguageFilePath(LibraryDir() + language + ".ini");
        for (const ObjectKind kind : {ObjectKind::Text, ObjectKind::Panel, ObjectKind::View}) {
            TfrmEditor *w = Open(kind);
            for (const char *bar : {"Panel2", "Panel1"}) {
                // Direct children only: the inner parts of a combo box would otherwise count as
                // overlapping the box itself.
                const QList<QWidget *> controls =
                    test::Control<QWidget>(*w, bar).findChildren<QWidget *>(
                        QString(), Qt::FindDirectChildrenOnly);
                for (QWidget *a : controls) {
                    // The size display lies beneath the buttons by design.
                    if (!a->isVisible() || a->objectName() == "sizinglabel")
                        continue;
                    SCOPED_TRACE(testing::Message() << language << " " << int(kind) << " "
                                                    << a->objectName().toStdString());
                    // Texts; the tool buttons show a 16-pixel icon in their design size.
                    if (qobject_cast<QLabel *>(a) || qobject_cast<QCheckBox *>(a) ||
                        qobject_cast<QPushButton *>(a))
                        EXPECT_GE(a->width(), a->sizeHint().width());
                    for (QWidget *b : controls) {
                        if (a == b || !b->isVisible() || b->objectName() == "sizinglabel")
                            continue;
                        // The element selector and the delete button share an edge pixel.
                        const QRect both = a->geometry() & b->geometry();
                        // Allows a strip one pixel wide, whichever pair it belongs to.
                        EXPECT_TRUE(both.isEmpty() || both.width() <= 1)
                            << "over " << b->objectName().toStdString();
                    }
                }
            }
            CloseAndDestroy(w);
        }
    }
}

TEST_F(WindowTest, CaptionsFromTheLanguageFileAndWithoutOne)
{
    QTemporaryDir dir;
    // Language files hold Windows-1252 bytes.
    const std::string path = dir.filePath("deutsch.ini").toStdString();
    // The literal is broken after \xDF because a hexadecimal escape takes in each hex digit that
    // follows, and the "e" of "en" is one. The byte is the sharp s in Windows-1252 and has to come
    // back as that letter in the close button's caption.
    std::ofstream(path) << "[Editor]\nVorschau=Vorschau:\neigenschaften=Eigenschaften:\n"
                           "hilfe=Hilfe:\nclose=&Schlie\xDF"
                           "en\nmarkieren=&Markieren\n"
                           "ersetzten=&Ersetzen\n"
                           "[Texteditor]\ncaption=Textfenster\n"
                           "[Paneleditor]\ncaption=Panelfenster\npanellab=Paneele:\n"
                           "elements=Elemente:\n"
                           "[Vieweditor]\ncaption=Ansicht\nviewlab=Ansichten:\nfoglab=Nebel\n";
    // Each row has the caption with the file and the one without. The file has no entry for the
    // text editor's Label2, so that row expects the built-in text both times: one missing entry
    // does not affect the others.
    const CaptionCase cases[] = {
        {ObjectKind::Text, "", "Textfenster", "Texteditor"},
        {ObjectKind::Text, "Label2", "Texts:", "Texts:"},
        {ObjectKind::Panel, "", "Panelfenster", "Paneleditor"},
        {ObjectKind::Panel, "Label2", "Paneele:", "Panels:"},
        {ObjectKind::Panel, "Label3", "Elemente:", "Elements:"},
        {ObjectKind::View, "", "Ansicht", "Vieweditor"},
        {ObjectKind::View, "Label2", "Ansichten:", "Views:"},
        {ObjectKind::View, "CheckBox2", "Nebel", "fog"},
        {ObjectKind::Text, "CheckBox1", "Vorschau:", "Preview:"},
        {ObjectKind::Panel, "Label1", "Eigenschaften:", "Properties:"},
        {ObjectKind::View, "GroupBox1", "Hilfe:", "Eigenschaftsbeschreibung:"},
        {ObjectKind::Text, "BitBtn1", "&Schließen", "&Close"},
        {ObjectKind::Panel, "Button2", "&Markieren", "&Select object in script"},
        {ObjectKind::View, "Button1", "&Ersetzen", "&Replace selection through object "},
    };
    // The file comes first, so the second round also shows that its texts do not linger once it is
    // taken away.
    for (bool withFile : {true, false}) {
        SetLanguageFilePath(withFile ? path : "");
        for (const CaptionCase &c : cases) {
            SCOPED_TRACE(std::string(c.control) + (withFile ? " from the file" : " by default"));
            TfrmEditor *w = Open(c.kind);
            EXPECT_EQ(CaptionOf(w, c.control), withFile ? c.fromFile : c.byDefault);
            delete w;
        }
    }
}

TEST_F(WindowTest, FirstShowBuildsANewObjectAndDescribesItsFirstProperty)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("english.ini").toStdString();
    // The "#13#10" in the file stands for a line break and must arrive in the description as one
    // "\n". There is no text for the view editor, whose description therefore stays empty.
    std::ofstream(path) << "[TextEditor]\nname=The name#13#10of the text\n"
                           "[PanelEditor]\nname=Panel name\n";
    SetLanguageFilePath(path);
    struct Case {
        ObjectKind kind;
        const char *firstValue;
        QString description;
    };
    const Case cases[] = {
        {ObjectKind::Text, "NoNameText", "The name\nof the text"},
        {ObjectKind::Panel, "NoNamePanel", "Panel name"},
        {ObjectKind::View, "NoNameView", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firstValue);
        TfrmEditor *w = Open(c.kind);
        ASSERT_GT(test::Control<TKivValueList>(*w, "KivValueList1").Count(), 1);
        // The name is row 0. The new object gets a name made for its kind, and the edit box
        // already stands on that row.
        EXPECT_EQ(test::Control<TKivValueList>(*w, "KivValueList1").GetValue(0), c.firstValue);
        EXPECT_EQ(test::Control<TKivValueList>(*w, "KivValueList1").EditorText(), c.firstValue);
        EXPECT_EQ(test::Control<QLabel>(*w, "beschreibung").text(), c.description);
        // Without a host the chooser offers only "NULL", and nothing is chosen.
        ASSERT_EQ(test::Control<QComboBox>(*w, "ComboBox1").count(), 1);
        EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBox1").itemText(0), "NULL");
        EXPECT_EQ(test::Control<QComboBox>(*w, "ComboBox1").currentIndex(), -1);
        delete w;
    }
}

TEST_F(WindowTest, CaptionBeforeTheFirstShow)
{
    // The kind is set after construction, so a constructed window cannot know its caption yet; it
    // keeps a neutral title and the initialising state until it is shown.
    TfrmEditor w;
    EXPECT_EQ(w.windowTitle(), "editor");
    EXPECT_TRUE(w.Initialising);
}

} // namespace
} // namespace velkora

namespace velkora
{
namespace
{

// Tab from the object chooser once round the window: every control a user
// works with is reached, in the order of the window from top left to bottom
// right.
TEST(WindowKeyboard, TabReachesEveryControlOfEachEditor)
{
    ScriptedDialogs dialogs;
    SetLanguageFilePath("");
    std::remove(Settings().Path().c_str());
    struct Case {
        ObjectKind kind;
        bool fogEnabled; // the View editor's fog box, enabled while the preview is on
        std::vector<QString> expected;
    };
    // Button2 is missing from each list because it is disabled, and Tab passes over disabled
    // controls. "Editor" is the value list's edit box, a single stop for the whole list. The last
    // two cases differ only in the fog box.
    const Case cases[] = {
        {ObjectKind::Text,
         false,
         {"ComboBox1", "SpeedButton1", "CheckBox1", "Editor", "Button1", "BitBtn1"}},
        {ObjectKind::Panel,
         false,
         {"ComboBox1", "SpeedButton1", "CheckBox1", "ComboBoxEx1", "SpeedButton9", "SpeedButton2",
          "SpeedButton3", "SpeedButton8", "SpeedButton4", "SpeedButton5", "SpeedButton6",
          "SpeedButton7", "Editor", "Button1", "BitBtn1", "ScreenButton"}},
        {ObjectKind::View,
         false,
         {"ComboBox1", "SpeedButton1", "CheckBox1", "Editor", "Button1", "BitBtn1"}},
        {ObjectKind::View,
         true,
         {"ComboBox1", "SpeedButton1", "CheckBox1", "CheckBox2", "Editor", "Button1", "BitBtn1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        TfrmEditor w;
        w.Kind = c.kind;
        w.show();
        w.activateWindow();
        // Focus and key handling need the active window, and activation comes from the window
        // system with a delay.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Sets the state directly instead of switching the preview on.
        w.CheckBox2->setEnabled(c.fogEnabled);
        w.ComboBox1->setFocus();
        std::vector<QString> reached;
        // The walk ends on returning to the first control. The bound of 40 ends it too if the
        // focus gets caught in a circle that leaves the first one out, and the comparison then
        // fails.
        for (int i = 0; i < 40; ++i) {
            QWidget *f = QApplication::focusWidget();
            ASSERT_TRUE(f);
            if (!reached.empty() && f->objectName() == reached.front())
                break;
            reached.push_back(f->objectName());
            QTest::keyClick(f, Qt::Key_Tab);
        }
        EXPECT_EQ(reached, c.expected);
    }
    EXPECT_EQ(dialogs.Count("error"), 0);
}

// Each tool button says what it does and which key does the same, and that
// key is the button's.
TEST(WindowKeyboard, EveryToolButtonNamesWhatItDoesAndItsKey)
{
    ScriptedDialogs dialogs;
    SetLanguageFilePath("");
    struct Case {
        const char *button;
        QString tip;
    };
    // Builds the expected tip in the platform's own key notation, so the test does not depend on
    // how a system writes Ctrl or Shift.
    const auto withKey = [](const char *what, const QKeySequence &key) {
        return QString::fromLatin1(what) + " (" + key.toString(QKeySequence::NativeText) + ")";
    };
    const QKeySequence undo(Qt::CTRL | Qt::Key_Z), redo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    const Case cases[] = {
        {"SpeedButton1",
         withKey("Read the scripts again and renew the list of objects and the choices",
                 Qt::Key_F5)},
        {"SpeedButton9", withKey("Delete the selected element", Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)},
        {"SpeedButton2", withKey("Add a button", Qt::CTRL | Qt::Key_1)},
        {"SpeedButton3", withKey("Add digits", Qt::CTRL | Qt::Key_2)},
        {"SpeedButton8", withKey("Add a window", Qt::CTRL | Qt::Key_3)},
        {"SpeedButton4", withKey("Add a horizontal bar", Qt::CTRL | Qt::Key_4)},
        {"SpeedButton5", withKey("Add a vertical bar", Qt::CTRL | Qt::Key_5)},
        {"SpeedButton6", withKey("Add a horizontal slider", Qt::CTRL | Qt::Key_6)},
        {"SpeedButton7", withKey("Add a vertical slider", Qt::CTRL | Qt::Key_7)},
        {"UndoButton", withKey("Undo", undo)},
        {"RedoButton", withKey("Redo", redo)},
        {"LayoutButton", "Align the selected elements (two or more) or distribute them (three or "
                         "more); the keys are in the menu"},
        {"ScreenButton", withKey("The project's screen: every panel and text drawn at start, the "
                                 "edited panel over the others dimmed",
                                 Qt::Key_F7)},
    };
    TfrmEditor w;
    w.Kind = ObjectKind::Panel;
    w.show();
    // Collects the buttons that have a case, for the check in the other direction below.
    std::set<QString> checked;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        const auto &button = test::Control<QToolButton>(w, c.button);
        EXPECT_EQ(button.toolTip(), c.tip);
        // A button with a default action has its key there, the others on themselves. Where
        // neither has one the key's text is empty, which any tip contains.
        const QKeySequence key =
            button.defaultAction() ? button.defaultAction()->shortcut() : button.shortcut();
        EXPECT_TRUE(button.toolTip().contains(key.toString(QKeySequence::NativeText)));
        checked.insert(button.objectName());
    }
    // A visible tool button added to the panel editor without a case here fails the test, so its
    // tip and key cannot be forgotten.
    for (const QToolButton *button : w.findChildren<QToolButton *>())
        if (button->isVisibleTo(&w))
            EXPECT_TRUE(checked.count(button->objectName()))
                << button->objectName().toStdString() << " has no case";
    EXPECT_EQ(dialogs.Count("error"), 0);
}

// Alt with a letter is a button's: a disabled one's letter, or a letter of
// no button, is not typed into the value; a plain letter is.
TEST(WindowKeyboard, AltLettersOfDisabledButtonsAreNotTyped)
{
    ScriptedDialogs dialogs;
    SetLanguageFilePath("");
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text; // the value's edit box afterwards
    };
    // The box holds "ab" before the key, so a letter that gets through shows as a third character.
    // The last case proves that plain typing does arrive, without which the first three would pass
    // even with a dead box.
    const Case cases[] = {
        {Qt::Key_S, Qt::AltModifier, "ab"}, // "&Select object in script", disabled
        {Qt::Key_Q, Qt::AltModifier, "ab"},
        {Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, "ab"},
        {Qt::Key_S, Qt::NoModifier, "abs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A new window for each case, so a letter typed in one cannot affect the next.
        TfrmEditor w;
        w.Kind = ObjectKind::Panel;
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The first case means something only while the button that owns Alt+S is disabled;
        // enabled, it would take the key itself.
        ASSERT_FALSE(w.Button2->isEnabled());
        TKivValueList &list = *w.KivValueList1;
        test::TypeOnly(list, "name", "ab");
        QTest::keyClick(list.Editor, c.key, c.modifiers);
        EXPECT_EQ(list.Editor->text(), c.text);
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_EQ(dialogs.Count("error"), 0);
}

} // namespace
} // namespace velkora
