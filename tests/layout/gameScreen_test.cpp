// The game's screen composed from a project's panels and texts, checked
// against pixels worked out by hand.
#include "editor/gameScreen.h"
#include "editorOnHost.h"

#include <QImage>

#include <map>
#include <string>

namespace velkora
{
namespace
{

// Reads a small project's objects into a GameScreen and checks single pixels of the images it
// composes. The fixture writes the pictures and the script, starts the plugin and then has the
// screen read a list of objects, some of which cannot be shown. The tests take this screen through
// its drawing order, its blending, the dimmed view around an edited object and an update with a
// changed model. The expected colours depend on the places, layers and picture colours in SetUp(),
// so a change there means working them out again.
class GameScreenTest : public test::EditorOnHost
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorOnHost::SetUp());
        // The font picture is plain white, so the letter fills its 4 by 4 cell and the test does
        // not depend on a letter's shape.
        const std::map<std::string, std::pair<QSize, QRgb>> pictures{
            {"red", {{10, 10}, qRgb(200, 0, 0)}},
            {"green", {{10, 10}, qRgb(0, 200, 0)}},
            {"blue", {{10, 10}, qRgb(0, 0, 200)}},
            {"font", {{128, 16}, qRgb(255, 255, 255)}},
        };
        for (const auto &[name, picture] : pictures) {
            QImage image(picture.first, QImage::Format_RGB888);
            image.fill(picture.second);
            // The map's key is also the file name the script refers to, so red is saved as
            // red.bmp.
            ASSERT_TRUE(image.save(Path(name + ".bmp"), "BMP"));
        }
        // Script order is not drawing order: high lies over low by its layer.
        Write("main.wdl", "BMAP red = <red.bmp>;\nBMAP green = <green.bmp>;\n"
                          "BMAP blue = <blue.bmp>;\nFONT letters = <font.bmp>, 4, 4;\n"
                          "STRING word = \"A\";\n"
                          "PANEL high { bmap = green; pos_x = 10; pos_y = 10; layer = 2; "
                          "button = 15, 15, blue, blue, blue, NULL, NULL, NULL; "
                          "flags = visible; }\n"
                          "PANEL low { bmap = red; pos_x = 5; pos_y = 5; layer = 1; "
                          "flags = visible; }\n"
                          "PANEL ghost { bmap = blue; layer = 5; }\n"
                          "PANEL broken { bmap = beep; pos_x = 30; }\n"
                          "PANEL glass { bmap = blue; pos_x = 12; pos_y = 2; layer = 3; "
                          "flags = visible, transparent; }\n"
                          "TEXT words { pos_x = 18; pos_y = 4; layer = 4; font = letters; "
                          "string = word; strings = 1; flags = visible; }\n"
                          "VIEW camera { pos_x = 0; }\n");
        ASSERT_NO_FATAL_FAILURE(StartPlugin("main.wdl"));
        // Besides the visible objects the list has a hidden panel, one with a bitmap the script
        // does not define, a View, and a name the script does not have. Reading has to get past
        // these and still deliver the rest.
        screen.Read(Channel(), {{ObjectKind::Panel, "high"},
                                {ObjectKind::Panel, "low"},
                                {ObjectKind::Panel, "ghost"},
                                {ObjectKind::Panel, "broken"},
                                {ObjectKind::Panel, "glass"},
                                {ObjectKind::Text, "words"},
                                {ObjectKind::View, "camera"},
                                {ObjectKind::Panel, "nowhere"}});
    }
    static ScreenObject Panel(const char *name) { return {ObjectKind::Panel, name}; }

    GameScreen screen;
};

TEST_F(GameScreenTest, ComposesWhatStartsShownInLayerOrder)
{
    // The order follows the layers 1, 2, 3 and 4, with panels and texts sorted together. ghost and
    // broken lack the visible flag and the View is not drawn, so none of them appears.
    EXPECT_EQ(screen.DrawingOrder(false),
              (std::vector<ScreenObject>{
                  Panel("low"), Panel("high"), Panel("glass"), {ObjectKind::Text, "words"}}));
    // With hidden objects included, ghost comes last because its layer 5 is the highest.
    EXPECT_EQ(screen.DrawingOrder(true).back(), Panel("ghost"));

    ScreenOptions options;
    // Large enough for high's button, which starts at 10 + 15 = 25 and ends at pixel 34 across;
    // (35, 28) is the first column past it.
    options.size = QSize(40, 30);
    const struct {
        bool includeHidden;
        QPoint at;
        QRgb colour;
        const char *why;
    } cases[] = {
        {false, {2, 2}, qRgb(0, 0, 0), "ghost starts hidden"},
        // Opaque is d + floor((s - d) * 255 / 256), as in the preview.
        {false, {7, 7}, qRgb(199, 0, 0), "low alone"},
        {false, {12, 12}, qRgb(0, 199, 0), "high over low"},
        // Glass is transparent: d + floor((s - d) * 50 / 256).
        {false, {13, 6}, qRgb(160, 0, 39), "glass over low"},
        {false, {13, 11}, qRgb(0, 160, 39), "glass over high"},
        {false, {20, 3}, qRgb(0, 0, 39), "glass over the black screen"},
        // The letter, opaque: d + floor((255 - d) * 255 * 255 / 65536).
        {false, {19, 5}, qRgb(253, 253, 253), "the text over glass"},
        {false, {30, 20}, qRgb(0, 0, 0), "nothing"},
        // Drawn whole beyond high's bitmap, as the game draws it: the button
        // went into the object image as 199 with alpha 254, then on the
        // screen by each pixel's alpha, 0 + floor(199 * 254 * 255 / 65536).
        {false, {33, 28}, qRgb(0, 0, 196), "high's button past its bitmap"},
        {false, {35, 28}, qRgb(0, 0, 0), "past the button"},
        {true, {2, 2}, qRgb(0, 0, 199), "ghost drawn"},
        {true, {7, 7}, qRgb(0, 0, 199), "ghost over low"},
        {true, {13, 6}, qRgb(160, 0, 39), "glass beside ghost"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        options.includeHidden = c.includeHidden;
        const QImage image = screen.Compose(options);
        ASSERT_EQ(image.size(), options.size);
        // QColor built from a QRgb ignores the alpha, so the colours alone are compared.
        EXPECT_EQ(QColor(image.pixel(c.at)), QColor(c.colour));
    }
}

TEST_F(GameScreenTest, KeepsWhatItCouldNotReadInsteadOfABoxPerObject)
{
    // The undefined bitmap beep is reported in the collected causes and not in a message box, and
    // the panel that uses it still has a model.
    EXPECT_EQ(dialogs.Count("message"), 0);
    EXPECT_NE(screen.ReadCauses().Text().find("beep"), std::string::npos)
        << screen.ReadCauses().Text();
    EXPECT_TRUE(screen.Model(Panel("broken")));
}

TEST_F(GameScreenTest, ShowsTheEditedObjectAsItIsOverTheOthersDimmed)
{
    ScreenOptions options;
    options.size = QSize(40, 30);
    // Naming an edited object leaves it at full strength and dims the others, but the layers still
    // hold: at (12, 12) high is mixed over low.
    options.edited = Panel("low");
    QRect bounds;
    const QImage image = screen.Compose(options, &bounds);
    EXPECT_EQ(bounds, QRect(5, 5, 10, 10));
    // Dimming about halves what an object adds: glass over black falls from 39 to 19 and high's
    // button from 196 to 98. The frame lies on the outermost pixels inside the bounds, 5 to 14
    // each way. high covers (14, 14) too, so the pure highlight colour there shows that the frame
    // is drawn over it.
    const struct {
        QPoint at;
        QRgb colour;
    } cases[] = {
        {{7, 7}, qRgb(199, 0, 0)},   // low itself
        {{12, 12}, qRgb(99, 99, 0)}, // high at half strength over low
        {{20, 3}, qRgb(0, 0, 19)},   // glass at half strength
        {{33, 28}, qRgb(0, 0, 98)},  // high's button at half strength
        {{5, 9}, options.highlight}, // the frame around low
        {{14, 14}, options.highlight},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QColor(image.pixel(c.at)), QColor(c.colour)) << c.at.x() << "," << c.at.y();

    // Without dimming the pixel is the same as in the plain view, where high hides low.
    options.dimOthers = false;
    EXPECT_EQ(QColor(screen.Compose(options).pixel(12, 12)), QColor(qRgb(0, 199, 0)));
}

TEST_F(GameScreenTest, SharesPicturesAndFollowsTheEditedModel)
{
    const EditorModel *ghost = screen.Model(Panel("ghost"));
    const EditorModel *glass = screen.Model(Panel("glass"));
    ASSERT_TRUE(ghost && glass);
    // ghost and glass both use blue, so they have to hold one set of pixels between them and not a
    // copy each.
    EXPECT_TRUE(ghost->PanelBitmap.SharesPixelsWith(glass->PanelBitmap));
    // An unknown name and a View both give a null model, so a caller has to test the pointer
    // before using it.
    EXPECT_FALSE(screen.Model(Panel("nowhere")));
    EXPECT_FALSE(screen.Model({ObjectKind::View, "camera"}));

    // A copy is changed, and the screen learns of it through Update(), with no second Read().
    EditorModel moved = *screen.Model(Panel("low"));
    moved.PanelProperties.pos_x = ScriptNumber(25);
    screen.Update(Panel("low"), moved, TKivValues());
    ScreenOptions options;
    options.size = QSize(40, 30);
    const QImage image = screen.Compose(options);
    // low now covers x from 25 to 34. Its old place at (7, 7) is black, as ghost, which also
    // covers that pixel, stays hidden by default.
    EXPECT_EQ(QColor(image.pixel(7, 7)), QColor(qRgb(0, 0, 0)));
    EXPECT_EQ(QColor(image.pixel(27, 7)), QColor(qRgb(199, 0, 0)));
}

} // namespace
} // namespace velkora
