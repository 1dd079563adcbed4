// gst-builder's command line: what it accepts, and the commands that run
// without a window, started as a user starts them.
#include "builderapp.h"
#include "commandline.h"
#include "hosttestutil.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velkora::host::test
{
namespace
{

using Mode = CommandLine::Mode;

// Puts a program name in front, because the parser expects the full argument list with the program
// as its first entry.
CommandLine Parse(const QStringList &args)
{
    return ParseCommandLine(QStringList{QStringLiteral("gst-builder")} + args);
}

TEST(CommandLineTest, ModesAndUsageErrors)
{
    struct Case {
        QStringList args;
        Mode mode;
        // Null marks a command line that must be accepted.
        const char *error; // part of the usage error, or null
    };
    // In rows with an error text the mode is not compared, so the Mode::Window there only fills
    // the field. Rows come in groups: the modes alone, options that exclude each other, options
    // that need a certain mode, and values out of range or of the wrong form.
    const Case cases[] = {
        {{}, Mode::Window, nullptr},
        {{"--quit-after-load", "a.wdl"}, Mode::Window, nullptr},
        {{"--help"}, Mode::Help, nullptr},
        {{"-v"}, Mode::Version, nullptr},
        {{"--list", "a.wdl"}, Mode::List, nullptr},
        {{"--render", "panel:p", "--out", "p.png", "a.wdl"}, Mode::Render, nullptr},
        {{"--render-all", "out", "a.wdl"}, Mode::RenderAll, nullptr},
        {{"--bogus"}, Mode::Window, "Unknown option"},
        {{"--list"}, Mode::Window, "at least one script"},
        {{"--list", "--render-all", "x", "a.wdl"}, Mode::Window, "exclude each other"},
        {{"--list", "--quit-after-load", "a.wdl"}, Mode::Window, "--quit-after-load"},
        {{"--out", "p.png", "a.wdl"}, Mode::Window, "go with --render"},
        {{"--render", "panel:p", "a.wdl"}, Mode::Window, "needs --out"},
        {{"--render", "bmap:p", "--out", "p.png", "a.wdl"}, Mode::Window, "KIND:NAME"},
        {{"--render", "panel", "--out", "p.png", "a.wdl"}, Mode::Window, "KIND:NAME"},
        {{"--render", "panel:", "--out", "p.png", "a.wdl"}, Mode::Window, "KIND:NAME"},
        {{"--render", "view:v", "--out", "v.png", "--tick", "-1", "a.wdl"}, Mode::Window, "--tick"},
        {{"--render", "view:v", "--out", "v.png", "--tick", "x", "a.wdl"}, Mode::Window, "--tick"},
        {{"--render-all", "out", "--as-started", "--fog", "--background", "black", "a.wdl"},
         Mode::RenderAll,
         nullptr},
        {{"--as-started", "a.wdl"}, Mode::Window, "go with --render"},
        {{"--list", "--fog", "a.wdl"}, Mode::Window, "go with --render"},
        {{"--render-all", "out", "--background", "white", "a.wdl"},
         Mode::Window,
         "--background takes"},
        {{"--render-all", "out", "--background", "bmap:", "a.wdl"},
         Mode::Window,
         "--background takes"},
        {{"--verbose", "a.wdl"}, Mode::Window, nullptr},
        {{"--render-all", "out", "-j", "0", "a.wdl"}, Mode::Window, "-j takes"},
        {{"--render-all", "out", "--jobs", "many", "a.wdl"}, Mode::Window, "-j takes"},
        {{"--list", "-j", "2", "a.wdl"}, Mode::Window, "-j goes with --render-all"},
        {{"--render-all", "out", "--baseline", "old", "--tolerance", "12", "a.wdl"},
         Mode::RenderAll,
         nullptr},
        {{"--list", "--baseline", "old", "a.wdl"}, Mode::Window, "--baseline goes with"},
        {{"--render-all", "out", "--tolerance", "3", "a.wdl"}, Mode::Window, "--baseline goes"},
        {{"--render-all", "out", "--baseline", "old", "--tolerance", "-1", "a.wdl"},
         Mode::Window,
         "--tolerance takes"},
        {{"--check", "a.wdl"}, Mode::Check, nullptr},
        {{"--check", "--render-all", "out", "a.wdl"}, Mode::Window, "exclude each other"},
        {{"--list", "--werror", "a.wdl"}, Mode::Window, "go with --check"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CommandLine cl = Parse(c.args);
        if (c.error) {
            // Only a part of the message is compared, enough to show that the right rule refused
            // the line while the rest of the wording can change.
            EXPECT_TRUE(cl.usageError.contains(QLatin1String(c.error)))
                << cl.usageError.toStdString();
        } else {
            EXPECT_EQ(cl.usageError, QString());
            EXPECT_EQ(cl.mode, c.mode);
        }
    }

    // One a core unless told.
    EXPECT_EQ(Parse({"--render-all", "out", "a.wdl"}).jobs, 0);
    // The count may stand apart, joined to the short option, or after an equals sign; all three
    // spellings must reach the same field.
    EXPECT_EQ(Parse({"--render-all", "out", "-j", "3", "a.wdl"}).jobs, 3);
    EXPECT_EQ(Parse({"--render-all", "out", "-j3", "a.wdl"}).jobs, 3);
    EXPECT_EQ(Parse({"--render-all", "out", "--jobs=5", "a.wdl"}).jobs, 5);

    // The blanks around the value and the capital letter are there on purpose: " View:cam " must
    // come out as kind "view" and name "cam".
    const CommandLine render =
        Parse({"--render", " View:cam ", "--out", "c.png", "--tick", "12", "a.wdl", "b.wdl"});
    EXPECT_EQ(render.renderKind, "view");
    EXPECT_EQ(render.renderName, "cam");
    EXPECT_EQ(render.outFile, "c.png");
    EXPECT_EQ(render.tick, 12);
    // Several scripts are kept in the order given.
    EXPECT_EQ(render.scripts, (QStringList{"a.wdl", "b.wdl"}));
    // Without their options the picture settings stay at their defaults, so a plain --render is
    // not changed by them.
    EXPECT_FALSE(render.fog || render.asStarted || render.verbose);
    EXPECT_EQ(render.background, velkora::PreviewBackground{});

    const CommandLine options = Parse({"--render", "panel:p", "--out", "p.png", "--fog",
                                       "--as-started", "--background", "bmap:sky", "a.wdl"});
    EXPECT_TRUE(options.fog);
    EXPECT_TRUE(options.asStarted);
    // A background of "bmap:sky" is split at the colon into the kind and the name of the bitmap.
    EXPECT_EQ(options.background.kind, velkora::PreviewBackground::Kind::Bmap);
    EXPECT_EQ(options.background.bmap, "sky");
}

// RunsWithoutWindow() works on the raw argc and argv, as main has them before a Qt application
// object exists.
TEST(CommandLineTest, FindsWhatRunsWithoutAWindowBeforeQtReadsTheArguments)
{
    struct Case {
        std::vector<const char *> args;
        bool headless;
    };
    // An option counts only by its whole name: "--render=panel:p" matches up to the equals sign,
    // while "--lister.wdl" merely begins like --list and does not. After a bare "--" the rest are
    // file names, so "--list" there asks for no mode.
    const Case cases[] = {
        {{"gst-builder", "a.wdl"}, false},
        {{"gst-builder", "--list", "a.wdl"}, true},
        {{"gst-builder", "--render=panel:p", "--out", "p.png", "a.wdl"}, true},
        {{"gst-builder", "--version"}, true},
        {{"gst-builder", "--check", "a.wdl"}, true},
        {{"gst-builder", "--lister.wdl"}, false},
        {{"gst-builder", "--", "--list"}, false},
    };
    for (const Case &c : cases) {
        // argv needs pointers to non-const char, but these point at string literals, so the
        // function under test must not write through them. No null pointer closes the array; the
        // count alone tells where it ends.
        std::vector<char *> argv;
        for (const char *a : c.args)
            argv.push_back(const_cast<char *>(a));
        EXPECT_EQ(RunsWithoutWindow(int(argv.size()), argv.data()), c.headless) << c.args[1];
    }
}

// The choice rests on whether the folder exists: usr/bin has a lib/gst-builder/plugins next to it
// and gets that one, build/bin has none and gets itself back. The folders are empty, so no plugin
// is needed for the answer.
TEST(CommandLineTest, PluginsAreFoundInTheInstalledFolderElseBesideTheProgram)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("build/bin");
    QDir(root.path()).mkpath("usr/bin");
    QDir(root.path()).mkpath("usr/lib/gst-builder/plugins");
    EXPECT_EQ(DefaultPluginFolder(root.filePath("build/bin")), root.filePath("build/bin"));
    EXPECT_EQ(DefaultPluginFolder(root.filePath("usr/bin")),
              root.filePath("usr/lib/gst-builder/plugins"));
}

TEST(CommandLineTest, TheIconIsTheInstalledFileElseTheOneBesideTheProgram)
{
    // Creates the missing parent folders first, as opening a file for writing does not make them.
    // Returns whether the file could be created; it stays empty, since only its presence matters
    // here.
    const auto touch = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    QTemporaryDir root;
    const QString installed = root.filePath("usr/share/icons/hicolor/scalable/apps/gst-builder.svg");
    ASSERT_TRUE(touch(installed));
    // usr/bin has both files, which shows that the installed one wins and not merely that it is
    // found.
    ASSERT_TRUE(touch(root.filePath("usr/bin/gst-builder.svg")));
    ASSERT_TRUE(touch(root.filePath("build/bin/gst-builder.svg")));
    QDir(root.path()).mkpath("bare/bin");
    EXPECT_EQ(ProgramIconFile(root.filePath("usr/bin")), installed);
    EXPECT_EQ(ProgramIconFile(root.filePath("build/bin")), root.filePath("build/bin/gst-builder.svg"));
    // With neither file there the answer is an empty string, not a path to something missing.
    EXPECT_EQ(ProgramIconFile(root.filePath("bare/bin")), QString());
}

// The icon read when asked gives the pictures an icon of the file gives, and
// a file that is not there stays an empty icon.
TEST(CommandLineTest, AnIconReadWhenAskedIsTheFilesIcon)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("icon.png");
    QImage picture(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the diagonal is drawn. The
    // diagonal makes a shifted, flipped or differently scaled picture show up in the comparison.
    picture.fill(Qt::transparent);
    for (int i = 0; i < 32; ++i)
        picture.setPixel(i, i, qRgb(200, 30, 30));
    ASSERT_TRUE(picture.save(file));
    const QIcon lazy = IconReadWhenAsked(file);
    const QIcon direct(file);
    // The lazy icon must not pass for a null one, even though nothing has asked it for a picture
    // yet.
    EXPECT_FALSE(lazy.isNull());
    EXPECT_EQ(lazy.availableSizes(), direct.availableSizes());
    // One size below the file's 32 pixels, one equal and one above, so that scaling down and the
    // handling of larger requests are compared too.
    for (const int size : {16, 32, 48})
        EXPECT_EQ(lazy.pixmap(size).toImage(), direct.pixmap(size).toImage()) << size;
    EXPECT_TRUE(IconReadWhenAsked(dir.filePath("gone.png")).pixmap(16).isNull());
}

// Output is kept as one string, since these tests look for parts of it or compare it whole. The
// struct of the same name in the check tests does not clash, as both are in unnamed namespaces.
struct BuilderRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the real program with exactly the given arguments and returns its status and both output
// streams, read after it has ended.
BuilderRun RunBuilder(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display, as in continuous integration.
    env.remove("QT_QPA_PLATFORM");
    // Both display variables have to go, as Qt can reach a screen through X11 or Wayland.
    // QT_QPA_PLATFORM goes too: set to "offscreen" it would let the window start, and the "no
    // display" case below would not come about.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(GST_BUILDER_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    BuilderRun run;
    // The exit code has a meaning only after a normal exit, so a crash is reported as -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QString kDemo = QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo");

// Each line is KIND:NAME, a tab, and the file and line of the object. The order is neither by kind
// nor by name: the views stand between the texts and the last panel. The line numbers belong to
// the demo scripts, so adding or removing lines above an object there means changing them here.
TEST(CommandLineRun, ListsTheDemosObjectsInReadingOrder)
{
    const BuilderRun run = RunBuilder({"--list", "--project", kDemo, kDemo + "/main.wdl"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), "panel:main_panel\tmain.wdl:55\n"
                                     "text:title_text\tinterface.wdl:11\n"
                                     "text:help_text\tinterface.wdl:25\n"
                                     "view:camera\tinterface.wdl:36\n"
                                     "view:map_view\tinterface.wdl:50\n"
                                     "panel:status_panel\tinterface.wdl:63\n");
}

// The statuses are 0 for work done, 1 for a run that failed, and 2 for a wrong command line.
TEST(CommandLineRun, ExitStatusTellsWhatWentWrong)
{
    QTemporaryDir dir;
    // The include names a file that is never created, and the panel after it shows whether reading
    // goes on past the failure.
    const QString broken = WriteFile(dir, "broken.wdl", "include <gone.wdl>;\npanel p { }\n");
    struct Case {
        QStringList args;
        int status;
        const char *out; // part of stdout, or null
        const char *err; // part of stderr, or null
    };
    // The two --list rows differ in what is missing: the script itself gives status 1, a file it
    // includes gives only a message on standard error and status 0.
    const Case cases[] = {
        {{"--version"}, 0, "gst-builder 0.1", nullptr},
        {{"--help"}, 0, "--render <kind:name>", nullptr},
        {{"--bogus"}, 2, nullptr, "Unknown option 'bogus'"},
        {{"--render", "panel:p", broken}, 2, nullptr, "needs --out"},
        {{"--list", dir.filePath("missing.wdl")}, 1, nullptr, "missing.wdl\" does not exist"},
        // A missing include is told, and what can be read is still listed.
        {{"--list", broken}, 0, "panel:p", "\"gone.wdl\" does not exist"},
        // The window cannot start without a display, and says so.
        {{broken}, 1, nullptr, "no display"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const BuilderRun run = RunBuilder(c.args);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        // A null text means the stream is not looked at, not that it must be empty.
        if (c.out)
            EXPECT_TRUE(run.out.contains(QLatin1String(c.out))) << run.out.toStdString();
        if (c.err)
            EXPECT_TRUE(run.err.contains(QLatin1String(c.err))) << run.err.toStdString();
    }
}

} // namespace
} // namespace velkora::host::test
