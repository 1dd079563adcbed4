/*
 * Checks the view preview's drawing by its OpenGL calls, which are recorded instead of executed,
 * so no context or screen is needed. Script values go from a map through LookupIn and
 * ReadViewParameters into DrawViewFrame, and Frame returns the recorder to be compared with
 * hand-worked calls. Scene set-up is tested apart, with a picture whose pixels encode their
 * position. The decimal separator outlives a test, so the one that changes it puts it back.
 */
#include "platform/numberFormat.h"
#include "preview/recordingGLLayer.h"
#include "preview/viewScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace velkora
{
namespace
{

using Values = std::map<std::string, std::string>;

// The lookup keeps a reference, so the map must outlive it; a temporary map lasts just long enough
// when the lookup is used up in the same expression. A missing name reads the same as an empty
// value.
ViewValueLookup LookupIn(const Values &values)
{
    return [&values](const std::string &name) {
        auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    };
}

// A picture whose every pixel tells where it is.
QImage PositionPicture()
{
    QImage picture(WallTextureSize, WallTextureSize, QImage::Format_RGB888);
    // Red is x, green is y, and blue mixes both, cut to one byte: x = 127, y = 127 gives 1016,
    // kept as 248.
    for (int y = 0; y < WallTextureSize; ++y)
        for (int x = 0; x < WallTextureSize; ++x)
            picture.setPixel(x, y, qRgb(x, y, (x * 7 + y) & 0xFF));
    return picture;
}

// The calls of one frame drawn with `values` at `tick`.
RecordingGLLayer Frame(const Values &values, int tick = 1, QSize panel = {400, 300},
                       double ratio = 1.0)
{
    RecordingGLLayer gl;
    const ViewScene scene{7, 3};
    DrawViewFrame(gl, scene, ReadViewParameters(LookupIn(values)), tick, panel, ratio);
    return gl;
}

TEST(ViewSceneSetUp, StateTextureAndListInOrder)
{
    RecordingGLLayer gl;
    const ViewScene scene = SetUpViewScene(gl, false, PositionPicture());
    EXPECT_EQ(scene.SceneList, 1u);
    EXPECT_EQ(scene.SceneTexture, 1u);

    // The whole list is compared, so an added, lost or moved call fails. The fog colour is set
    // even with fog off, because switching fog on later makes no call but Enable.
    std::vector<GLCall> expected = {
        {"GenLists", {1}},
        {"Disable", {GL_CULL_FACE}},
        {"Disable", {GL_FOG}},
        {"Fogfv", {GL_FOG_COLOR, 255, 0, 0, 0}},
        {"Enable", {GL_TEXTURE_2D}},
        {"GenTexture", {}},
        {"BindTexture", {GL_TEXTURE_2D, 1}},
        {"TexImage2D", {GL_TEXTURE_2D, 0, GL_RGB8, 128, 128, 0, GL_RGB, GL_UNSIGNED_BYTE}},
        {"TexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR}},
        {"TexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}},
        {"ShadeModel", {GL_SMOOTH}},
        {"Hint", {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST}},
        {"Color3f", {1, 1, 1}},
        {"NewList", {1, GL_COMPILE}},
        {"Enable", {GL_TEXTURE_2D}},
        {"BindTexture", {GL_TEXTURE_2D, 1}},
    };
    // Bottom, top, right, left, far end, near end: (s, t) -> (x, y, z).
    const double faces[6][4][5] = {
        {{0, 3, -1, -1, 3}, {0, 0, -1, -1, -3}, {1, 0, 1, -1, -3}, {1, 3, 1, -1, 3}},
        {{0, 3, -1, 1, 3}, {0, 0, -1, 1, -3}, {1, 0, 1, 1, -3}, {1, 3, 1, 1, 3}},
        {{0, 3, 1, -1, 3}, {0, 0, 1, -1, -3}, {1, 0, 1, 1, -3}, {1, 3, 1, 1, 3}},
        {{0, 3, -1, -1, 3}, {0, 0, -1, -1, -3}, {1, 0, -1, 1, -3}, {1, 3, -1, 1, 3}},
        {{0, 0, 1, -1, -3}, {0, 1, -1, -1, -3}, {1, 1, -1, 1, -3}, {1, 0, 1, 1, -3}},
        {{0, 0, 1, -1, 3}, {0, 1, -1, -1, 3}, {1, 1, -1, 1, 3}, {1, 0, 1, 1, 3}},
    };
    // A vertex takes the texture coordinate current at that moment, so TexCoord2f must come first.
    // The box is 2 wide, 2 high and 6 long; along its length t runs from 0 to 3, so the picture
    // repeats every 2 units and is not stretched.
    for (const auto &face : faces) {
        expected.push_back({"Begin", {GL_QUADS}});
        for (const auto &c : face) {
            expected.push_back({"TexCoord2f", {c[0], c[1]}});
            expected.push_back({"Vertex3f", {c[2], c[3], c[4]}});
        }
        expected.push_back({"End", {}});
    }
    expected.push_back({"EndList", {}});
    EXPECT_EQ(gl.Calls, expected);
}

TEST(ViewSceneSetUp, FogFollowsTheBox)
{
    RecordingGLLayer gl;
    SetUpViewScene(gl, true, PositionPicture());
    // Index 2 follows GenLists and the Disable of face culling; the assertion stops the test
    // before it could read past the end.
    ASSERT_GE(gl.Calls.size(), 3u);
    EXPECT_EQ(gl.Calls[2], (GLCall{"Enable", {GL_FOG}}));
    EXPECT_TRUE(gl.Named("Disable").size() == 1) << "only face culling is switched off";

    gl.Calls.clear();
    SetSceneFog(gl, false);
    SetSceneFog(gl, true);
    EXPECT_EQ(gl.Calls, (std::vector<GLCall>{{"Disable", {GL_FOG}}, {"Enable", {GL_FOG}}}));
}

TEST(ViewSceneSetUp, TextureIsThePictureTransposed)
{
    RecordingGLLayer gl;
    SetUpViewScene(gl, false, PositionPicture());
    ASSERT_EQ(gl.TexturePixels.size(), 128u * 128u * 3u);
    for (int t : {0, 1, 77, 127})
        for (int s : {0, 5, 64, 127}) {
            // Three bytes a texel, rows without padding: s = 5, t = 1 starts at byte 399 and must
            // read 1, 5, 12. Where s and t differ, a picture that was not transposed would swap
            // red and green.
            const unsigned char *texel = &gl.TexturePixels[(std::size_t(t) * 128 + s) * 3];
            // Texel (s, t) is the pixel at x = t, y = s.
            EXPECT_EQ(texel[0], t) << s << "," << t;
            EXPECT_EQ(texel[1], s) << s << "," << t;
            EXPECT_EQ(texel[2], (t * 7 + s) & 0xFF) << s << "," << t;
        }
}

TEST(ViewSceneSetUp, RefusesAPictureOfAnotherSize)
{
    RecordingGLLayer gl;
    const QImage small(64, 64, QImage::Format_RGB888);
    // One picture is valid but 64 pixels a side, the other is null. The size has to be checked
    // before the upload, since the recorder must hold no TexImage2D afterwards.
    EXPECT_THROW(SetUpViewScene(gl, false, small), std::runtime_error);
    EXPECT_THROW(WallTexels(QImage()), std::runtime_error);
    EXPECT_TRUE(gl.Named("TexImage2D").empty()) << "no texture from a wrong picture";
}

TEST(WallPicture, GreyStoneBricksThatTile)
{
    const QImage wall = LoadWallPicture();
    ASSERT_EQ(wall.size(), QSize(128, 128));
    std::set<QRgb> colours;
    double sum = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const QRgb p = wall.pixel(x, y);
            colours.insert(p);
            // Green stands for brightness, which works because red and blue may stray from it by
            // at most 8.
            sum += qGreen(p);
            EXPECT_LE(std::abs(qRed(p) - qGreen(p)), 8) << x << "," << y;
            EXPECT_LE(std::abs(qBlue(p) - qGreen(p)), 8) << x << "," << y;
        }
    EXPECT_GT(colours.size(), 50u) << "a textured wall, not a flat colour";
    const double mean = sum / (128 * 128);
    EXPECT_GT(mean, 60);
    EXPECT_LT(mean, 200);
    // Dark mortar lines run across the whole picture where bricks meet.
    auto rowMean = [&](int y) {
        double s = 0;
        for (int x = 0; x < 128; ++x)
            s += qGreen(wall.pixel(x, y));
        return s / 128;
    };
    // Rows 0 and 64 lie in mortar, more than 30 darker than the average; row 8 lies within the
    // bricks and must be less than 10 darker.
    EXPECT_LT(rowMean(0), mean - 30);
    EXPECT_LT(rowMean(64), mean - 30);
    EXPECT_GT(rowMean(8), mean - 10);
}

TEST(ViewParametersRead, DefaultsForMissingOrNoNumbers)
{
    // An empty map and a map of unusable texts must give the same defaults. "1e999" is too large
    // for a double and falls back to 50000, "1.5" is not cut to 1 for a position, and
    // "99999999999", beyond 32 bits, gives 0 rather than a wrapped size.
    for (const Values &values : {Values{}, Values{{"arc", "x"},
                                                  {"aspect", ""},
                                                  {"clip_near", "near"},
                                                  {"clip_far", "1e999"},
                                                  {"visible", "maybe"},
                                                  {"fog_end", "-"},
                                                  {"pos_x", "1.5"},
                                                  {"size_x", "99999999999"},
                                                  {"transparent", "?"},
                                                  {"ambient", "a"}}}) {
        const ViewParameters p = ReadViewParameters(LookupIn(values));
        EXPECT_EQ(p.Arc, 60);
        EXPECT_EQ(p.Aspect, 1);
        EXPECT_EQ(p.ClipNear, 15);
        EXPECT_EQ(p.ClipFar, 50000);
        EXPECT_TRUE(p.Visible);
        EXPECT_EQ(p.FogEnd, 0);
        EXPECT_EQ(p.PosX, 0);
        EXPECT_EQ(p.SizeX, 0);
        EXPECT_FALSE(p.Transparent);
        EXPECT_EQ(p.Ambient, 0);
    }
}

// The locale's separator, and the script's full stop in every locale; a
// comma where the locale has a full stop is no number.
TEST(ViewParametersRead, RealsInTheUserLocaleAndAsTheScriptWritesThem)
{
    for (char separator : {'.', ','}) {
        SetDecimalSeparatorForTesting(separator);
        const std::string half = std::string("0") + separator + "5";
        // Dropping the 0 of "0,5" and putting 1 in front makes "1,5". The full stop in arc reads
        // as 1.5 under both separators, while "2,5" is a number only under the comma and otherwise
        // leaves clip_near at 15.
        const ViewParameters p = ReadViewParameters(LookupIn({{"aspect", "1" + half.substr(1)},
                                                              {"fog", half},
                                                              {"arc", "1.5"},
                                                              {"clip_near", "2,5"},
                                                              {"alpha", "50"}}));
        EXPECT_DOUBLE_EQ(p.Aspect, 1.5) << separator;
        EXPECT_DOUBLE_EQ(p.Fog, 0.5) << separator;
        EXPECT_DOUBLE_EQ(p.Arc, 1.5) << separator;
        EXPECT_DOUBLE_EQ(p.ClipNear, separator == ',' ? 2.5 : 15) << separator;
        EXPECT_EQ(p.Alpha, 50) << separator;
    }
    // The loop holds only non-fatal checks, so a wrong value still reaches this reset; without it
    // later tests would read numbers with the comma.
    SetDecimalSeparatorForTesting(0);
}

TEST(ViewFrame, CallsOfOneFrameInOrder)
{
    const RecordingGLLayer gl = Frame({{"pos_x", "10"},
                                       {"pos_y", "20"},
                                       {"size_x", "100"},
                                       {"size_y", "50"},
                                       {"arc", "90"},
                                       {"aspect", "2"},
                                       {"clip_near", "1"},
                                       {"clip_far", "1000"}},
                                      45);
    // OpenGL counts y from the bottom, so the view starts at 300 - 20 - 50 = 230. At tick 45 the
    // turn is 45 * 4 = 180 degrees. No texture is bound here because the compiled list binds it
    // itself.
    const std::vector<GLCall> expected = {
        {"MatrixMode", {GL_PROJECTION}},
        {"LoadIdentity", {}},
        {"Perspective", {90, 2, 1, 1000}},
        {"Viewport", {0, 0, 400, 300}},
        {"Clear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}},
        {"Fogf", {GL_FOG_MODE, GL_EXP}},
        {"Fogf", {GL_FOG_DENSITY, 0}},
        {"Viewport", {10, 230, 100, 50}},
        {"MatrixMode", {GL_MODELVIEW}},
        {"LoadIdentity", {}},
        {"Scalef", {30, 30, 30}},
        {"Rotatef", {180, 0, 1, 0}},
        {"Translatef", {0, 0, -0.75}},
        {"Color3f", {0.5, 0.5, 0.5}},
        {"CallList", {7}},
        {"Finish", {}},
        {"SwapBuffers", {}},
    };
    EXPECT_EQ(gl.Calls, expected);
}

TEST(ViewFrame, DefaultsOfANewView)
{
    const RecordingGLLayer gl = Frame({});
    EXPECT_EQ(gl.Last("Perspective"), (GLCall{"Perspective", {60, 1, 15, 50000}}));
    // Size 0 x 0: an empty viewport, so only the clear shows.
    EXPECT_EQ(gl.Last("Viewport"), (GLCall{"Viewport", {0, 300, 0, 0}}));
    EXPECT_EQ(gl.Last("SwapBuffers").name, "SwapBuffers");
}

TEST(ViewFrame, Fog)
{
    struct Case {
        Values values;
        double mode;
        std::vector<GLCall> fog;
    };
    // A fog end other than 0 chooses linear fog, and no density is sent then, even if fog is
    // given. Otherwise fog is exponential with fog / 10000 as density, so 50 gives 0.005. The
    // comparison is exact, hence the expected densities are rounded to float like the computed
    // ones.
    const Case cases[] = {
        {{{"fog_end", "0"}, {"fog", "50"}}, GL_EXP, {{"Fogf", {GL_FOG_DENSITY, double(0.005f)}}}},
        {{{"fog_end", "1000"}, {"fog_start", "150"}, {"fog", "50"}},
         GL_LINEAR,
         {{"Fogf", {GL_FOG_START, 2}}, {"Fogf", {GL_FOG_END, 100}}}},
        {{{"fog_end", "1000"}},
         GL_LINEAR,
         {{"Fogf", {GL_FOG_START, 0}}, {"Fogf", {GL_FOG_END, 100}}}},
        // A fog end too small for single precision counts as none.
        {{{"fog_end", "1e-50"}, {"fog", "100"}},
         GL_EXP,
         {{"Fogf", {GL_FOG_DENSITY, double(0.01f)}}}},
    };
    for (const Case &c : cases) {
        const std::vector<GLCall> fog = Frame(c.values).Named("Fogf");
        ASSERT_EQ(fog.size(), c.fog.size() + 1);
        EXPECT_EQ(fog[0], (GLCall{"Fogf", {GL_FOG_MODE, c.mode}}));
        EXPECT_EQ(std::vector<GLCall>(fog.begin() + 1, fog.end()), c.fog);
    }
}

TEST(ViewFrame, Viewport)
{
    struct Case {
        Values values;
        QSize panel;
        double ratio;
        GLCall whole, view;
    };
    // The view's y is panel height - pos_y - size_y, times the ratio: 300 - 280 - 480 = -460, and
    // at ratio 2 the 230 becomes 460. OpenGL rejects a negative width or height and keeps the old
    // viewport, so -5 has to become 0.
    const Case cases[] = {
        {{{"pos_x", "10"}, {"pos_y", "20"}, {"size_x", "100"}, {"size_y", "50"}},
         {400, 300},
         1,
         {"Viewport", {0, 0, 400, 300}},
         {"Viewport", {10, 230, 100, 50}}},
        {{{"pos_x", "-30"}, {"pos_y", "280"}, {"size_x", "640"}, {"size_y", "480"}},
         {400, 300},
         1,
         {"Viewport", {0, 0, 400, 300}},
         {"Viewport", {-30, -460, 640, 480}}},
        // A negative size draws nothing rather than over the whole panel.
        {{{"size_x", "-5"}, {"size_y", "10"}},
         {400, 300},
         1,
         {"Viewport", {0, 0, 400, 300}},
         {"Viewport", {0, 290, 0, 10}}},
        // On a screen of two device pixels to one, the surface has twice the pixels.
        {{{"pos_x", "10"}, {"pos_y", "20"}, {"size_x", "100"}, {"size_y", "50"}},
         {400, 300},
         2,
         {"Viewport", {0, 0, 800, 600}},
         {"Viewport", {20, 460, 200, 100}}},
    };
    for (const Case &c : cases) {
        const std::vector<GLCall> viewports =
            Frame(c.values, 1, c.panel, c.ratio).Named("Viewport");
        ASSERT_EQ(viewports.size(), 2u);
        EXPECT_EQ(viewports[0], c.whole);
        EXPECT_EQ(viewports[1], c.view);
    }
}

TEST(ViewFrame, Brightness)
{
    struct Case {
        Values values;
        double colour;
    };
    // The colours fit (ambient + 100) / 200, so ambient 0 gives 0.5. Alpha counts only for a
    // transparent view, as a percentage: 0.5 * 0.5 = 0.25. A transparent view without alpha has
    // alpha 0 and comes out black.
    const Case cases[] = {
        {{}, 0.5},
        {{{"ambient", "0"}, {"transparent", "true"}, {"alpha", "50"}}, 0.25},
        {{{"ambient", "0"}, {"transparent", "false"}, {"alpha", "50"}}, 0.5},
        {{{"ambient", "100"}}, 1},
        {{{"ambient", "-100"}}, 0},
        {{{"ambient", "100"}, {"transparent", "on"}}, 0},
    };
    for (const Case &c : cases) {
        const GLCall colour = Frame(c.values).Last("Color3f");
        ASSERT_EQ(colour.args.size(), 3u);
        for (double v : colour.args)
            EXPECT_DOUBLE_EQ(v, c.colour) << c.colour;
    }
}

TEST(ViewFrame, CameraTurnsAndSlides)
{
    struct Case {
        int tick;
        double angle, offset;
    };
    // The angle is 4 degrees a tick and is not wrapped, so tick 225 gives 900. The offsets fit
    // abs(90 - tick % 180) / 20 - 3, a swing between 1.5 and -3: tick 90 gives -3, tick 180 gives
    // 1.5, and 225 the same -0.75 as 45.
    const Case cases[] = {
        {1, 4, 89.0 / 20 - 3}, {45, 180, -0.75}, {90, 360, -3}, {180, 720, 1.5}, {225, 900, -0.75},
    };
    for (const Case &c : cases) {
        const RecordingGLLayer gl = Frame({}, c.tick);
        const GLCall rotate = gl.Last("Rotatef");
        const GLCall translate = gl.Last("Translatef");
        ASSERT_EQ(rotate.args.size(), 4u);
        ASSERT_EQ(translate.args.size(), 3u);
        EXPECT_EQ(rotate.args, (std::vector<double>{c.angle, 0, 1, 0})) << c.tick;
        EXPECT_FLOAT_EQ(float(translate.args[2]), float(c.offset)) << c.tick;
        EXPECT_EQ(translate.args[0], 0);
        EXPECT_EQ(translate.args[1], 0);
    }
}

TEST(ViewFrame, InvisibleViewKeepsTheLastFrame)
{
    RecordingGLLayer gl;
    const Values values{{"visible", "false"}, {"size_x", "100"}, {"size_y", "100"}};
    // DrawViewFrame is called directly because Frame drops its result. False comes with no
    // SwapBuffers: the clear reached only the back buffer, so the panel goes on showing the
    // earlier frame.
    EXPECT_FALSE(
        DrawViewFrame(gl, ViewScene{1, 1}, ReadViewParameters(LookupIn(values)), 3, {400, 300}));
    EXPECT_EQ(gl.Names(), (std::vector<std::string>{"MatrixMode", "LoadIdentity", "Perspective",
                                                    "Viewport", "Clear"}));
}

} // namespace
} // namespace velkora
