/*
 * Turns a view's property texts into numbers and draws a textured box with them through
 * fixed-function OpenGL. SetUpViewScene records the box and its texture binding in a display list;
 * DrawViewFrame then sets camera, fog, motion and colour anew for each tick and calls that list.
 * The setup must come first, in the same context or one sharing its objects. The list and texture
 * named in ViewScene are not deleted here.
 */
#include "preview/viewScene.h"

#include "model/elementFields.h"
#include "model/kivValues.h"
#include "platform/numberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

// The resource sits in a static library: nothing would pull its object file
// into the plug-in unless something names it.
static void InitWallResource()
{
    // Stands outside the namespace because the macro declares a function, which inside velkora
    // would be looked up there and not be found by the linker.
    Q_INIT_RESOURCE(wallTexture);
}

namespace velkora
{

namespace
{

// Texture coordinates first, then the position, in the order the rows of Faces are written.
struct Corner {
    GLfloat s, t, x, y, z;
};

// Bottom, top, right, left, far end, near end. The long faces repeat the
// picture three times along z.
constexpr Corner Faces[6][4] = {
    {{0, 3, -1, -1, 3}, {0, 0, -1, -1, -3}, {1, 0, 1, -1, -3}, {1, 3, 1, -1, 3}},
    {{0, 3, -1, 1, 3}, {0, 0, -1, 1, -3}, {1, 0, 1, 1, -3}, {1, 3, 1, 1, 3}},
    {{0, 3, 1, -1, 3}, {0, 0, 1, -1, -3}, {1, 0, 1, 1, -3}, {1, 3, 1, 1, 3}},
    {{0, 3, -1, -1, 3}, {0, 0, -1, -1, -3}, {1, 0, -1, 1, -3}, {1, 3, -1, 1, 3}},
    {{0, 0, 1, -1, -3}, {0, 1, -1, -1, -3}, {1, 1, -1, 1, -3}, {1, 0, 1, 1, -3}},
    {{0, 0, 1, -1, 3}, {0, 1, -1, -1, 3}, {1, 1, -1, 1, 3}, {1, 0, 1, 1, 3}},
};

// Rounds and limits before the cast, since converting a double beyond GLint's range is undefined:
// 1e12 becomes 2147483647.
GLint ToGLint(double v)
{
    constexpr double lo = std::numeric_limits<GLint>::min();
    constexpr double hi = std::numeric_limits<GLint>::max();
    return GLint(std::clamp(std::round(v), lo, hi));
}

} // namespace

ViewParameters ReadViewParameters(const ViewValueLookup &value)
{
    auto real = [&](const char *name, double fallback) {
        // The fallback serves for empty text and for text that is no real number alike.
        return ParseRealEitherSeparator(value(name)).value_or(fallback);
    };
    auto integer = [&](const char *name) { return IntOrDefault(value(name), 0); };

    ViewParameters p;
    p.ClipFar = real("clip_far", 50000);
    p.ClipNear = real("clip_near", 15);
    p.Aspect = real("aspect", 1);
    p.Arc = real("arc", 60);
    p.Visible = ParseBool(value("visible"), true);
    p.FogEnd = float(real("fog_end", 0));
    p.FogStart = real("fog_start", 0);
    p.Fog = real("fog", 0);
    p.PosX = integer("pos_x");
    p.PosY = integer("pos_y");
    p.SizeX = integer("size_x");
    p.SizeY = integer("size_y");
    p.Transparent = ParseBool(value("transparent"), false);
    p.Ambient = real("ambient", 0);
    p.Alpha = real("alpha", 0);
    return p;
}

ViewParameters ShownViewParameters(const ViewValueLookup &value, bool asStarted)
{
    ViewParameters p = ReadViewParameters(value);
    if (!asStarted)
        p.Visible = true;
    // Each axis is filled in by itself: 0 x 200 becomes 640 x 200. Negative sizes pass through,
    // and DrawViewFrame treats them as 0.
    if (p.SizeX == 0)
        p.SizeX = ViewScreenSize.width();
    if (p.SizeY == 0)
        p.SizeY = ViewScreenSize.height();
    return p;
}

QImage LoadWallPicture()
{
    InitWallResource();
    // An unreadable resource gives a null image, which WallTexels then refuses because of its
    // size.
    return QImage(QStringLiteral(":/velkora/texture.bmp"));
}

std::vector<unsigned char> WallTexels(const QImage &picture)
{
    if (picture.width() != WallTextureSize || picture.height() != WallTextureSize)
        throw std::runtime_error("The wall picture of the View preview cannot be read.");
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> texels(std::size_t(WallTextureSize) * WallTextureSize * 3);
    for (int t = 0; t < WallTextureSize; ++t) {
        for (int s = 0; s < WallTextureSize; ++s) {
            // The row comes from s and the column from t, which makes the transposition: texel s =
            // 5, t = 2 is the pixel at x = 2, y = 5. Texel rows are 384 bytes without padding,
            // which suits OpenGL's default unpack alignment of 4.
            const uchar *pixel = rgb.constScanLine(s) + t * 3;
            unsigned char *texel = &texels[(std::size_t(t) * WallTextureSize + s) * 3];
            std::copy(pixel, pixel + 3, texel);
        }
    }
    return texels;
}

void SetSceneFog(GLLayer &gl, bool fog)
{
    if (fog)
        gl.Enable(GL_FOG);
    else
        gl.Disable(GL_FOG);
}

ViewScene SetUpViewScene(GLLayer &gl, bool fog, const QImage &wallPicture)
{
    ViewScene scene;
    scene.SceneList = gl.GenLists(1);
    // The box is seen from inside and its faces are not wound alike, so culling would remove some
    // of them.
    gl.Disable(GL_CULL_FACE);
    SetSceneFog(gl, fog);
    // OpenGL clamps the colour to red.
    const GLfloat fogColour[4] = {255, 0, 0, 0};
    gl.Fogfv(GL_FOG_COLOR, fogColour);
    gl.Enable(GL_TEXTURE_2D);

    const std::vector<unsigned char> texels = WallTexels(wallPicture);
    scene.SceneTexture = gl.GenTexture();
    gl.BindTexture(GL_TEXTURE_2D, scene.SceneTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, WallTextureSize, WallTextureSize, 0, GL_RGB,
                  GL_UNSIGNED_BYTE, texels.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Must be set: only level 0 is uploaded, and the default minifying filter needs mipmaps,
    // without which the texture would be incomplete and not applied.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    gl.ShadeModel(GL_SMOOTH);
    gl.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl.Color3f(1, 1, 1);

    // GL_COMPILE records without drawing. Colour and fog stay out of the list so that they can
    // change without a rebuild.
    gl.NewList(scene.SceneList, GL_COMPILE);
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, scene.SceneTexture);
    for (const auto &face : Faces) {
        gl.Begin(GL_QUADS);
        for (const Corner &c : face) {
            gl.TexCoord2f(c.s, c.t);
            gl.Vertex3f(c.x, c.y, c.z);
        }
        gl.End();
    }
    gl.EndList();
    return scene;
}

bool DrawViewFrame(GLLayer &gl, const ViewScene &scene, const ViewParameters &view, int tick,
                   QSize panel, double pixelRatio, double zoom)
{
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Perspective(view.Arc, view.Aspect, view.ClipNear, view.ClipFar);

    gl.Viewport(0, 0, ToGLint(panel.width() * pixelRatio), ToGLint(panel.height() * pixelRatio));
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The back buffer is already cleared here, but without SwapBuffers a window goes on showing
    // its last frame.
    if (!view.Visible)
        return false;

    // A non-zero end selects linear fog: fog_start 750 and fog_end 1000 give 10 and 100. Otherwise
    // the density counts, 50 giving 0.005. Neither shows unless SetSceneFog has enabled fog.
    if (view.FogEnd != 0) {
        gl.Fogf(GL_FOG_MODE, GLfloat(GL_LINEAR));
        gl.Fogf(GL_FOG_START, GLfloat(view.FogStart / 75));
        gl.Fogf(GL_FOG_END, GLfloat(view.FogEnd / 10));
    } else {
        gl.Fogf(GL_FOG_MODE, GLfloat(GL_EXP));
        gl.Fogf(GL_FOG_DENSITY, GLfloat(view.Fog / 10000));
    }

    // The screen's y grows downwards from the top, OpenGL's upwards from the
    // bottom. A negative size would leave the whole-panel viewport in place,
    // so it counts as none.
    const double bottom = double(panel.height()) - view.PosY * zoom - view.SizeY * zoom;
    // In a 600 pixel high panel, pos_y 20 and size_y 480 at zoom 1 put the lower edge at 100, or
    // at 200 with a pixel ratio of 2.
    gl.Viewport(ToGLint(view.PosX * zoom * pixelRatio), ToGLint(bottom * pixelRatio),
                ToGLint(std::max(view.SizeX, 0) * zoom * pixelRatio),
                ToGLint(std::max(view.SizeY, 0) * zoom * pixelRatio));

    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    // The calls act on the vertices in reverse: the box is shifted along its own length, then
    // turned, then enlarged 30 times. Another order would change the path.
    gl.Scalef(30, 30, 30);
    // Four degrees a tick, a full turn in 90 ticks.
    gl.Rotatef(GLfloat(4.0 * tick), 0, 1, 0);
    // Swings back and forth over 180 ticks: 1.5 at tick 0, -3 at tick 90, 1.5 again at tick 180.
    gl.Translatef(0, 0, GLfloat(std::abs(90 - tick % 180) / 20.0 - 3));

    // Ambient 0 gives half brightness and 100 full. Transparency only darkens this colour, with no
    // blending: ambient 0 and alpha 50 give 0.25. The wall texture is multiplied by the result.
    double c = view.Ambient / 200 + 0.5;
    if (view.Transparent)
        c = c * view.Alpha / 100;
    gl.Color3f(GLfloat(c), GLfloat(c), GLfloat(c));

    gl.CallList(scene.SceneList);
    gl.Finish();
    gl.SwapBuffers();
    return true;
}

} // namespace velkora
