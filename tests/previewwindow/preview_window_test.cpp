// The Panel and Text previews in the editor window: what the paint box shows,
// and picking and dragging elements with the mouse and the keys.
#include "controls/kivValueList.h"
#include "windows/editorWindow.h"
#include "windows/previewViewport.h"
#include "editorWindowDriver.h"
#include "platform/dialogs.h"
#include "editor/previewSettings.h"
#include "platform/pluginState.h"
#include "pluginOnHost.h"

#include <host.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QLabel>
#include <QPaintEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegion>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velkora
{
namespace
{

// An opaque picture of one colour; black would read as transparent.
void SavePicture(const QTemporaryDir &dir, const char *name, int w, int h, QRgb colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(dir.filePath(name), "BMP"));
}

// The rule the engine blends an opaque or transparent pixel of the object
// image by, at the panel's full weight: d + ⌊(s − d) × a × 255 / 65536⌋.
int Masked(int d, int s, int a)
{
    const int n = (s - d) * a * 255;
    return d + (n >= 0 ? n / 65536 : -((-n + 65535) / 65536));
}

// Without overlay, at weight 255: d + ⌊(s − d) × 255 / 256⌋.
int Unmasked(int d, int s)
{
    const int n = (s - d) * 255;
    return d + (n >= 0 ? n / 256 : -((-n + 255) / 256));
}

QRgb MaskedOver(QRgb face, QRgb s, int a)
{
    return qRgb(Masked(qRed(face), qRed(s), a), Masked(qGreen(face), qGreen(s), a),
                Masked(qBlue(face), qBlue(s), a));
}

// What the paint box shows, read by logical pixel. On a screen of pixel ratio
// r each picture pixel must be an r × r block of one colour: repeated, never
// smoothed into its neighbours.
struct Shown {
    QImage image;
    int ratio = 1;

    QRgb pixel(int x, int y) const
    {
        const QRgb first = image.pixel(x * ratio, y * ratio);
        EXPECT_TRUE(OneBlock(x, y)) << "pixel " << x << "," << y << " is blurred";
        return first;
    }
    bool OneBlock(int x, int y) const
    {
        const QRgb first = image.pixel(x * ratio, y * ratio);
        for (int dy = 0; dy < ratio; ++dy)
            for (int dx = 0; dx < ratio; ++dx)
                if (image.pixel(x * ratio + dx, y * ratio + dy) != first)
                    return false;
        return true;
    }
    // Logical pixels that are no single block.
    int Blurred() const
    {
        int blurred = 0;
        for (int y = 0; y < image.height() / ratio; ++y)
            for (int x = 0; x < image.width() / ratio; ++x)
                blurred += !OneBlock(x, y);
        return blurred;
    }
};

class PreviewWindowTest : public ::testing::Test
{
  protected:
    // Opens an editor of `kind` on `script` and picks `object` in its chooser.
    void Open(const QString &script, ObjectKind kind, const QString &object)
    {
        ASSERT_NO_FATAL_FAILURE(test::StartPluginOnHost(host_, script));
        // The drags here follow the mouse to the pixel; snapping is switched
        // on where a test is about it.
        SetSnapEnabled(false);
        w = std::make_unique<TfrmEditor>();
        w->Kind = kind;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        const int index = w->ComboBox1->findText(object);
        ASSERT_GE(index, 0) << object.toStdString();
        w->ComboBox1->setCurrentIndex(index);
        emit w->ComboBox1->activated(index);
    }

    // A panel at 10, 20 with a 40 × 20 button at 5, 5, a second one over it
    // at 30, 15, and a vertical slider 10 wide and 50 long at 60, 0.
    void OpenTestPanel()
    {
        ASSERT_TRUE(dir_.isValid());
        SavePicture(dir_, "panel.bmp", 100, 60, qRgb(40, 80, 120));
        SavePicture(dir_, "btn.bmp", 40, 20, qRgb(200, 30, 30));
        SavePicture(dir_, "knob.bmp", 10, 8, qRgb(30, 200, 30));
        QFile script(dir_.filePath("main.wdl"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("BMAP panel_map = <panel.bmp>;\r\n"
                     "BMAP btn_map = <btn.bmp>;\r\n"
                     "BMAP knob_map = <knob.bmp>;\r\n"
                     "PANEL test_panel\r\n"
                     "{\r\n"
                     "\tbmap = panel_map;\r\n"
                     "\tpos_x = 10;\r\n"
                     "\tpos_y = 20;\r\n"
                     "\tbutton = 5, 5, btn_map, btn_map, btn_map, NULL, NULL, NULL;\r\n"
                     "\tbutton = 30, 15, btn_map, btn_map, btn_map, NULL, NULL, NULL;\r\n"
                     "\tvslider = 60, 0, 50, knob_map, 0, 100, v;\r\n"
                     "\tflags = visible;\r\n"
                     "}\r\n");
        script.close();
        ASSERT_NO_FATAL_FAILURE(
            Open(dir_.filePath("main.wdl"), ObjectKind::Panel, QStringLiteral("test_panel")));
        ASSERT_EQ(w->Controller().State().Model.Elements.size(), 3u);
    }

    void TearDown() override
    {
        w.reset();
        DoneGlobInfos();
    }

    // The suite also runs on a screen scaled by two; the ratio that screen
    // should give is checked, so that run cannot pass at ratio 1.
    Shown Painted() const
    {
        const QImage image = w->PaintBox1->grab().toImage();
        const double expected = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                    ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                    : 1.0;
        EXPECT_EQ(image.devicePixelRatio(), expected);
        const int ratio = int(image.devicePixelRatio());
        EXPECT_EQ(image.size(), w->PaintBox1->size() * ratio);
        return {image, ratio};
    }

    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(w->PaintBox1, button, {}, QPoint(x, y));
    }
    void MoveHeld(int x, int y, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        w->PaintBox1MouseMove(buttons, {}, x, y);
    }
    void Release(int x, int y)
    {
        QTest::mouseRelease(w->PaintBox1, Qt::LeftButton, {}, QPoint(x, y));
    }

    QTemporaryDir dir_;
    host::Host host_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TfrmEditor> w;
};

TEST_F(PreviewWindowTest, DemoPanelIsPaintedAsTheEngineDrawsIt)
{
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo/main.wdl"),
                                 ObjectKind::Panel, QStringLiteral("main_panel")));
    EXPECT_EQ(dialogs_.requests.size(), 0u) << dialogs_.requests.front().text;
    const TRawBitmap &panel = w->Controller().State().Model.PanelBitmap;
    ASSERT_EQ(panel.Width(), 256);
    w->CheckBox1->setChecked(true);
    // The caption and the render's milliseconds.
    EXPECT_TRUE(QRegularExpression("^Panels: \\d+ ms$").match(w->Label2->text()).hasMatch())
        << w->Label2->text().toStdString();

    const Shown painted = Painted();
    const QRgb face = w->palette().color(QPalette::Button).rgb();
    auto rgbOf = [](std::uint32_t p) { return qRgb(p & 255, (p >> 8) & 255, (p >> 16) & 255); };
    // The panel at 16, 16 with overlay: each pixel by its own alpha.
    const std::uint32_t plain = panel.Pixel(8, 120); // no element lies there
    EXPECT_EQ(painted.pixel(16 + 8, 16 + 120), MaskedOver(face, rgbOf(plain), int(plain >> 24)));
    // The button at 16, 88 shows bmapoff (as wide as bmapon) over the panel.
    const TPanelSubElement &button = w->Controller().State().Model.Elements[0];
    ASSERT_EQ(button.elementType, etButton);
    const std::uint32_t off = button.bmapoff.pixels.Pixel(5, 5);
    const std::uint32_t under = panel.Pixel(21, 93);
    const int a = int(off >> 24);
    auto blend = [a](int t, int s) {
        return t + ((s - t) * a >= 0 ? (s - t) * a / 256 : -((-(s - t) * a + 255) / 256));
    };
    const int objectAlpha = blend(int(under >> 24), a);
    const QRgb object = qRgb(blend(qRed(rgbOf(under)), qRed(rgbOf(off))),
                             blend(qGreen(rgbOf(under)), qGreen(rgbOf(off))),
                             blend(qBlue(rgbOf(under)), qBlue(rgbOf(off))));
    EXPECT_EQ(painted.pixel(16 + 21, 16 + 93), MaskedOver(face, object, objectAlpha));
    // Left of and above the panel, and right of it, the background.
    EXPECT_EQ(painted.pixel(5, 5), face);
    EXPECT_EQ(painted.pixel(16 + 256 + 5, 20), face);
    // The demo's picture has edges everywhere; none is smoothed.
    EXPECT_EQ(painted.Blurred(), 0);

    // Off: nothing is painted over the area's own background.
    w->CheckBox1->setChecked(false);
    EXPECT_NE(Painted().pixel(16 + 8, 16 + 120), painted.pixel(16 + 8, 16 + 120));
}

TEST_F(PreviewWindowTest, DemoTextInItsBitmapFont)
{
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo/main.wdl"),
                                 ObjectKind::Text, QStringLiteral("help_text")));
    w->CheckBox1->setChecked(true);
    ASSERT_EQ(w->Controller().State().Model.TextFont.size, 8);
    EXPECT_TRUE(QRegularExpression("^Properties: \\d+ ms$").match(w->Label1->text()).hasMatch())
        << w->Label1->text().toStdString();
    const Shown painted = Painted();
    const QRgb face = w->palette().color(QPalette::Button).rgb();
    // Glyphs from 24, 190 on; nothing left of the text.
    int drawn = 0;
    for (int y = 190; y < 202; ++y)
        for (int x = 24; x < 120; ++x)
            drawn += painted.pixel(x, y) != face;
    EXPECT_GT(drawn, 20);
    for (int y = 190; y < 202; ++y)
        EXPECT_EQ(painted.pixel(23, y), face) << y;
    EXPECT_EQ(painted.Blurred(), 0);
}

// Zoomed to 300 % about the text's first glyphs, each of the pixels 1:1
// showed becomes a 3 x 3 block of its colour there.
TEST_F(PreviewWindowTest, TheTextPreviewZoomsPixelForPixel)
{
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo/main.wdl"),
                                 ObjectKind::Text, QStringLiteral("help_text")));
    w->CheckBox1->setChecked(true);
    const Shown before = Painted();
    w->PaintBox1MouseMove(Qt::NoButton, {}, 24, 190);
    QWheelEvent wheel(QPointF(24, 190), w->PaintBox1->mapToGlobal(QPointF(24, 190)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    for (int notch = 0; notch < 3; ++notch)
        QCoreApplication::sendEvent(w->PaintBox1, &wheel);
    ASSERT_EQ(w->Viewport->Zoom(), 300);
    const Shown after = Painted();
    EXPECT_EQ(after.Blurred(), 0);
    for (int y = 190; y < 202; ++y)
        for (int x = 24; x < 60; ++x)
            for (int k = 0; k < 9; ++k)
                ASSERT_EQ(after.pixel(24 + 3 * (x - 24) + k % 3, 190 + 3 * (y - 190) + k / 3),
                          before.pixel(x, y))
                    << x << "," << y;
}

TEST_F(PreviewWindowTest, PickingByTheStrictRectangles)
{
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    struct Case {
        int x, y, item;
    };
    const Case cases[] = {
        {16, 26, 1},              // inside the first button
        {15, 26, 0},              // on its first column
        {54, 44, 2},              // its last pixel lies under the second button: the later one wins
        {54, 26, 1}, {55, 26, 0}, // right of the first button, left of the second
        {75, 25, 3},              // the vertical slider: 10 × 50 at 70, 20
        {70, 25, 0}, {75, 70, 0}, // below its len
    };
    for (const Case &c : cases) {
        Press(c.x, c.y);
        Release(c.x, c.y);
        EXPECT_EQ(w->ComboBoxEx1->currentIndex(), c.item) << c.x << "," << c.y;
        EXPECT_EQ(w->Controller().State().ShownElement, c.item == 0 ? ShowPanel : c.item - 1);
    }
    // A press on empty space shows the panel's properties.
    EXPECT_EQ(w->KivValueList1->GetValue("name"), "test_panel");
    // Picking is no step of the history.
    EXPECT_FALSE(w->Controller().Document.History().canUndo());
}

TEST_F(PreviewWindowTest, PressingTheSelectedElementAgainKeepsTheList)
{
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    Press(16, 26);
    Release(16, 26);
    w->KivValueList1->SelectRow(w->KivValueList1->RowOfEntry(3), true);
    const int selected = w->KivValueList1->SelectedIndex;
    Press(20, 30);
    EXPECT_EQ(w->KivValueList1->SelectedIndex, selected); // not rebuilt
}

TEST_F(PreviewWindowTest, ADragMovesTheElementAndUndoesAsOneStep)
{
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    w->CheckBox1->setChecked(true);
    Press(21, 31); // 6, 6 inside the button at 5, 5
    MoveHeld(50, 60);
    MoveHeld(100, 100);
    TPanelSubElement &button = w->Controller().State().Model.Elements[0];
    // 100 − pos_x − 6 and 100 − pos_y − 6.
    EXPECT_EQ(button.x, 84);
    EXPECT_EQ(button.y, 74);
    EXPECT_EQ(w->KivValueList1->GetValue("x"), "84");
    EXPECT_EQ(w->KivValueList1->GetValue("y"), "74");
    // Back over the panel bitmap, the button shows at its new place: 200, 30,
    // 30 over 40, 80, 120 at alpha 255 gives 199, 30, 30 in the object image,
    // blended without overlay at 255 over the background.
    MoveHeld(60, 50);
    EXPECT_EQ(button.x, 44);
    const QRgb face = w->palette().color(QPalette::Button).rgb();
    const QRgb shown =
        qRgb(Unmasked(qRed(face), 199), Unmasked(qGreen(face), 30), Unmasked(qBlue(face), 30));
    EXPECT_EQ(Painted().pixel(10 + 44 + 2, 20 + 24 + 2), shown);
    EXPECT_EQ(
        Painted().pixel(10 + 20, 20 + 40),
        qRgb(Unmasked(qRed(face), 40), Unmasked(qGreen(face), 80), Unmasked(qBlue(face), 120)));
    Release(60, 50);

    w->UndoClick();
    EXPECT_EQ(button.x, 5);
    EXPECT_EQ(button.y, 5);
    EXPECT_EQ(w->KivValueList1->GetValue("x"), "5");
    EXPECT_FALSE(w->Controller().Document.History().canUndo());
    w->RedoClick();
    EXPECT_EQ(w->Controller().State().Model.Elements[0].x, 44);

    // A second drag is a second step.
    Press(90, 60); // clear of the second button
    MoveHeld(91, 60);
    Release(91, 60);
    EXPECT_EQ(w->Controller().State().Model.Elements[0].x, 45);
    EXPECT_EQ(w->Controller().Document.History().count(), 2);
}

// A step of a drag repaints the element's old and new places with their
// outlines; the rest of the screen shows the right pixels already.
TEST_F(PreviewWindowTest, ADragStepRepaintsOnlyWhereTheElementWasAndIs)
{
    struct PaintSpy : QObject {
        QRegion region;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } spy;
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    w->CheckBox1->setChecked(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Press(21, 31); // the 40 x 20 button at 5, 5 of the panel at 10, 20
    QCoreApplication::processEvents();
    w->PaintBox1->installEventFilter(&spy);
    MoveHeld(41, 51); // to 25, 25
    QCoreApplication::processEvents();
    // Both places, and the corners of their outlines one pixel further out.
    for (QPoint p :
         {QPoint(15, 25), QPoint(55, 25), QPoint(15, 45), QPoint(35, 45), QPoint(75, 65)})
        EXPECT_TRUE(spy.region.contains(p)) << p.x() << "," << p.y();
    // The panel away from the button, and the other button.
    for (QPoint p : {QPoint(100, 30), QPoint(12, 75), QPoint(80, 38)})
        EXPECT_FALSE(spy.region.contains(p)) << p.x() << "," << p.y();
    Release(41, 51);
}

TEST_F(PreviewWindowTest, OnlyTheLeftButtonDrags)
{
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    Press(16, 26, Qt::RightButton); // a right press still picks
    EXPECT_EQ(w->ComboBoxEx1->currentIndex(), 1);
    MoveHeld(100, 100, Qt::RightButton);
    EXPECT_EQ(w->Controller().State().Model.Elements[0].x, 5);
    MoveHeld(100, 100, Qt::NoButton);
    EXPECT_EQ(w->Controller().State().Model.Elements[0].x, 5);
    EXPECT_EQ(w->PaintBox1->cursor().shape(), Qt::ArrowCursor); // nothing under 100, 100
    MoveHeld(16, 26, Qt::NoButton);
    EXPECT_EQ(w->PaintBox1->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(PreviewWindowTest, PickingAndDraggingWithThePreviewOff)
{
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    ASSERT_FALSE(w->CheckBox1->isChecked());
    Press(75, 25);
    EXPECT_EQ(w->ComboBoxEx1->currentIndex(), 3);
    MoveHeld(80, 30);
    EXPECT_EQ(w->Controller().State().Model.Elements[2].x, 65);
    EXPECT_EQ(w->Controller().State().Model.Elements[2].y, 5);
}

TEST_F(PreviewWindowTest, ArrowKeysMoveTheSelectedElementOneStepEach)
{
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    Press(16, 26);
    Release(16, 26);
    ASSERT_TRUE(w->PaintBox1->hasFocus());
    QTest::keyClick(w->PaintBox1, Qt::Key_Right);
    QTest::keyClick(w->PaintBox1, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(w->PaintBox1, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(w->Controller().State().Model.Elements[0].x, -4);
    EXPECT_EQ(w->Controller().State().Model.Elements[0].y, 15);
    EXPECT_EQ(w->KivValueList1->GetValue("y"), "15");
    w->UndoClick();
    EXPECT_EQ(w->Controller().State().Model.Elements[0].x, 6);
    w->UndoClick();
    w->UndoClick();
    EXPECT_EQ(w->Controller().State().Model.Elements[0].x, 5);
    EXPECT_EQ(w->Controller().State().Model.Elements[0].y, 5);
}

#ifdef GST_BUILDER_PATH
// --render gives the editor's preview on the screen's area, pixel for pixel,
// with the same options: of the object open in `w`, read from `script`.
void ExpectRenderEqualsPreview(TfrmEditor &w, const QTemporaryDir &dir, const QString &object,
                               const QString &script)
{
    for (int attempt = 0; attempt < 24 && w.Panel4->contentsRect().size() != QSize(640, 480);
         ++attempt) {
        w.resize(w.size() + (QSize(640, 480) - w.Panel4->contentsRect().size()));
        QCoreApplication::sendPostedEvents();
    }
    ASSERT_EQ(w.Panel4->contentsRect().size(), QSize(640, 480));
    w.CheckBox1->setChecked(true);
    for (const char *background : {"standard", "#123456", "checkerboard"}) {
        for (const bool asStarted : {false, true}) {
            SCOPED_TRACE(std::string(background) + (asStarted ? ", as started" : ""));
            PreviewOptions options;
            options.background = *ParseBackground(background);
            options.asStarted = asStarted;
            w.SetPreviewChoice(options);
            const QImage shown =
                w.Controller().Preview.PreviewBitmap.convertToFormat(QImage::Format_RGB888);
            ASSERT_EQ(shown.size(), QSize(640, 480));
            if (!asStarted && std::string(background) == "standard") {
                bool drawn = false;
                for (int y = 0; y < 480 && !drawn; ++y)
                    for (int x = 0; x < 640 && !drawn; ++x)
                        drawn = shown.pixel(x, y) != shown.pixel(639, 479);
                EXPECT_TRUE(drawn) << "the object is drawn";
            }

            const QString png = dir.filePath("render.png");
            QProcess builder;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", dir.filePath("render-config"));
            builder.setProcessEnvironment(env);
            QStringList args{"--render", object, "--background", background, "--out", png};
            if (asStarted)
                args << "--as-started";
            builder.start(QStringLiteral(GST_BUILDER_PATH), args << script);
            ASSERT_TRUE(builder.waitForFinished(120000));
            ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
            EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB888), shown);
        }
    }
}

TEST_F(PreviewWindowTest, RenderFromTheCommandLineEqualsTheEditorsPanelPreview)
{
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    ExpectRenderEqualsPreview(*w, dir_, "panel:test_panel", dir_.filePath("main.wdl"));
}

TEST_F(PreviewWindowTest, RenderFromTheCommandLineEqualsTheEditorsTextPreview)
{
    ASSERT_TRUE(dir_.isValid());
    QFile script(dir_.filePath("text.wdl"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // It starts hidden, so following the flag shows the background alone.
    script.write("FONT sans = \"DejaVu Sans\", 20, 1;\nSTRING hello = \"Hello\";\n"
                 "TEXT greeting\n{\n  pos_x = 30;\n  pos_y = 40;\n  font = sans;\n"
                 "  string = hello;\n  strings = 1;\n  red = 250;\n  green = 250;\n"
                 "  blue = 250;\n}\n");
    script.close();
    ASSERT_NO_FATAL_FAILURE(
        Open(dir_.filePath("text.wdl"), ObjectKind::Text, QStringLiteral("greeting")));
    ExpectRenderEqualsPreview(*w, dir_, "text:greeting", dir_.filePath("text.wdl"));
}
#endif

// A panel without visible is drawn as the game shows it once shown, tagged;
// the preview's menu follows the flag instead and picks the background, and
// the next editor of the kind starts with those choices.
TEST_F(PreviewWindowTest, ThePreviewsMenuChoicesShowAtOnceAndAreRemembered)
{
    ASSERT_TRUE(dir_.isValid());
    SavePicture(dir_, "panel.bmp", 30, 20, qRgb(40, 80, 120));
    QFile script(dir_.filePath("main.wdl"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("BMAP panel_map = <panel.bmp>;\nPANEL later\n{\n  bmap = panel_map;\n}\n");
    script.close();
    ASSERT_NO_FATAL_FAILURE(
        Open(dir_.filePath("main.wdl"), ObjectKind::Panel, QStringLiteral("later")));
    w->CheckBox1->setChecked(true);
    const QRgb face = w->palette().color(QPalette::Button).rgb();
    const auto at = [&](int x, int y) {
        return w->Controller().Preview.PreviewBitmap.pixelColor(x, y).rgb() | 0xff000000u;
    };
    EXPECT_EQ(at(5, 5), qRgb(Unmasked(qRed(face), 40), Unmasked(qGreen(face), 80),
                             Unmasked(qBlue(face), 120)));
    EXPECT_TRUE(w->beschreibung->text().contains("starts hidden"));
    EXPECT_EQ(w->KivValueList1->GetValue("visible"), "false") << "showing it changes no value";
    w->findChild<QPushButton *>("Button2")->click();
    w->findChild<QPushButton *>("Button1")->click();
    const QString written = host_.workspace().control(dir_.filePath("main.wdl"))->text();
    EXPECT_TRUE(written.contains("PANEL later")) << written.toStdString();
    EXPECT_FALSE(written.contains("visible", Qt::CaseInsensitive)) << written.toStdString();
    // The tag lies over the picture in the top right corner, not in it.
    const Shown painted = Painted();
    const int right = w->PaintBox1->width() - 12;
    EXPECT_NE(painted.image.pixel(right * painted.ratio, 8 * painted.ratio),
              w->Controller().Preview.PreviewBitmap.pixel(right, 8));

    test::Control<QAction>(*w, "PreviewAsStarted").trigger();
    EXPECT_EQ(at(5, 5), face) << "follows the flag: hidden";
    test::Control<QAction>(*w, "PreviewBackgroundBlack").trigger();
    EXPECT_EQ(at(100, 100), qRgb(0, 0, 0));

    w.reset();
    w = std::make_unique<TfrmEditor>();
    w->Kind = ObjectKind::Panel;
    w->show();
    EXPECT_TRUE(w->Controller().PreviewChoice.asStarted);
    EXPECT_EQ(w->Controller().PreviewChoice.background.kind, PreviewBackground::Kind::Black);
    WritePreviewOptions(ObjectKind::Panel, {}); // the suite's other tests see the defaults
}

TEST_F(PreviewWindowTest, SelectedElementIsOutlinedOverThePreview)
{
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    w->CheckBox1->setChecked(true);
    const Shown before = Painted();
    const QImage bitmap = w->Controller().Preview.PreviewBitmap.copy();
    Press(75, 25); // the slider: hit inside 70 .. 80 × 20 .. 70
    Release(75, 25);
    const Shown after = Painted();
    // The outline runs along the rectangle's first column, which picking
    // leaves out; the bitmap underneath is untouched.
    int changed = 0;
    for (int y = 20; y <= 70; ++y)
        changed += after.pixel(70, y) != before.pixel(70, y);
    EXPECT_GT(changed, 10);
    EXPECT_EQ(after.pixel(75, 40), before.pixel(75, 40));
    // Its dashes are whole logical pixels.
    EXPECT_EQ(after.Blurred(), 0);
    EXPECT_EQ(w->Controller().Preview.PreviewBitmap, bitmap);
}

TEST_F(PreviewWindowTest, PreviewFollowsAnEditAndItsUndo)
{
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    w->CheckBox1->setChecked(true);
    const QRgb face = w->palette().color(QPalette::Button).rgb();
    const QRgb panel =
        qRgb(Unmasked(qRed(face), 40), Unmasked(qGreen(face), 80), Unmasked(qBlue(face), 120));
    EXPECT_EQ(Painted().pixel(12, 22), panel);
    test::Type(*w->KivValueList1, "pos_x", "30");
    EXPECT_EQ(Painted().pixel(12, 22), face);
    EXPECT_EQ(Painted().pixel(32, 22), panel);
    w->UndoClick();
    EXPECT_EQ(Painted().pixel(12, 22), panel);
}

TEST_F(PreviewWindowTest, MovingTheSplitterDrawsWhatTheAreaNewlyShows)
{
    ASSERT_NO_FATAL_FAILURE(OpenTestPanel());
    w->CheckBox1->setChecked(true);
    QSplitterHandle *handle = w->Splitter1->handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    const auto moveTo = [&](int s) {
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(s - handle->x(), 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(s - handle->x(), 0));
    };
    moveTo(580); // the area is narrower than the panel now
    ASSERT_LT(w->PaintBox1->width(), 100);
    moveTo(200);
    ASSERT_GT(w->PaintBox1->width(), 110);
    const QRgb face = w->palette().color(QPalette::Button).rgb();
    EXPECT_EQ(Painted().pixel(105, 75), qRgb(Unmasked(qRed(face), 40), Unmasked(qGreen(face), 80),
                                            Unmasked(qBlue(face), 120)));
}

TEST_F(PreviewWindowTest, TheElementSelectorShowsItsNamesWholeWhereverTheSplitIs)
{
    ASSERT_TRUE(dir_.isValid());
    SavePicture(dir_, "panel.bmp", 100, 60, qRgb(40, 80, 120));
    SavePicture(dir_, "btn.bmp", 40, 20, qRgb(200, 30, 30));
    QFile script(dir_.filePath("main.wdl"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("BMAP panel_map = <panel.bmp>;\r\n"
                 "BMAP btn_map = <btn.bmp>;\r\n"
                 "PANEL named_panel\r\n"
                 "{\r\n"
                 "\tbmap = panel_map;\r\n"
                 "\tbutton = 120, 340, btn_map, btn_map, btn_map, NULL, NULL, NULL"
                 "/*,start_game_button,*/;\r\n"
                 "\thslider = 16, 200, 128, btn_map, 0, 100, v/*,music_volume,*/;\r\n"
                 "}\r\n");
    script.close();
    ASSERT_NO_FATAL_FAILURE(
        Open(dir_.filePath("main.wdl"), ObjectKind::Panel, QStringLiteral("named_panel")));
    QComboBox *selector = w->ComboBoxEx1;
    ASSERT_EQ(selector->count(), 3);
    ASSERT_EQ(selector->itemText(1), "start_game_button (button at 120, 340)");

    // What Qt itself finds a box with these names and pictures needs.
    QComboBox needs;
    needs.setFont(selector->font());
    needs.setIconSize(selector->iconSize());
    for (int i = 0; i < selector->count(); ++i)
        needs.addItem(selector->itemIcon(i), selector->itemText(i));
    const int needed = needs.sizeHint().width();

    QSplitterHandle *handle = w->Splitter1->handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    for (const int split : {handle->x(), 580, 150}) {
        SCOPED_TRACE(split);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(split - handle->x(), 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(split - handle->x(), 0));
        ASSERT_EQ(handle->x(), split);
        EXPECT_GE(selector->width(), needed);
        // The top bar's controls stay side by side, each as wide as its text
        // needs; the selector and the delete button share an edge pixel.
        const QList<QWidget *> controls = w->Panel2->findChildren<QWidget *>(
            QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *a : controls) {
            if (!a->isVisible())
                continue;
            if (qobject_cast<QLabel *>(a) || qobject_cast<QCheckBox *>(a))
                EXPECT_GE(a->width(), a->sizeHint().width()) << a->objectName().toStdString();
            EXPECT_GE(a->x(), 0) << a->objectName().toStdString();
            for (QWidget *b : controls) {
                if (a == b || !b->isVisible())
                    continue;
                const QRect both = a->geometry() & b->geometry();
                EXPECT_TRUE(both.isEmpty() || both.width() <= 1)
                    << a->objectName().toStdString() << " over " << b->objectName().toStdString();
            }
        }
    }
    // At the far right the preview is a sliver, narrower than the panel.
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(580 - handle->x(), 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(580 - handle->x(), 0));
    EXPECT_LT(w->PaintBox1->width(), 100);
}

TEST_F(PreviewWindowTest, TextEditorIgnoresThePreviewMouse)
{
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo/main.wdl"),
                                 ObjectKind::Text, QStringLiteral("help_text")));
    const TKivValues before = w->KivValueList1->Values();
    Press(30, 195);
    MoveHeld(60, 200);
    QTest::keyClick(w->PaintBox1, Qt::Key_Right);
    EXPECT_EQ(w->KivValueList1->Values(), before);
    EXPECT_FALSE(w->Controller().Document.History().canUndo());
}

} // namespace
} // namespace velkora
