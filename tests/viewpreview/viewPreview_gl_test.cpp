// The View preview on a real display: Mesa's software renderer under Xvfb.
// Pixels are read back from the window system, as the user would see them.
#include "controls/kivValueList.h"
#include "model/propertyTables.h"
#include "windows/editorWindow.h"
#include "windows/previewViewport.h"
#include "windows/viewPreviewSurface.h"
#include "platform/dialogs.h"
#include "platform/pluginState.h"
#include "preview/recordingGLLayer.h"

#include "editorWindowDriver.h"
#include "xwindows.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

namespace velkora
{
namespace
{

// Filled by Measure: the channels are averages from 0 to 255, `colours` counts the distinct
// colours, and an empty area leaves everything at 0.
struct Brightness {
    double red = 0, green = 0, blue = 0;
    int nonBlack = 0, pixels = 0;
    std::size_t colours = 0;
};

// The suite also runs on a screen scaled by two (QT_SCALE_FACTOR=2); the
// ratio the screen should give is checked, so that run cannot pass at 1.
double ExpectedRatio()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
               ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
               : 1.0;
}

// An area given in logical pixels, in the device pixels of `image`: on a
// screen of ratio 2 the preview covers twice as many in each direction.
QRect DeviceArea(const QImage &image, const QRect &area)
{
    const qreal r = image.devicePixelRatio();
    // At ratio 2 the area (20, 30, 200, 150) becomes (40, 60, 400, 300).
    return QRectF(QPointF(area.topLeft()) * r, QSizeF(area.size()) * r).toRect();
}

// The area is in logical pixels and must lie inside the image once scaled, because each of its
// pixels is read without a bounds check here.
Brightness Measure(const QImage &image, const QRect &logicalArea)
{
    const QRect area = DeviceArea(image, logicalArea);
    Brightness b;
    std::set<QRgb> colours;
    // QRect's bottom and right are the last row and column inside the area, hence the inclusive
    // comparison.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // Drops the alpha byte, which is 0xFF in an RGB32 image, so that black compares equal
            // to 0.
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            b.red += qRed(p);
            b.green += qGreen(p);
            b.blue += qBlue(p);
            b.nonBlack += p != 0;
            ++b.pixels;
            colours.insert(p);
        }
    // An empty area has no pixels to divide by.
    if (b.pixels) {
        b.red /= b.pixels;
        b.green /= b.pixels;
        b.blue /= b.pixels;
    }
    b.colours = colours.size();
    return b;
}

// Pixels outside `area` that are not black.
int LitOutside(const QImage &image, const QRect &logicalArea)
{
    // The area is scaled like in Measure, so a test can pass the same logical rectangle to both.
    const QRect area = DeviceArea(image, logicalArea);
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!area.contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0)
                ++lit;
    return lit;
}

// Opens a real editor window for a view and offers the steps the tests are made of: set values,
// switch the preview on, draw a tick and grab it, switch off. The values may be set before or
// after switching on, since a tick reads them anew.
class ViewPreviewOnDisplay : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Settings left by an earlier run are removed before the window is made, so that they
        // cannot change what it shows.
        std::remove(Settings().Path().c_str());
        SetLanguageFilePath("");
        // Counted before the window is made, for the test that closes it and expects this number
        // again.
        windowsBefore_ = QGuiApplication::allWindows().size();
        // Allocated on the heap and watched by a QPointer, because the window destroys itself when
        // it is closed.
        w_ = new TfrmEditor();
        w_->Kind = ObjectKind::View;
        w_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_));
    }
    void TearDown() override
    {
        // If a test has closed the window, the pointer is null by now and the delete does nothing.
        delete w_.data();
        EXPECT_EQ(dialogs_.Count("error"), expectedErrors_);
    }

    // The entry and the record it shows, as leaving the entry leaves them.
    void Set(const std::string &name, const std::string &value)
    {
        EditorState &state = w_->Controller().Document.State;
        // A negative index means the list has no such entry; the assertion stops before it is
        // used.
        const int index = state.Values.IndexOf(name);
        ASSERT_GE(index, 0) << name;
        state.Values.Entry(index).ValueText = value;
        // The value is kept twice, as the entry's text and in the model's record. Both are written
        // here, so that the window does not hold two different values.
        const std::optional<FoundProperty> found = FindProperty(ObjectKind::View, name);
        ASSERT_TRUE(found) << name;
        SetRecordText(state.Model, found->member, value);
    }

    // The controls are looked up by name at each call, so these accessors need the window to be
    // alive.
    QCheckBox &PreviewBox() const { return test::Control<QCheckBox>(*w_, "CheckBox1"); }
    QCheckBox &FogBox() const { return test::Control<QCheckBox>(*w_, "CheckBox2"); }
    QTimer &Timer() const { return test::Control<QTimer>(*w_, "Timer1"); }
    QWidget &PreviewPanel() const { return test::Control<QWidget>(*w_, "Panel4"); }

    // Checks "Preview:" and waits until the surface is shown. The timer is
    // stopped again, so that only the test's own ticks draw.
    void SwitchOn()
    {
        // The box's own handler creates the surface and the context, as it would for a user. The
        // checks below go from the preview object to its context and its window, each needing the
        // one before.
        PreviewBox().setChecked(true);
        ASSERT_TRUE(w_->ViewPreview);
        ASSERT_TRUE(w_->ViewPreview->HasContext());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_->ViewPreview->PreviewDC));
        Timer().stop();
    }
    void SwitchOff() { PreviewBox().setChecked(false); }

    // One tick, then the surface's pixels as the display holds them.
    QImage TickAndGrab()
    {
        // Calls the timer's handler directly, which draws one frame before it returns.
        w_->Timer1Timer();
        QWindow *surface = w_->ViewPreview->PreviewDC;
        // Grabs the native window by its id instead of reading the framebuffer, so a frame that
        // was drawn but not swapped would not show. One fixed pixel format lets the pixel loops
        // treat every image alike.
        return surface->screen()
            ->grabWindow(surface->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    ScriptedDialogs dialogs_;
    QPointer<TfrmEditor> w_;
    qsizetype windowsBefore_ = 0;
    int expectedErrors_ = 0;
};

TEST_F(ViewPreviewOnDisplay, ANewViewOfNoSizeCoversTheScreenAsTheMainViewDoes)
{
    SwitchOn();
    const QImage shown = TickAndGrab();
    // On a scaled screen the surface holds the panel's size in device pixels.
    const double ratio = ExpectedRatio();
    ASSERT_EQ(shown.devicePixelRatio(), ratio);
    ASSERT_EQ(shown.size(), PreviewPanel().size() * ratio);
    // Compares only the part of the screen area that the panel has room for.
    const QRect screen = QRect(QPoint(), ViewScreenSize) & QRect(QPoint(), PreviewPanel().size());
    const auto seen = Measure(shown, screen);
    ASSERT_GT(seen.pixels, 0);
    // A quarter of the pixels may be black, as dark spots of the texture do not mean that the
    // scene is missing.
    EXPECT_GT(seen.nonBlack, seen.pixels * 3 / 4) << "the scene fills the screen's 640 x 480";
}

#ifdef GST_BUILDER_PATH
// The same frame in the editor and from the command line: the view's
// rectangle of tick 1 on the screen's area, with and without fog.
TEST_F(ViewPreviewOnDisplay, RenderFromTheCommandLineEqualsTheEditorsFrame)
{
    // The two images are compared pixel by pixel, which needs them to have the same size.
    if (ExpectedRatio() != 1.0)
        GTEST_SKIP() << "--render draws at pixel ratio 1";
    QTemporaryDir dir;
    const QString script = dir.filePath("view.wdl");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("VIEW same\n{\n  pos_x = 20;\n  pos_y = 30;\n  size_x = 200;\n  size_y = 150;\n"
               "  arc = 70;\n  fog = 300;\n  flags = visible;\n}\n");
    file.close();
    // The same values as in the script above; the script's visible flag is an entry of its own
    // here.
    const std::pair<const char *, std::string> values[] = {
        {"pos_x", "20"}, {"pos_y", "30"}, {"size_x", "200"},   {"size_y", "150"},
        {"arc", "70"},   {"fog", "300"},  {"visible", "true"},
    };
    for (const auto &[name, value] : values)
        Set(name, value);
    // The screen's area, as --render draws it.
    for (int attempt = 0; attempt < 24 && PreviewPanel().contentsRect().size() != QSize(640, 480);
         ++attempt) {
        // Changes the window by what the panel still lacks. The layout need not pass on the whole
        // difference at once, so this is repeated until the panel fits, at most 24 times.
        w_->resize(w_->size() + (QSize(640, 480) - PreviewPanel().contentsRect().size()));
        // Lets the pending layout requests take effect before the panel is measured again.
        QCoreApplication::sendPostedEvents();
    }
    ASSERT_EQ(PreviewPanel().contentsRect().size(), QSize(640, 480));
    for (const bool fog : {false, true}) {
        SCOPED_TRACE(fog ? "fog" : "no fog");
        FogBox().setChecked(fog);
        // Switching on in each pass starts the count anew, so the grabbed frame is tick 1, the one
        // asked of the command line below.
        SwitchOn();
        const QImage shown = TickAndGrab();
        SwitchOff();

        const QString png = dir.filePath("view.png");
        QProcess builder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Gives the child process an empty settings directory, so that the user's own settings
        // cannot change the picture.
        env.insert("XDG_CONFIG_HOME", dir.path());
        builder.setProcessEnvironment(env);
        QStringList args{"--render", "view:same", "--tick", "1", "--out", png};
        if (fog)
            args << "--fog";
        builder.start(QStringLiteral(GST_BUILDER_PATH), args << script);
        // Waits up to two minutes; the exit code means something only once the process has ended.
        ASSERT_TRUE(builder.waitForFinished(120000));
        ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
        const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);

        // Mesa rounds a few texels of the window's framebuffer and of the
        // offscreen one differently, by one step of one channel at most.
        const QRect view(20, 30, 200, 150);
        int differing = 0, largest = 0;
        for (int y = view.top(); y <= view.bottom(); ++y)
            for (int x = view.left(); x <= view.right(); ++x) {
                const QRgb a = shown.pixel(x, y), b = rendered.pixel(x, y);
                // The largest difference among the three channels, so one pixel counts once
                // however many channels differ.
                const int step =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
                differing += step != 0;
                largest = std::max(largest, step);
            }
        EXPECT_LE(largest, 1);
        // The rectangle has 30000 pixels, so fewer than 30 may differ.
        EXPECT_LT(differing, view.width() * view.height() / 1000);
    }
}
#endif

TEST_F(ViewPreviewOnDisplay, TheSceneFillsTheViewsRectangleOnly)
{
    Set("pos_x", "20");
    Set("pos_y", "30");
    Set("size_x", "200");
    Set("size_y", "150");
    SwitchOn();
    const QImage shown = TickAndGrab();
    const QRect view(20, 30, 200, 150);
    // Leaves out a border of one pixel, where rounding at the rectangle's edge could let the black
    // background in. The check for lit pixels outside uses the whole rectangle.
    const Brightness inside = Measure(shown, view.adjusted(1, 1, -1, -1));
    EXPECT_EQ(inside.nonBlack, inside.pixels) << "the camera is inside the box: walls everywhere";
    EXPECT_GT(inside.colours, 30u) << "textured, not a flat colour";
    // Grey walls at half brightness, no fog.
    EXPECT_NEAR(inside.red, inside.green, 10);
    // Nearly equal channels mean grey; a tint, such as fog gives, would pull them apart.
    EXPECT_NEAR(inside.blue, inside.green, 10);
    EXPECT_EQ(LitOutside(shown, view), 0);
}

TEST_F(ViewPreviewOnDisplay, AmbientMakesTheWallsBrighter)
{
    Set("size_x", "200");
    Set("size_y", "150");
    const QRect view(0, 0, 200, 150);
    double green[2] = {};
    const char *ambient[2] = {"-50", "100"};
    for (int i = 0; i < 2; ++i) {
        Set("ambient", ambient[i]);
        // Each run from tick 1, so the camera stands in the same place.
        SwitchOn();
        green[i] = Measure(TickAndGrab(), view).green;
        SwitchOff();
    }
    // The expected ratio is 4; asking for 2.5 leaves room for texture and rounding.
    EXPECT_GT(green[1], green[0] * 2.5) << "brightness 1 against 0.25";
}

TEST_F(ViewPreviewOnDisplay, FogTintsTheWallsRed)
{
    Set("size_x", "200");
    Set("size_y", "150");
    // The fog is complete at a distance of 10, so the walls show almost nothing but its colour
    // once it is switched on.
    Set("fog_start", "0");
    Set("fog_end", "10");
    SwitchOn();
    const QRect view(0, 0, 200, 150);
    // Measured with the fog values already set, which shows that the box decides and not the
    // values.
    const Brightness clear = Measure(TickAndGrab(), view);
    EXPECT_NEAR(clear.red, clear.green, 10) << "fog is off while the box is unchecked";

    FogBox().setChecked(true);
    const QImage shown = TickAndGrab();
    const Brightness fogged = Measure(shown, view);
    EXPECT_GT(fogged.red, 200);
    EXPECT_LT(fogged.green, 20);
    EXPECT_LT(fogged.blue, 20);
    EXPECT_EQ(LitOutside(shown, view), 0) << "fog tints the scene, not the cleared area";

    // The fog must also go away while the same context stays in use, without switching the preview
    // off.
    FogBox().setChecked(false);
    const Brightness again = Measure(TickAndGrab(), view);
    EXPECT_NEAR(again.red, again.green, 10);
}

TEST_F(ViewPreviewOnDisplay, TheContextHoldsTheScenesState)
{
    SwitchOn();
    // The gl calls below ask whatever context is current, so the preview's own has to be made
    // current first.
    ASSERT_TRUE(w_->ViewPreview->RenderContext->makeCurrent(w_->ViewPreview->PreviewDC));
    const QSurfaceFormat format = w_->ViewPreview->RenderContext->format();
    EXPECT_EQ(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_GE(format.depthBufferSize(), 16);
    EXPECT_GE(format.redBufferSize(), 8);

    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsList(w_->ViewPreview->Scene.SceneList));
    EXPECT_TRUE(glIsTexture(w_->ViewPreview->Scene.SceneTexture));
    GLint value = 0;
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    // `value` is used again for each query, and each check has to follow its own query directly.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(GLuint(value), w_->ViewPreview->Scene.SceneTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 128);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    GLfloat fogColour[4] = {};
    glGetFloatv(GL_FOG_COLOR, fogColour);
    // Pure red, which is why the fogged walls in the test above lose their green and blue.
    EXPECT_EQ(std::vector<GLfloat>(fogColour, fogColour + 4), (std::vector<GLfloat>{1, 0, 0, 0}));
    // Starts at 1, which is also OpenGL's default, so a query that wrote nothing would fail the
    // check for 0.
    GLdouble depth = 1;
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(depth, 0);
    // Reading the error also clears it, so the same check after the tick concerns that frame.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // OpenGL refuses a viewport of negative width with an error, so a size taken over unchecked
    // would show up in the next check.
    Set("size_x", "-20");
    w_->Timer1Timer();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "a frame asks nothing OpenGL refuses";

    FogBox().setChecked(true);
    // Made current once more, since the tick and the click in between may have left another state.
    // No further tick is drawn: the click alone switches the fog on.
    w_->ViewPreview->RenderContext->makeCurrent(w_->ViewPreview->PreviewDC);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
}

TEST_F(ViewPreviewOnDisplay, SwitchingOnAndOffLeavesNothingBehind)
{
    // Qt's requests reach the display when its event loop runs.
    auto xWindows = [&] {
        QCoreApplication::processEvents();
        return test::CountDescendantWindows(w_->winId());
    };
    // Both counts are taken while the preview is off and are what every round must return to.
    const qsizetype windows = QGuiApplication::allWindows().size();
    const int xWindowsBefore = xWindows();
    ASSERT_GE(xWindowsBefore, 0);
    // Fifty rounds, each compared with the counts from before the first, so something left behind
    // shows in the round that left it.
    for (int i = 0; i < 50; ++i) {
        PreviewBox().setChecked(true);
        ASSERT_TRUE(w_->ViewPreview->HasContext()) << i;
        EXPECT_TRUE(Timer().isActive());
        EXPECT_TRUE(FogBox().isEnabled());
        EXPECT_EQ(w_->ViewPreview->findChildren<QOpenGLContext *>().size(), 1);
        EXPECT_TRUE(QGuiApplication::allWindows().contains(w_->ViewPreview->PreviewDC));
        EXPECT_EQ(xWindows(), xWindowsBefore + 1) << "one native surface over the panel";
        // Draws a frame, so that what is released afterwards has really been used.
        w_->Timer1Timer();
        PreviewBox().setChecked(false);
        EXPECT_FALSE(Timer().isActive());
        EXPECT_FALSE(FogBox().isEnabled());
        // The preview object itself stays for the next round; its surface and context are gone.
        EXPECT_EQ(w_->ViewPreview->PreviewDC, nullptr);
        EXPECT_FALSE(w_->ViewPreview->HasContext());
        EXPECT_EQ(w_->ViewPreview->findChildren<QOpenGLContext *>().size(), 0);
        EXPECT_EQ(QGuiApplication::allWindows().size(), windows) << i;
        EXPECT_EQ(xWindows(), xWindowsBefore) << i;
    }
}

TEST_F(ViewPreviewOnDisplay, TheTimerDrawsEveryTenthOfASecond)
{
    // Checks the box directly instead of calling SwitchOn, which would stop the timer this test is
    // about.
    PreviewBox().setChecked(true);
    EXPECT_EQ(Timer().interval(), 100);
    // No event loop has run since the timer was started, so it cannot have fired yet.
    EXPECT_EQ(w_->ViewPreview->TickCount(), 0);
    // Runs the event loop while it waits. Three ticks are due after 300 milliseconds; the five
    // seconds are for a slow display.
    QTRY_VERIFY_WITH_TIMEOUT(w_->ViewPreview->TickCount() >= 3, 5000);
}

TEST_F(ViewPreviewOnDisplay, ClosingTheWindowReleasesThePreview)
{
    SwitchOn();
    // Watches the surface's window, as the preview that leads to it goes away with the editor.
    const QPointer<QWindow> surface = w_->ViewPreview->PreviewDC;
    w_->close();
    // Deferred deletions normally wait for the event loop; this call carries out those of all
    // objects at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w_.isNull()) << "the window destroys itself after closing";
    EXPECT_TRUE(surface.isNull());
    // Compared with the count from before the editor was made, so its own window must be gone as
    // well as the surface.
    EXPECT_EQ(QGuiApplication::allWindows().size(), windowsBefore_);
}

// The same window, drawing through the recording layer: what each switch
// and tick asks of OpenGL.
class ViewPreviewRecorded : public ViewPreviewOnDisplay
{
  protected:
    void SetUp() override
    {
        ViewPreviewOnDisplay::SetUp();
        // The first switch makes the surface object; the recorder goes in before drawing starts.
        PreviewBox().setChecked(true);
        // Switching off drops this first context but keeps the surface object, so the factory set
        // on it next is used from the following switch on.
        PreviewBox().setChecked(false);
        // Called at each switch on, so each one gets a fresh recorder with an empty list, and
        // `recorder_` is null until the first. The captured fixture outlives the window, which
        // TearDown deletes.
        w_->ViewPreview->MakeLayer = [this](std::function<void()> swap) {
            recorder_ = std::make_shared<RecordingGLLayer>();
            swap_ = std::move(swap);
            return recorder_;
        };
    }
    // Shared with the preview, so a test can still read the calls after the layer has been given
    // up.
    std::shared_ptr<RecordingGLLayer> recorder_;
    std::function<void()> swap_;
};

TEST_F(ViewPreviewRecorded, SwitchingOnBuildsTheSceneThenClearsDepthToZero)
{
    PreviewBox().setChecked(true);
    ASSERT_TRUE(recorder_);
    const std::vector<std::string> names = recorder_->Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "GenLists");
    // The depth buffer is cleared to 0 instead of OpenGL's usual 1, and this has to be the last
    // call of the set-up.
    EXPECT_EQ(recorder_->Calls.back(), (GLCall{"ClearDepth", {0}}));
    EXPECT_EQ(recorder_->Calls[2], (GLCall{"Disable", {GL_FOG}}));
    EXPECT_TRUE(Timer().isActive());
}

TEST_F(ViewPreviewRecorded, FogClickedWhileOffChangesNothing)
{
    FogBox().setEnabled(true); // as if a click reached it anyway
    FogBox().setChecked(true);
    EXPECT_FALSE(recorder_) << "no context, no layer, no call";

    PreviewBox().setChecked(true);
    ASSERT_TRUE(recorder_);
    EXPECT_EQ(recorder_->Calls[2], (GLCall{"Enable", {GL_FOG}})) << "the new scene follows the box";

    // Forgets the calls that built the scene, so the comparison below covers the click alone and
    // would fail on any additional call.
    recorder_->Calls.clear();
    FogBox().setChecked(false);
    EXPECT_EQ(recorder_->Calls, (std::vector<GLCall>{{"Disable", {GL_FOG}}}));

    // Keeps hold of this layer: a new one would replace `recorder_`, and the last check would
    // notice.
    const std::shared_ptr<RecordingGLLayer> before = recorder_;
    PreviewBox().setChecked(false);
    // Switching off may make calls of its own, which do not count here.
    before->Calls.clear();
    FogBox().setEnabled(true);
    FogBox().setChecked(true);
    EXPECT_TRUE(before->Calls.empty());
    EXPECT_EQ(recorder_, before) << "no new layer while off";
}

TEST_F(ViewPreviewRecorded, AnInvisibleViewIsDrawnAsOnceShownUnlessTheFlagIsFollowed)
{
    Set("visible", "false");
    PreviewBox().setChecked(true);
    Timer().stop();
    w_->Timer1Timer();
    // One CallList is one drawing of the scene, which by default happens in spite of the flag.
    EXPECT_EQ(recorder_->Named("CallList").size(), 1u);
    PreviewOptions asStarted;
    asStarted.asStarted = true;
    // Takes effect at the next tick, without switching the preview off and on.
    w_->SetPreviewChoice(asStarted);
    recorder_->Calls.clear();
    w_->Timer1Timer();
    EXPECT_TRUE(recorder_->Named("CallList").empty());
}

TEST_F(ViewPreviewRecorded, AnInvisibleViewFreezesAndResumesFromTheCurrentTick)
{
    PreviewOptions asStarted;
    asStarted.asStarted = true;
    w_->SetPreviewChoice(asStarted);
    Set("size_x", "100");
    Set("size_y", "100");
    PreviewBox().setChecked(true);
    Timer().stop();
    w_->Timer1Timer();
    w_->Timer1Timer();
    EXPECT_EQ(recorder_->Named("SwapBuffers").size(), 2u);

    Set("visible", "false");
    recorder_->Calls.clear();
    for (int i = 0; i < 3; ++i)
        w_->Timer1Timer();
    // Without a swap the display keeps showing the last visible frame.
    EXPECT_TRUE(recorder_->Named("SwapBuffers").empty());
    EXPECT_TRUE(recorder_->Named("CallList").empty());
    EXPECT_EQ(recorder_->Named("Clear").size(), 3u) << "the hidden back buffer is still cleared";

    Set("visible", "true");
    w_->Timer1Timer();
    EXPECT_EQ(recorder_->Named("SwapBuffers").size(), 1u);
    // The camera turns 4 degrees a tick. Two ticks were drawn, three passed unseen and this is the
    // sixth, so the angle is 24; had the count stood still while hidden, it would be 12.
    EXPECT_EQ(recorder_->Last("Rotatef"), (GLCall{"Rotatef", {4 * 6, 0, 1, 0}}));
}

TEST_F(ViewPreviewRecorded, SwitchingOnAgainStartsFromTickZero)
{
    PreviewBox().setChecked(true);
    Timer().stop();
    for (int i = 0; i < 5; ++i)
        w_->Timer1Timer();
    EXPECT_EQ(w_->ViewPreview->TickCount(), 5);
    PreviewBox().setChecked(false);
    PreviewBox().setChecked(true);
    Timer().stop();
    EXPECT_EQ(recorder_->Names().front(), "GenLists") << "a new layer with a new scene";
    w_->Timer1Timer();
    // The first tick again, 4 degrees; a count carried on from before would give 24.
    EXPECT_EQ(recorder_->Last("Rotatef"), (GLCall{"Rotatef", {4, 0, 1, 0}}));
}

TEST_F(ViewPreviewRecorded, TicksReadTheValueListEachTime)
{
    PreviewBox().setChecked(true);
    Timer().stop();
    Set("pos_x", "10");
    Set("pos_y", "20");
    Set("size_x", "100");
    Set("size_y", "50");
    w_->Timer1Timer();
    // In the surface's device pixels.
    const double r = ExpectedRatio();
    const int h = PreviewPanel().height();
    // OpenGL counts from the bottom, so the lower edge is the height less position and size: h -
    // 20 - 50 = h - 70. At ratio 2 all four numbers double.
    EXPECT_EQ(recorder_->Last("Viewport"),
              (GLCall{"Viewport", {10 * r, (h - 70) * r, 100 * r, 50 * r}}));
    Set("arc", "90");
    w_->Timer1Timer();
    // The entry's angle is passed on as it is. The second argument stays 1 although the view is
    // 100 by 50.
    EXPECT_EQ(recorder_->Last("Perspective"), (GLCall{"Perspective", {90, 1, 15, 50000}}));
}

TEST_F(ViewPreviewRecorded, EditsAndTheirUndoShowAtTheNextTick)
{
    PreviewBox().setChecked(true);
    Timer().stop();
    // Types into the list instead of using Set, so that the edits reach the undo history.
    test::Type(test::Control<TKivValueList>(*w_, "KivValueList1"), "size_x", "100");
    test::Type(test::Control<TKivValueList>(*w_, "KivValueList1"), "size_y", "40");
    w_->Timer1Timer();
    const double r = ExpectedRatio();
    const int h = PreviewPanel().height();
    EXPECT_EQ(recorder_->Last("Viewport"), (GLCall{"Viewport", {0, (h - 40) * r, 100 * r, 40 * r}}));
    // Takes back only the last edit: size_x stays 100 in the viewport below.
    test::Control<QAction>(*w_, "UndoAction").trigger();
    w_->Timer1Timer();
    EXPECT_EQ(recorder_->Last("Viewport"),
              (GLCall{"Viewport", {0, (h - 480) * r, 100 * r, 480 * r}}))
        << "size_y 0 again: the screen's height";
}

TEST_F(ViewPreviewRecorded, TheSurfaceFollowsThePanel)
{
    PreviewBox().setChecked(true);
    Timer().stop();
    w_->resize(w_->width() + 120, w_->height() + 80);
    // The resize has to reach the panel and the surface before their sizes are read.
    QCoreApplication::processEvents();
    const QSize panel = PreviewPanel().size();
    const QWidget &container = test::Control<QWidget>(PreviewPanel(), "PreviewSurface");
    EXPECT_EQ(container.geometry(), PreviewPanel().rect());
    w_->Timer1Timer();
    const double r = ExpectedRatio();
    // The first viewport covers the whole surface; the view's own rectangle is the last one, which
    // the other tests read.
    EXPECT_EQ(recorder_->Named("Viewport").front(),
              (GLCall{"Viewport", {0, 0, panel.width() * r, panel.height() * r}}));
}

TEST_F(ViewPreviewRecorded, TheZoomScalesTheViewFromTheTopLeft)
{
    PreviewBox().setChecked(true);
    Timer().stop();
    Set("pos_x", "10");
    Set("pos_y", "20");
    Set("size_x", "100");
    Set("size_y", "50");
    w_->Viewport->ZoomAbout(200, QPoint(0, 0));
    w_->Timer1Timer();
    const double r = ExpectedRatio();
    const int h = PreviewPanel().height();
    // Doubling gives position (20, 40) and size 200 by 100, so the lower edge is at h - 40 - 100 =
    // h - 140.
    EXPECT_EQ(recorder_->Last("Viewport"),
              (GLCall{"Viewport", {20 * r, (h - 140) * r, 200 * r, 100 * r}}));
    // Ctrl+wheel over the surface, which the paint box does not see.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    // One notch down takes the zoom from 200 to 150. The event is sent to the surface's window,
    // because that is what lies under the pointer while the preview is on.
    QCoreApplication::sendEvent(w_->ViewPreview->PreviewDC, &wheel);
    EXPECT_EQ(w_->Viewport->Zoom(), 150);
    w_->Timer1Timer();
    // At 150 the position is (15, 30) and the size 150 by 75, hence h - 105. The pointer at (5, 5)
    // does not shift the view: it still scales from the top left.
    EXPECT_EQ(recorder_->Last("Viewport"),
              (GLCall{"Viewport", {15 * r, (h - 105) * r, 150 * r, 75 * r}}));
}

} // namespace
} // namespace velkora
