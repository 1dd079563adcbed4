// gst-builder --render-screen: its options, and the screen it writes for a
// small project, against pixels worked out by hand.
#include "commandline.h"
#include "hosttestutil.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace velkora::host::test
{
namespace
{

TEST(ScreenCommand, OptionsAndTheirUsageErrors)
{
    const struct {
        QStringList args;
        // Only a part of the message is matched, so the wording around it may change.
        const char *error; // part of the usage error, or null
        // 640 × 480 is what applies without --size. A side may be 1 to 8192, and the x may be a
        // capital; 0, 8193 and a * are refused.
        QSize size;
        bool hidden;
    } cases[] = {
        {{"--render-screen", "s.png", "a.wdl"}, nullptr, {640, 480}, false},
        {{"--render-screen", "s.png", "--size", "1024x768", "--include-hidden", "a.wdl"},
         nullptr,
         {1024, 768},
         true},
        {{"--render-screen", "s.png", "--size", "8192X1", "a.wdl"}, nullptr, {8192, 1}, false},
        {{"--render-screen", "s.png", "--size", "8193x10", "a.wdl"}, "--size takes WxH", {}, false},
        {{"--render-screen", "s.png", "--size", "0x10", "a.wdl"}, "--size takes WxH", {}, false},
        {{"--render-screen", "s.png", "--size", "640*480", "a.wdl"}, "--size takes WxH", {}, false},
        {{"--size", "640x480", "a.wdl"}, "--size goes with --check or --render-screen", {}, false},
        {{"--include-hidden", "--list", "a.wdl"}, "--include-hidden goes with --render-screen", {}, false},
        {{"--render-screen", "s.png", "--list", "a.wdl"}, "exclude each other", {}, false},
        {{"--render-screen", "s.png"}, "at least one script", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The parser expects the program's name first, as in argv, so it is put in front of each
        // row's arguments.
        const CommandLine cl =
            ParseCommandLine(QStringList{QStringLiteral("gst-builder")} + c.args);
        // After a usage error the other fields are not looked at; a row with an error leaves them
        // empty.
        if (c.error) {
            EXPECT_TRUE(cl.usageError.contains(QLatin1String(c.error)))
                << cl.usageError.toStdString();
            continue;
        }
        EXPECT_TRUE(cl.usageError.isEmpty()) << cl.usageError.toStdString();
        EXPECT_EQ(cl.mode, CommandLine::Mode::RenderScreen);
        EXPECT_EQ(cl.screenFile, QStringLiteral("s.png"));
        EXPECT_EQ(cl.screenSize, c.size);
        EXPECT_EQ(cl.includeHidden, c.hidden);
    }
}

TEST(ScreenCommand, RunsWithoutADisplay)
{
    // The option counts both with its value as a separate argument and with it joined by an equals
    // sign.
    for (const char *arg : {"--render-screen", "--render-screen=s.png"}) {
        char program[] = "gst-builder";
        // argv needs characters that may be written to, which a string literal doesn't give, hence
        // the copy.
        std::string option = arg;
        char *argv[] = {program, option.data(), nullptr};
        EXPECT_TRUE(RunsWithoutWindow(2, argv)) << arg;
    }
    char program[] = "gst-builder";
    // One letter more than the real option: the name must match whole, not just its beginning.
    char option[] = "--render-screens";
    char *argv[] = {program, option, nullptr};
    EXPECT_FALSE(RunsWithoutWindow(2, argv));
}

TEST(ScreenCommand, WritesTheScreenInLayerOrder)
{
    QTemporaryDir dir;
    for (const auto &[name, colour] :
         {std::pair{"red", qRgb(200, 0, 0)}, std::pair{"blue", qRgb(0, 0, 200)}}) {
        QImage image(10, 10, QImage::Format_RGB888);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.filePath(QString(name) + ".bmp"), "BMP"));
    }
    // Over defined first, under below it by its layer; hidden starts hidden.
    const QString script =
        WriteFile(dir, "main.wdl",
                  "BMAP red = <red.bmp>;\nBMAP blue = <blue.bmp>;\n"
                  "PANEL over { bmap = blue; pos_x = 5; pos_y = 5; layer = 2; flags = visible; }\n"
                  "PANEL under { bmap = red; pos_x = 0; pos_y = 0; layer = 1; flags = visible; }\n"
                  "PANEL hidden { bmap = red; pos_x = 20; pos_y = 0; layer = 9; }\n"
                  "PANEL lost { bmap = beep; flags = visible; }\n");
    const struct {
        QStringList more;
        QSize size;
        // Read at 1, 2. under covers 0..9 both ways and over only begins at 5, 5. The bitmaps are
        // saved with 200, but the screen is expected to hold 199, compared without tolerance.
        QRgb at12;  // under alone
        // Read at 7, 7, where both panels lie. Layer 2 is drawn over layer 1, although over comes
        // first in the script.
        QRgb at77;  // over on under
        // Read at 22, 2, inside hidden's 20..29 by 0..9: black unless --include-hidden is given.
        // The small screen of 32 × 24 still reaches that far.
        QRgb at222; // hidden, or nothing
    } cases[] = {
        {{}, {640, 480}, qRgb(199, 0, 0), qRgb(0, 0, 199), qRgb(0, 0, 0)},
        {{"--size", "32x24", "--include-hidden"},
         {32, 24},
         qRgb(199, 0, 0),
         qRgb(0, 0, 199),
         qRgb(199, 0, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.more.join(' ').toStdString());
        const QString out = dir.filePath(QStringLiteral("screen.png"));
        // Both cases write to the same name, so a picture left by the first could pass for the
        // second's.
        QFile::remove(out);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A settings folder of its own keeps the user's settings out of the result, and the run
        // out of the user's settings.
        env.insert("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
        // Qt's offscreen platform lets the program run on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(GST_BUILDER_PATH),
                      QStringList{"--render-screen", out} + c.more + QStringList{script});
        ASSERT_TRUE(process.waitForFinished(120000));
        const std::string told = process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitCode(), 0) << told;
        // No bitmap named beep is declared. That costs a warning, not the run: the exit code stays
        // 0 and the other panels are drawn.
        EXPECT_NE(told.find("warning: BMAP beep"), std::string::npos) << told;
        const QImage image(out);
        // A file that is missing or can't be read gives an empty image, so this stops the test
        // before any pixel is asked for.
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(QColor(image.pixel(1, 2)), QColor(c.at12));
        EXPECT_EQ(QColor(image.pixel(7, 7)), QColor(c.at77));
        EXPECT_EQ(QColor(image.pixel(22, 2)), QColor(c.at222));
    }
}

} // namespace
} // namespace velkora::host::test
