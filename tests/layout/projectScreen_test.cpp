// The Screen view's project screen without a window: the sizes a user may
// give, the size kept per project, where the screen is shown in the view and
// which pixel a click there reaches, and the project's objects in script order.
#include "editor/projectScreen.h"
#include "editorOnHost.h"
#include "platform/pluginState.h"
#include "platform/settingsFile.h"

#include <string>
#include <vector>

namespace velkora
{
namespace
{

TEST(ProjectScreen, ReadsSizesAsUsersWriteThemAndRefusesTheRest)
{
    struct Case {
        const char *text;
        std::optional<QSize> size;
    };
    const Case cases[] = {
        {"1024x768", QSize(1024, 768)},
        {" 1280 X 720 ", QSize(1280, 720)},
        {"800 \xD7 600", QSize(800, 600)},
        {"1920\xC3\x97"
         "1080",
         QSize(1920, 1080)},
        {"4096x4096", QSize(4096, 4096)},
        {"4097x10", std::nullopt},
        {"0x480", std::nullopt},
        {"-640x480", std::nullopt},
        {"640x", std::nullopt},
        {"640x480x2", std::nullopt},
        {"640 480", std::nullopt},
        {"99999999999x1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseScreenSize(c.text), c.size) << c.text;
    for (const QSize s : StandardScreenSizes())
        EXPECT_EQ(ParseScreenSize(ScreenSizeText(s)), s);
}

TEST(ProjectScreen, EachProjectKeepsItsOwnSize)
{
    const std::string a = "/games/alpha", b = "/games/beta";
    for (const std::string &p : {a, b, std::string()})
        Settings().WriteString(ProjectScreenValueName(p), "nothing");
    EXPECT_EQ(ReadProjectScreenSize(a), DefaultScreenSize);
    WriteProjectScreenSize(a, QSize(1280, 720));
    WriteProjectScreenSize(b + "/", QSize(333, 222));
    EXPECT_EQ(ReadProjectScreenSize(a + "/"), QSize(1280, 720));
    EXPECT_EQ(ReadProjectScreenSize(b), QSize(333, 222));
    EXPECT_EQ(ReadProjectScreenSize(""), DefaultScreenSize);
    // A value changed by hand into a number costs only that project's size.
    Settings().WriteInteger(ProjectScreenValueName(b), 5);
    EXPECT_EQ(ReadProjectScreenSize(b), DefaultScreenSize);
    EXPECT_EQ(ReadProjectScreenSize(a), QSize(1280, 720));
}

TEST(ProjectScreen, ShowsTheScreenShrunkToFitAndClicksReachThePixelBeneath)
{
    struct Case {
        QSize screen;
        QRect area;
        QRect target;
        QPoint click, pixel;
    };
    const Case cases[] = {
        // Smaller than the view: one pixel each, never enlarged.
        {{640, 480}, {0, 24, 800, 700}, {0, 24, 640, 480}, {10, 34}, {10, 10}},
        // Half the size: each view pixel covers two.
        {{1280, 720}, {0, 24, 640, 600}, {0, 24, 640, 360}, {3, 25}, {6, 2}},
        // Left of and above the screen stays outside it.
        {{1280, 720}, {0, 24, 640, 600}, {0, 24, 640, 360}, {0, 23}, {0, -2}},
        // A third: floors, not rounds.
        {{1920, 1080}, {0, 0, 640, 640}, {0, 0, 640, 360}, {1, 1}, {3, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen.width());
        const ScreenFit fit = FitScreen(c.screen, c.area);
        EXPECT_EQ(fit.target, c.target);
        EXPECT_EQ(fit.ToScreen(c.click), c.pixel);
    }
    EXPECT_TRUE(FitScreen(QSize(640, 480), QRect(0, 24, 0, 0)).target.isEmpty());
}

class ProjectObjectsTest : public test::EditorOnHost
{
};

TEST_F(ProjectObjectsTest, PanelsAndTextsInScriptOrderWithoutViews)
{
    Write("more.wdl", "TEXT later { }\nPANEL last { }\n");
    Write("main.wdl", "PANEL hud { }\nVIEW camera { }\nTEXT title { }\nPANEL menu { }\n"
                      "include <more.wdl>;\n");
    ASSERT_NO_FATAL_FAILURE(StartPlugin("main.wdl"));
    const std::vector<ScreenObject> expected = {{ObjectKind::Panel, "hud"},
                                                {ObjectKind::Text, "title"},
                                                {ObjectKind::Panel, "menu"},
                                                {ObjectKind::Text, "later"},
                                                {ObjectKind::Panel, "last"}};
    EXPECT_EQ(ProjectScreenObjects(Channel()), expected);
}

TEST_F(ProjectObjectsTest, ATextOfTheOpenScriptComesBeforeThePanelsOfWhatItIncludes)
{
    Write("more.wdl", "PANEL inner { }\n");
    Write("main.wdl", "TEXT title { }\ninclude <more.wdl>;\n");
    ASSERT_NO_FATAL_FAILURE(StartPlugin("main.wdl"));
    const std::vector<ScreenObject> expected = {{ObjectKind::Text, "title"},
                                                {ObjectKind::Panel, "inner"}};
    EXPECT_EQ(ProjectScreenObjects(Channel()), expected);
}

} // namespace
} // namespace velkora
