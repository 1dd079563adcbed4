// A drag redraws only where elements were and are; what it leaves must be,
// byte for byte, what drawing the same state from scratch gives.
#include "preview/panelRenderer.h"
#include "preview/softwarePreview.h"

#include "renderFixtures.h"

#include <QRegion>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace velkora;
using namespace velkora::test;

namespace
{

constexpr int W = 64;
constexpr int H = 48;
const QRgb kFace = qRgb(240, 230, 220);
const QRgb kText = qRgb(0, 0, 0);

// Pixels that differ from their neighbours and see-through, half and whole.
TRawBitmap Pattern(int w, int h, int seed)
{
    // Channels are masked to one byte and depend on position and seed. Alpha is 0 where x + y +
    // seed is divisible by 3; elsewhere an odd x * y + seed gives 255 and an even one 128. With
    // seed 1, (0, 0) is opaque, (2, 0) is see-through and (3, 1) is half so.
    return Picture(w, h, [=](int x, int y) {
        const int a = (x + y + seed) % 3 == 0 ? 0 : ((x * y + seed) % 2 ? 255 : 128);
        return Rgba((x * 37 + seed) & 255, (y * 53 + seed) & 255, (x * y + seed * 7) & 255, a);
    });
}

TPanelSubElement Element(int type, int x, int y)
{
    TPanelSubElement e;
    e.elementType = std::uint8_t(type);
    e.x = x;
    e.y = y;
    return e;
}

std::vector<TPanelSubElement> Elements()
{
    // The order matters, as the steps address elements by index: 0 button, 1 window, 2 bar, 3
    // digits. Window and bar show a part of a larger picture, chosen by their variables, so a
    // change of value alters pixels without moving anything.
    TPanelSubElement button = Element(etButton, 4, 4);
    button.bmapon.pixels = button.bmapoff.pixels = Pattern(14, 9, 1);
    TPanelSubElement window = Element(etWindow, 30, 10);
    window.bmap.pixels = Pattern(30, 30, 2);
    window.setDx(16);
    window.setDy(12);
    window.varx = "3";
    TPanelSubElement bar = Element(etBar, 10, 30);
    bar.bmap.pixels = Pattern(40, 6, 3);
    bar.setLen(20);
    bar.var = "2";
    TPanelSubElement digits = Element(etDigits, 40, 34);
    digits.font = CellFont(3, 5);
    digits.setFixedLen(3500);
    return {button, window, bar, digits};
}

struct Scene {
    const char *name;
    bool panelBitmap; // else a transparent panel without a bmap
    const char *overlay;
    const char *transparent;
    const char *posX;
    const char *posY;
    bool checkerboard;
};

EditorModel Model(const Scene &s)
{
    EditorModel model;
    model.Kind = ObjectKind::Panel;
    if (s.panelBitmap)
        model.PanelBitmap = Pattern(40, 30, 9);
    TPanelProperties &p = model.PanelProperties;
    p.Set(pfVisible, true);
    // The flag texts are compared with "true"; any other text counts as off.
    p.Set(pfOverlay, std::string_view(s.overlay) == "true");
    p.Set(pfTransparent, std::string_view(s.transparent) == "true");
    p.Set(pfD3d, true);
    p.alpha = ScriptNumber(60);
    p.pos_x = ScriptNumber::FromText(s.posX);
    p.pos_y = ScriptNumber::FromText(s.posY);
    model.Elements = Elements();
    return model;
}

void Draw(SoftwarePreview &preview, const EditorModel &model)
{
    // A frame takes both calls, in this order. Dragged and fresh previews both go through here, so
    // they differ just in what was drawn before.
    preview.RenderPanel(model);
    preview.ComposePanel(model, "true", kFace, kText);
}

// The same state drawn by a preview that never drew before.
void ExpectSameAsFromScratch(const SoftwarePreview &dragged, const EditorModel &model,
                             const bool checkerboard, const std::string &where)
{
    SoftwarePreview fresh;
    if (checkerboard)
        fresh.Options.background.kind = PreviewBackground::Kind::Checkerboard;
    fresh.SizeForPanel({W, H}, kFace);
    Draw(fresh, model);
    for (int y = 0; y < H; ++y) {
        // Three bytes a pixel in the preview, four in the object image below. Both are compared,
        // as a stale object image could stay unnoticed in one frame and show in a later one.
        ASSERT_EQ(std::memcmp(dragged.PreviewBitmap.constScanLine(y),
                              fresh.PreviewBitmap.constScanLine(y), 3 * W),
                  0)
            << where << ": preview row " << y;
        ASSERT_EQ(std::memcmp(dragged.ObjectImage.Row(y), fresh.ObjectImage.Row(y), 4 * W), 0)
            << where << ": object image row " << y;
    }
}

// A drag's move of element `element` to (x, y), or another change an element
// can see between two frames.
struct Step {
    const char *what;
    int element = 0;
    int x = 0;
    int y = 0;
    // When this is set, it replaces the move, and element, x and y are ignored.
    std::function<void(EditorModel &)> change;

    void ApplyTo(EditorModel &m) const
    {
        if (change) {
            change(m);
            return;
        }
        // The index refers to the list as it is at this step, after earlier additions and
        // deletions.
        m.Elements[std::size_t(element)].x = x;
        m.Elements[std::size_t(element)].y = y;
    }
};

TPanelSubElement TrueTypeDigits()
{
    TPanelSubElement e = Element(etDigits, 8, 6);
    e.font.kind = 2;
    e.font.face = "DejaVu Sans";
    e.font.size = 12;
    e.setFixedLen(3000);
    return e;
}

const std::vector<Step> &Steps()
{
    using M = EditorModel &;
    // The steps build on each other and cannot be reordered freely. Deleting the button makes the
    // window element 0, with the bar at 1 and the digits at 2. The button added later becomes 3
    // and the TrueType digits 4, which is the index that "they move" uses; removing the last
    // element then takes those digits away again.
    static const std::vector<Step> steps = {
        {"button over the window", 0, 28, 4},
        {"button on across it", 0, 36, 12},
        {"window back over the button", 1, 33, 10},
        {"button a pixel", 0, 37, 12},
        {"digits under the bar", 3, 12, 29},
        {"window partly off the left and top", 1, -7, -5},
        {"window beyond the panel bitmap", 1, 34, 25},
        {"window partly off the right and bottom", 1, 56, 42},
        {"button wholly off the preview", 0, 200, 12},
        {"button back", 0, 5, 20},
        {"bar shows another part", 0, 0, 0, [](M m) { m.Elements[2].var = "9"; }},
        {"button gets another picture of its size", 0, 0, 0,
         [](M m) {
             // Place and size stay the same, so nothing but the picture's content tells that the
             // area has to be redrawn.
             m.Elements[0].bmapon.pixels = m.Elements[0].bmapoff.pixels = Pattern(14, 9, 5);
         }},
        {"digits get longer", 0, 0, 0, [](M m) { m.Elements[3].setFixedLen(6000); }},
        {"panel moves", 0, 0, 0, [](M m) { m.PanelProperties.pos_x = ScriptNumber(5); }},
        {"button deleted", 0, 0, 0, [](M m) { m.Elements.erase(m.Elements.begin()); }},
        {"window dragged after the deletion", 0, 20, 14},
        {"an element added", 0, 0, 0, [](M m) { m.Elements.push_back(Elements()[0]); }},
        {"digits in a TrueType font added", 0, 0, 0,
         [](M m) { m.Elements.push_back(TrueTypeDigits()); }},
        {"they move", 4, 20, 6},
        {"and are deleted", 0, 0, 0, [](M m) { m.Elements.pop_back(); }},
        {"the window moves after them", 0, 21, 14},
    };
    return steps;
}

} // namespace

TEST(DragFrame, EachFrameOfADragIsTheFrameDrawnFromScratch)
{
    // The scenes vary what lies beneath the elements and where the panel sits, as see-through
    // parts have to be rebuilt from the background upwards.
    const Scene scenes[] = {
        {"opaque overlay", true, "true", "false", "0", "0", false},
        {"translucent, not overlay", true, "false", "true", "3", "2", false},
        {"moved off the top left, on a checkerboard", true, "false", "true", "-6", "-4", true},
        {"transparent without a bmap", false, "false", "true", "2", "3", false},
        {"without a bmap on a checkerboard", false, "true", "true", "0", "0", true},
    };
    for (const Scene &s : scenes) {
        EditorModel model = Model(s);
        SoftwarePreview dragged;
        if (s.checkerboard)
            dragged.Options.background.kind = PreviewBackground::Kind::Checkerboard;
        dragged.SizeForPanel({W, H}, kFace);
        // Gives the preview a former frame, so that the first step is already drawn as a change
        // and not as a whole picture.
        Draw(dragged, model);
        for (const Step &step : Steps()) {
            step.ApplyTo(model);
            Draw(dragged, model);
            // The helper's ASSERT leaves just the helper. This macro ends the test at the first
            // wrong frame, as later frames would build on it.
            ASSERT_NO_FATAL_FAILURE(ExpectSameAsFromScratch(
                dragged, model, s.checkerboard, std::string(s.name) + ", " + step.what));
        }
    }
}

// A step of a drag redraws a small part, not the whole preview.
TEST(DragFrame, AMoveComposesOnlyTheElementsOldAndNewPlaces)
{
    EditorModel model = Model({"", true, "true", "false", "2", "1", false});
    SoftwarePreview preview;
    preview.SizeForPanel({W, H}, kFace);
    Draw(preview, model);
    // With no former frame to build on, the first one covers the whole preview.
    ASSERT_EQ(preview.ComposedArea(), std::vector<QRect>{QRect(0, 0, W, H)});
    model.Elements[0].x += 1; // the 14 x 9 button at (4, 4), panel at (2, 1)
    Draw(preview, model);
    // The button's place in the preview is its own position plus the panel's, (4 + 2, 4 + 1) = (6,
    // 5). Old and new places overlap and are joined: 14 pixels plus the one moved makes 15.
    EXPECT_EQ(preview.ComposedArea(), std::vector<QRect>{QRect(6, 5, 15, 9)});
    model.Elements[0].x = 40; // far from where it was: two places
    Draw(preview, model);
    // The old place starts at 5 + 2 = 7 and the new one at 40 + 2 = 42. They stay two rectangles;
    // joined, they would be 49 pixels wide and mostly unchanged.
    EXPECT_EQ(preview.ComposedArea(),
              (std::vector<QRect>{QRect(7, 5, 14, 9), QRect(42, 5, 14, 9)}));
    // Digits in a TrueType font are written where they are, not everywhere.
    model.Elements.push_back(TrueTypeDigits());
    // This frame brings in the new element; the one after it is the move that is measured.
    Draw(preview, model);
    model.Elements.back().x += 1;
    Draw(preview, model);
    QRegion composed;
    for (const QRect &r : preview.ComposedArea())
        composed += r;
    // The digits now start at (9 + 2, 6 + 1) = (11, 7), so (11, 9) lies in their area. The far
    // corner must stay untouched, which rules out a whole redraw.
    EXPECT_TRUE(composed.contains(QPoint(2 + 9, 1 + 8)));
    EXPECT_FALSE(composed.contains(QPoint(W - 1, H - 1)));
}

// What else writes into the bitmap between two frames is drawn over whole.
TEST(DragFrame, AWriteBetweenFramesBringsBackTheWholeFrame)
{
    EditorModel model = Model({"", true, "true", "false", "0", "0", false});
    SoftwarePreview preview;
    preview.SizeForPanel({W, H}, kFace);
    Draw(preview, model);
    // Written from outside, past the preview's own drawing. If the next frame redrew just the
    // button's old and new places, red would remain everywhere else.
    preview.PreviewBitmap.fill(Qt::red);
    model.Elements[0].x += 1;
    Draw(preview, model);
    ExpectSameAsFromScratch(preview, model, false, "after a fill");
}
