// The demo project as the plug-in reads it through the host core: every
// picture, font and string that its scripts name is found and decoded.
#include "platform/hostChannel.h"
#include "platform/dialogs.h"
#include "script/resourceLookup.h"

#include <host.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkora
{
namespace
{

// Opens the demo's main script in a host and points a plug-in channel at that host's callback, so
// the tests load resources by the route a plug-in takes. A dialog requested during a test makes it
// fail.
class DemoProject : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const QString demo = QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo");
        host::HostSettings settings;
        settings.projectFolder = demo;
        host_ = std::make_unique<host::Host>(settings);
        // The callback is static and finds its host through this call, so it comes before the
        // channel is used.
        host_->makeCurrent();
        QString error;
        ASSERT_TRUE(host_->workspace().openScript(demo + "/main.wdl", &error))
            << error.toStdString();
        channel_.Callback = host::Host::callback();
    }
    void TearDown() override
    {
        std::vector<std::string> told;
        for (const auto &r : dialogs_.requests)
            told.push_back(r.kind + ": " + r.text);
        // GoogleTest evaluates the streamed message only on failure, so front() is not reached
        // while the list is empty.
        EXPECT_TRUE(told.empty()) << told.front();
    }

    std::unique_ptr<host::Host> host_;
    TGSTCommon channel_{"Velkora"};
    ScriptedDialogs dialogs_;
};

TEST_F(DemoProject, ScriptsHaveNoProblems)
{
    EXPECT_EQ(host_->workspace().diagnostics(), QStringList());
    // The main script and the one it includes.
    EXPECT_EQ(host_->workspace().loadedFiles().size(), 2);
}

TEST_F(DemoProject, EveryBitmapIsFoundAndDecoded)
{
    struct Case {
        const char *name;
        std::size_t width, height;
    };
    // BMP beside the scripts, PCX and TGA in the PATH folder, one of each in
    // the included script.
    const Case cases[] = {
        {"panel_back", 256, 128},    {"window_map", 128, 128},   {"knob_map", 16, 16},
        {"bar_map", 120, 12},        {"button_off_map", 64, 24}, {"button_on_map", 64, 24},
        {"button_over_map", 64, 24}, {"hud_map", 640, 40},
    };
    // Compares the number of declared bitmaps with the table, so a bitmap added to the demo
    // without a row here is noticed.
    ASSERT_EQ(host_->workspace().elements("bmap").size(), std::size(cases));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TRawBitmap pixels = LoadBmap(channel_, c.name);
        // Pixels are indexed by column first: the outer size is the width, the inner one the
        // height. This must hold before pixels[0] is read.
        ASSERT_EQ(pixels.size(), c.width);
        EXPECT_EQ(pixels[0].size(), c.height);
    }
}

TEST_F(DemoProject, BothFontsAndTheStringsLoad)
{
    TFont digits;
    LoadFont(channel_, "digit_font", digits);
    // A font drawn from a bitmap fills the pixel list. The one below is named by its face and
    // leaves that list empty.
    EXPECT_EQ(digits.pixels.size(), 256u);
    EXPECT_EQ(digits.size, 8);
    EXPECT_EQ(digits.height, 12);

    TFont sans;
    LoadFont(channel_, "sans_font", sans);
    EXPECT_EQ(sans.face, "DejaVu Sans");
    EXPECT_EQ(sans.size, 16);
    EXPECT_EQ(sans.style, 1);
    EXPECT_TRUE(sans.pixels.empty());

    // The last argument matches the number of names. The strings follow in the order named, and
    // the last one ends in CR LF too.
    EXPECT_EQ(LoadStrings(channel_, "help_str, score_str", 2),
              "Drag the sliders to change the values.\r\nThe bars follow the variables.\r\n"
              "Press START to begin.\r\nScore:\r\n");
}

} // namespace
} // namespace velkora
