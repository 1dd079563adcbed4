#pragma once
// The View editor's test scene: a long textured box seen from inside, drawn
// through the view's camera. Set up once per rendering context, then drawn
// at every tick with the view's current values.
#include "preview/glLayer.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

namespace velkora
{

// The text of the view's property `name`; empty when it has none.
using ViewValueLookup = std::function<std::string(const std::string &name)>;

// What a frame takes from the view's properties, each already turned into a
// number with its default where the text is no number.
struct ViewParameters {
    double Arc = 60;
    double Aspect = 1;
    double ClipNear = 15;
    double ClipFar = 50000;
    bool Visible = true;
    double FogStart = 0;
    float FogEnd = 0;
    double Fog = 0;
    int PosX = 0;
    int PosY = 0;
    int SizeX = 0;
    int SizeY = 0;
    bool Transparent = false;
    double Ambient = 0;
    double Alpha = 0;
};

// Real numbers in the user's locale, integers strictly, truth words as the
// value list knows them.
ViewParameters ReadViewParameters(const ViewValueLookup &value);

// The screen a view of no size covers, as the game's main view does.
inline constexpr QSize ViewScreenSize{640, 480};

// What a preview draws: ReadViewParameters, a size of 0 (or none given) the
// whole screen's, and a view that starts hidden drawn as once shown unless
// `asStarted`.
ViewParameters ShownViewParameters(const ViewValueLookup &value, bool asStarted);

// The wall picture: 128 x 128 pixels, a Qt resource of the plug-in.
constexpr int WallTextureSize = 128;
QImage LoadWallPicture();
// The picture as RGB texel bytes, transposed: the texel in column s, row t is
// the pixel at x = t, y = s. Throws std::runtime_error for a picture of
// another size.
std::vector<unsigned char> WallTexels(const QImage &picture);

struct ViewScene {
    GLuint SceneList = 0;
    GLuint SceneTexture = 0;
};

// Builds the scene in the current context: state, texture, display list.
// `fog` is the state of the "fog" box.
ViewScene SetUpViewScene(GLLayer &gl, bool fog, const QImage &wallPicture);

// The "fog" box while the preview is on.
void SetSceneFog(GLLayer &gl, bool fog);

// One frame at tick `tick` (1 for the first) into a preview area of `panel`
// pixels, the screen's origin at its top-left corner. One screen pixel is
// `pixelRatio` pixels of the surface, as for the other editors' previews.
// The view's rectangle is shown `zoom` times its size from the area's top
// left corner. Returns whether the frame was shown: an invisible view leaves
// the last one standing.
bool DrawViewFrame(GLLayer &gl, const ViewScene &scene, const ViewParameters &view, int tick,
                   QSize panel, double pixelRatio = 1.0, double zoom = 1.0);

} // namespace velkora
