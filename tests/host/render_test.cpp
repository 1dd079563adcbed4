// gst-builder's renders from the command line, checked against the preview's
// pixel rules on small projects made here, and the gallery of the demo.
#include "hosttestutil.h"

#include <QDataStream>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace velkora::host::test
{
namespace
{

// The status -1 also stands for a run that crashed, so it can't be mistaken for the 0, 1 or 2 the
// tests expect.
struct BuilderRun {
    int status = -1;
    QString err;
};

// The user's settings folder of every run; a render must leave it alone.
const QTemporaryDir &UserConfig()
{
    // Made at the first call and shared by every later run of this test program, so anything a run
    // writes there is still present when a later test looks.
    static QTemporaryDir config;
    return config;
}

BuilderRun RunBuilder(const QStringList &args)
{
    QProcess process;
    // The child keeps the whole environment of the test and only its settings folder is
    // redirected; on Unix systems Qt looks for user settings under XDG_CONFIG_HOME.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", UserConfig().path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(GST_BUILDER_PATH), args);
    // A run gets two minutes. EXPECT is used because the ASSERT macros return without a value and
    // can't stand in a function that returns one; the caller then still gets a BuilderRun to
    // check.
    EXPECT_TRUE(process.waitForFinished(120000));
    BuilderRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// BlendOntoBitmap's rule for one channel: d + floor((s - d) * A / 256).
int Blend(int d, int s, int a)
{
    const int n = (s - d) * a;
    // Integer division in C++ cuts toward zero, so a negative n needs its own branch to round
    // down. With d = 100, s = 50, a = 50, n is -2500 and the result is 100 - 10 = 90, where plain
    // division would give 91. Even a = 255 is not a plain copy: 200 over 0 gives 51000 / 256 =
    // 199.
    return d + (n >= 0 ? n / 256 : -((-n + 255) / 256));
}

// Each test gets a new fixture with its own temporary folder, so files one test writes beside
// back.bmp and ui.wdl are not seen by the next.
class RenderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A 4 x 3 picture, each pixel another colour, some brighter and some
        // darker than the background.
        picture_ = QImage(4, 3, QImage::Format_RGB888);
        // Red grows with the column (10, 70, 130, 190) and green falls with the row (250, 150,
        // 50), so a picture that is shifted, mirrored or upside down can't match.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                picture_.setPixel(x, y, qRgb(60 * x + 10, 250 - 100 * y, (x * y * 37) % 256));
        // BMP keeps these 24-bit pixels exactly, so picture_ can later serve as the expected
        // content of the file the program reads.
        ASSERT_TRUE(picture_.save(dir_.filePath("back.bmp"), "BMP"));
        // The two panels share bitmap and place and differ only in the transparent flag, so any
        // difference between their renders comes from blending. Each object is visible, since a
        // hidden one is treated differently under --as-started.
        script_ = WriteFile(
            dir_, "ui.wdl",
            "BMAP back = <back.bmp>;\n"
            "STRING s = \"Hello\";\n"
            "FONT sans = \"DejaVu Sans\", 20, 1;\n"
            "PANEL solid\n{\n"
            "  bmap = back;\n  pos_x = 10;\n  pos_y = 20;\n  flags = visible;\n}\n"
            "PANEL glass\n{\n"
            "  bmap = back;\n  pos_x = 10;\n  pos_y = 20;\n"
            "  flags = visible, transparent;\n}\n"
            "TEXT red_text\n{\n"
            "  pos_x = 100;\n  pos_y = 50;\n  font = sans;\n  string = s;\n  strings = 1;\n"
            "  red = 255;\n  green = 0;\n  blue = 0;\n  flags = visible;\n}\n"
            "VIEW cam\n{\n"
            "  size_x = 640;\n  size_y = 480;\n  arc = 70;\n  flags = visible;\n}\n");
    }
    QImage Render(const QString &object, const QStringList &more = {})
    {
        // A colon is replaced for the file name: "panel:solid" is written to panel-solid.png.
        // Renders of the same object share that path, which works because the picture is loaded
        // into memory before the function returns.
        const QString out = dir_.filePath(QString(object).replace(':', '-') + ".png");
        const BuilderRun run =
            RunBuilder(QStringList{"--render", object, "--out", out} + more + QStringList{script_});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        QImage image(out);
        EXPECT_FALSE(image.isNull()) << object.toStdString();
        // This format has no alpha channel, so pixel() reports every pixel as opaque and comparing
        // two QRgb values compares colour alone.
        return image.convertToFormat(QImage::Format_RGB888);
    }

    QTemporaryDir dir_;
    QImage picture_;
    QString script_;
};

TEST_F(RenderTest, APanelIsItsBitmapBlendedAtItsPlaceOnTheButtonFace)
{
    struct Case {
        const char *panel;
        int alpha; // 255 opaque; a transparent panel without d3d blends with 50
    };
    for (const Case c : {Case{"solid", 255}, Case{"glass", 50}}) {
        SCOPED_TRACE(c.panel);
        const QImage image = Render(QStringLiteral("panel:") + c.panel);
        ASSERT_EQ(image.size(), QSize(640, 480));
        // The far corner is outside the 4 x 3 panel at 10, 20, so it gives the background colour
        // without the test having to know it.
        const QRgb face = image.pixel(639, 479);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                const QRgb s = picture_.pixel(x, y);
                // The panel's top left corner lies at pos_x, pos_y, so bitmap pixel 0, 0 is looked
                // up at 10, 20 and pixel 3, 2 at 13, 22.
                const QRgb got = image.pixel(10 + x, 20 + y);
                EXPECT_EQ(qRed(got), Blend(qRed(face), qRed(s), c.alpha)) << x << "," << y;
                EXPECT_EQ(qGreen(got), Blend(qGreen(face), qGreen(s), c.alpha)) << x << "," << y;
                EXPECT_EQ(qBlue(got), Blend(qBlue(face), qBlue(s), c.alpha)) << x << "," << y;
            }
        }
        // Around it only the background.
        for (const QPoint p : {QPoint(9, 20), QPoint(14, 20), QPoint(10, 19), QPoint(10, 23),
                               QPoint(0, 0), QPoint(300, 300)})
            EXPECT_EQ(image.pixel(p), face) << p.x() << "," << p.y();
    }
    // Checked after at least the two renders above, on the folder that all runs share.
    EXPECT_TRUE(QDir(UserConfig().path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
        << "a render wrote settings";
}

TEST_F(RenderTest, ATrueTypeTextIsDrawnInItsColourAtItsPlace)
{
    const QImage image = Render("text:red_text");
    ASSERT_EQ(image.size(), QSize(640, 480));
    // Covers x 100 to 299 and y 50 to 89, starting at the text's own position; red outside it
    // means the text was misplaced.
    const QRect near(100, 50, 200, 40);
    int red = 0, elsewhere = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The limits accept nearly pure red only. Smoothed glyph edges mixed with the
            // background may miss them and then count on neither side.
            const bool isRed = qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            (near.contains(x, y) ? red : elsewhere) += isRed;
        }
    }
    // The exact number depends on the font and how it is drawn, so the test only asks for enough
    // pixels to show that there are letters.
    EXPECT_GT(red, 20);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(RenderTest, AViewIsOneFrameOfTheSceneAtTheTickAsked)
{
    const QImage first = Render("view:cam");
    // Tick 0 is the default, so giving it must yield the very frame of the render without the
    // option. This also shows that a frame is repeatable, without which the comparison with tick
    // 12 would prove nothing.
    const QImage again = Render("view:cam", {"--tick", "0"});
    const QImage later = Render("view:cam", {"--tick", "12"});
    ASSERT_EQ(first.size(), QSize(640, 480));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, later) << "the scene turns from tick to tick";
    // The box's walls are seen, not a cleared screen.
    EXPECT_NE(first.pixel(320, 240), first.pixel(0, 0));
}

TEST_F(RenderTest, AnObjectThatIsNotThereIsNamedWithTheFilesSearched)
{
    const BuilderRun run =
        RunBuilder({"--render", "panel:nothing", "--out", dir_.filePath("x.png"), script_});
    // A name that isn't found ends with status 1 and writes no picture; nothing else in this
    // folder makes x.png, so its absence is down to this run.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("No PANEL named \"nothing\"")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(script_)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath("x.png")));
}

TEST(RenderDemo, TheStatusPanelIsTheHudPictureAtTheBottomOfTheScreen)
{
    QTemporaryDir out;
    const QString demo = QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo");
    const QString png = out.filePath("status.png");
    const BuilderRun run = RunBuilder(
        {"--render", "panel:status_panel", "--out", png, "--project", demo, demo + "/main.wdl"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QImage image = QImage(png).convertToFormat(QImage::Format_RGB888);
    const QImage hud = QImage(demo + "/hud.bmp").convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(image.size(), QSize(640, 480));
    ASSERT_EQ(hud.size(), QSize(640, 40));
    // The panel fills rows 440 to 479, so a pixel in row 200 shows the bare background.
    const QRgb face = image.pixel(320, 200);
    // pos_y = 440, opaque, not overlay; the bar and the digits lie left and
    // right of the columns compared.
    int compared = 0;
    // A grid of samples is enough: 14 rows by 46 columns make 644 comparisons, and the count
    // checked afterwards proves that the loops really ran. ASSERT stops at the first wrong pixel.
    for (int y = 0; y < 40; y += 3) {
        for (int x = 200; x < 520; x += 7) {
            const QRgb s = hud.pixel(x, y);
            const QRgb got = image.pixel(x, 440 + y);
            ASSERT_EQ(qRed(got), Blend(qRed(face), qRed(s), 255)) << x << "," << y;
            ASSERT_EQ(qGreen(got), Blend(qGreen(face), qGreen(s), 255)) << x << "," << y;
            ASSERT_EQ(qBlue(got), Blend(qBlue(face), qBlue(s), 255)) << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 500);
    // The row directly above the panel is still background, so the panel begins at 440 and not
    // earlier.
    EXPECT_EQ(image.pixel(0, 439), face);
}

TEST(RenderAll, TheDemoGalleryShowsEveryObjectWithItsFileAndLine)
{
    QTemporaryDir out;
    const QString demo = QStringLiteral(VELKORA_SOURCE_DIR "/examples/demo");
    const BuilderRun run =
        RunBuilder({"--render-all", out.path(), "--project", demo, demo + "/main.wdl"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QFile page(out.filePath("index.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    struct Object {
        const char *kind, *name, *file;
        int line;
    };
    // The order matters: the loop expects the pictures on the page in this sequence, and the file
    // and line must be those of the definitions in the demo's scripts.
    const Object objects[] = {
        {"panel", "main_panel", "main.wdl", 55},    {"text", "title_text", "interface.wdl", 11},
        {"text", "help_text", "interface.wdl", 25}, {"view", "camera", "interface.wdl", 36},
        {"view", "map_view", "interface.wdl", 50},  {"panel", "status_panel", "interface.wdl", 63},
    };
    // Starting at -1 lets one comparison check two things: indexOf() gives -1 for a picture that
    // isn't on the page, which is never greater than last, and a found one must come after its
    // predecessor.
    qsizetype last = -1;
    for (const Object &o : objects) {
        const QString picture = QStringLiteral("%1-%2.png").arg(o.kind, o.name);
        QImage image(out.filePath(picture));
        // A missing or unreadable file loads as a null image of size 0 x 0, so it fails here too.
        EXPECT_EQ(image.size(), QSize(640, 480)) << picture.toStdString();
        const qsizetype at = html.indexOf(QStringLiteral("<img src=\"%1\"").arg(picture));
        EXPECT_GT(at, last) << picture.toStdString() << " in script order";
        last = at;
        EXPECT_TRUE(html.contains(
            QStringLiteral("<code>%1</code><br>%2, line %3").arg(o.name, o.file).arg(o.line)))
            << o.name;
    }
    // The loop can't notice an object too many; the exact count does.
    EXPECT_EQ(html.count("<figure>"), 6);
}

// The causes --render-all told on stderr, by picture name ("panel-p").
QMap<QString, QStringList> CausesByObject(const QString &err)
{
    QMap<QString, QStringList> causes;
    // With the multiline option ^ and $ match at each line of stderr. Warnings that name no PANEL,
    // TEXT or VIEW, and all other output, are skipped.
    static const QRegularExpression line(
        QStringLiteral("^warning: (PANEL|TEXT|VIEW) (\\w+): (.*)$"),
        QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(err); m.hasNext();) {
        const QRegularExpressionMatch hit = m.next();
        // The key is the picture's name without its ending: "warning: PANEL p: text" adds "text"
        // under "panel-p". An object with several causes keeps them in the order they were told.
        causes[hit.captured(1).toLower() + u'-' + hit.captured(2)] << hit.captured(3);
    }
    return causes;
}

// The test game: every object has its expected causes beside it, and where its
// picture follows from the rules by hand, its expected picture.
TEST(FieldGame, EveryObjectGivesItsExpectedPictureAndCauses)
{
    QTemporaryDir out;
    const QString game = QStringLiteral(VELKORA_SOURCE_DIR "/tests/data/fieldgame");
    // The background is given explicitly because expected pictures are compared pixel by pixel,
    // including the parts no object covers.
    const BuilderRun run = RunBuilder({"--render-all", out.path(), "--background", "#404040",
                                       "--project", game, game + "/main.wdl"});
    // Some of its pictures cannot be read: told, and the status says so.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    const QMap<QString, QStringList> told = CausesByObject(run.err);
    const QDir expected(game + "/expected");
    // The loop runs over what was drawn, so a new object without expected causes fails. The check
    // after the loop covers the other direction, expectations whose object no longer appears.
    const QStringList pictures = QDir(out.path()).entryList({"*.png"}, QDir::Files);
    ASSERT_FALSE(pictures.isEmpty()) << run.err.toStdString();
    for (const QString &picture : pictures) {
        // Drops ".png", which leaves the name used both for the expected files and as key in told.
        const QString object = picture.chopped(4);
        SCOPED_TRACE(object.toStdString());
        QFile list(expected.filePath(object + ".causes"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << "no expected causes";
        // Empty parts are skipped, so a final line break adds no entry and an empty file gives an
        // empty list. That equals what told.value() returns for an object without causes, which
        // therefore still needs its file.
        const QStringList want = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(told.value(object), want);
        // Only some objects have an expected picture; for the others the causes are all there is
        // to compare.
        if (!expected.exists(object + ".png"))
            continue;
        const QImage got = QImage(out.filePath(picture)).convertToFormat(QImage::Format_RGB888);
        const QImage wanted =
            QImage(expected.filePath(object + ".png")).convertToFormat(QImage::Format_RGB888);
        // The loops use the size of one picture to read both, so unequal sizes must stop the test
        // first.
        ASSERT_EQ(got.size(), wanted.size());
        int differing = 0;
        QPoint first;
        // The counter goes up only for unequal pixels, and its old value 0 picks out the first of
        // them. A wrong picture thus gives one message with a place instead of one for each pixel.
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                if (got.pixel(x, y) != wanted.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }
    // Every expectation belongs to an object that was drawn.
    for (const QString &file : expected.entryList({"*.causes", "*.png"}, QDir::Files))
        EXPECT_TRUE(pictures.contains(file.section(u'.', 0, 0) + ".png")) << file.toStdString();
}

// Every file of a folder by name, with its bytes.
QMap<QString, QByteArray> FolderBytes(const QString &path)
{
    QMap<QString, QByteArray> files;
    // Only files directly in the folder are read; a subfolder such as "baseline" is not entered
    // and needs its own check. The map sorts by name, so two folders compare the same whatever
    // order they are listed in.
    for (const QString &name : QDir(path).entryList(QDir::Files)) {
        QFile f(QDir(path).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        files[name] = f.readAll();
    }
    return files;
}

TEST(FieldGame, TheGalleryOfSeveralJobsIsTheOneOfOneJobByteForByte)
{
    const QString game = QStringLiteral(VELKORA_SOURCE_DIR "/tests/data/fieldgame");
    QTemporaryDir serial;
    // The run with one job is the reference that each parallel run below is measured against.
    const BuilderRun one = RunBuilder(
        {"--render-all", serial.path(), "-j", "1", "--project", game, game + "/main.wdl"});
    const QMap<QString, QByteArray> a = FolderBytes(serial.path());
    // Guards against a comparison of two nearly empty folders, which would pass without showing
    // anything.
    EXPECT_GT(a.size(), 20);
    static const QRegularExpression causeLine(QStringLiteral("^warning: (PANEL|TEXT|VIEW) .*$"),
                                              QRegularExpression::MultilineOption);
    // Keeps the cause lines in the order they were printed. CausesByObject can't show that, since
    // its map loses the order between objects.
    const auto inOrder = [](const QString &err) {
        QStringList lines;
        for (auto m = causeLine.globalMatch(err); m.hasNext();)
            lines << m.next().captured(0);
        return lines;
    };
    // Workers forked before Qt starts, and workers run as programs of their
    // own when the early reading of the command line leaves it to Qt's.
    const QList<QStringList> ways{{"-j", "4"}, {"-j", "3", "-platform", "offscreen"}};
    // The reference run is included, so the progress lines at the end are checked for one job as
    // well as for several.
    QList<BuilderRun> runs{one};
    for (const QStringList &way : ways) {
        SCOPED_TRACE(way.join(u' ').toStdString());
        QTemporaryDir parallel;
        const BuilderRun several = RunBuilder(QStringList{"--render-all", parallel.path()} + way +
                                              QStringList{"--project", game, game + "/main.wdl"});
        EXPECT_EQ(one.status, several.status);
        const QMap<QString, QByteArray> b = FolderBytes(parallel.path());
        // Equal name lists come first: the loop below only walks a, and a file found only in b
        // would slip past it.
        EXPECT_EQ(a.keys(), b.keys());
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            EXPECT_TRUE(it.value() == b.value(it.key())) << it.key().toStdString() << " differs";
        // The same causes, told in reading order whichever job drew the object.
        EXPECT_EQ(CausesByObject(one.err), CausesByObject(several.err));
        EXPECT_EQ(inOrder(one.err), inOrder(several.err));
        runs << several;
    }
    // Not on a terminal: a plain line for each object done.
    static const QRegularExpression progress(QStringLiteral("^\\[(\\d+)/(\\d+)\\] "),
                                             QRegularExpression::MultilineOption);
    for (const BuilderRun &run : runs) {
        // Counts the distinct numbers in lines such as "[3/25] ". A set ignores the order, but a
        // number told twice leaves it too small, so each finished object needs a number of its
        // own.
        QSet<int> done;
        int total = 0;
        for (auto m = progress.globalMatch(run.err); m.hasNext();) {
            const QRegularExpressionMatch hit = m.next();
            done.insert(hit.captured(1).toInt());
            total = hit.captured(2).toInt();
        }
        // The page is the one file in the folder that is not an object's picture.
        const qsizetype pictures = a.size() - 1; // index.html
        EXPECT_EQ(total, pictures);
        EXPECT_EQ(done.size(), pictures) << run.err.toStdString();
    }
}

// A project of two panels with a button each; `moved` puts the second
// panel's button elsewhere, `renamed` replaces the first panel by another.
QString BaselineProject(const QTemporaryDir &dir, bool moved, bool renamed = false)
{
    // Every call writes knob.bmp and ui.wdl anew into the same folder and returns the same path.
    // The gallery of the earlier state must therefore be rendered before the next call replaces
    // the script.
    QImage knob(6, 4, QImage::Format_RGB888);
    // One plain colour makes knob pixels alike, so where an old and a new position overlap nothing
    // changes.
    knob.fill(qRgb(200, 30, 30));
    knob.save(dir.filePath("knob.bmp"), "BMP");
    QByteArray script = "BMAP knob = <knob.bmp>;\n";
    script += renamed ? "PANEL third\n" : "PANEL first\n";
    script += "{\n  pos_x = 10;\n  pos_y = 10;\n"
              "  button = 0, 0, knob, knob, NULL, NULL, NULL, NULL;\n  flags = visible;\n}\n"
              "PANEL second\n{\n  pos_x = 100;\n  pos_y = 100;\n  button = ";
    // The numbers are relative to the panel at 100, 100, so the moved button starts at 105, 103.
    script += moved ? "5, 3" : "0, 0";
    script += ", knob, knob, NULL, NULL, NULL, NULL;\n  flags = visible;\n}\n";
    return WriteFile(dir, "ui.wdl", script);
}

BuilderRun Gallery(const QString &out, const QString &script, const QStringList &more = {})
{
    // The extra options go between the output folder and the script, which stays the last
    // argument.
    return RunBuilder(QStringList{"--render-all", out} + more + QStringList{script});
}

TEST(Baseline, AnUnchangedProjectGivesTheSameBytesAndExitsWithZero)
{
    QTemporaryDir project, before, after;
    const QString script = BaselineProject(project, false);
    ASSERT_EQ(Gallery(before.path(), script).status, 0);
    const BuilderRun run = Gallery(after.path(), script, {"--baseline", before.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // index.html is part of this comparison, so with no change the page must be the same as one
    // made without --baseline. Subfolders aren't, hence the separate check that no "baseline"
    // folder was made.
    EXPECT_EQ(FolderBytes(after.path()), FolderBytes(before.path()));
    EXPECT_FALSE(QDir(after.filePath("baseline")).exists());
}

TEST(Baseline, AMovedElementMarksExactlyItsObjectAndTheMovedPixels)
{
    QTemporaryDir project, before, after;
    ASSERT_EQ(Gallery(before.path(), BaselineProject(project, false)).status, 0);
    // Must follow the first gallery, because it overwrites the script that gallery was made from.
    const QString script = BaselineProject(project, true);
    const BuilderRun run = Gallery(after.path(), script, {"--baseline", before.path()});
    // Here status 1 reports a difference from the baseline, not a failed render: the same script
    // without the move gives 0.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("changed: panel-second.png")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("panel-first.png")) << run.err.toStdString();

    QFile page(after.filePath("index.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const qsizetype changed = html.indexOf("Changed since the baseline");
    const qsizetype every = html.indexOf("Every object");
    // Both headings must be found, in this order, before the text between them is cut out;
    // otherwise the length given to mid() would be meaningless.
    ASSERT_GE(changed, 0);
    ASSERT_GT(every, changed);
    const QString section = html.mid(changed, every - changed);
    EXPECT_EQ(section.count("<figure"), 1);
    // The page names the old picture by a path relative to itself, so a copy has to lie in the new
    // gallery. It is compared below with the one in the baseline folder.
    EXPECT_TRUE(section.contains("<img src=\"baseline/old-panel-second.png\""));
    EXPECT_TRUE(section.contains("<img src=\"panel-second.png\""));
    EXPECT_TRUE(section.contains("<img src=\"baseline/diff-panel-second.png\""));
    EXPECT_FALSE(section.contains("first"));
    EXPECT_FALSE(QFile::exists(after.filePath("baseline/diff-panel-first.png")));

    // The difference picture marks every pixel that differs, and only those.
    const QImage oldPicture = QImage(after.filePath("baseline/old-panel-second.png"))
                                  .convertToFormat(QImage::Format_RGB32);
    const QImage newPicture =
        QImage(after.filePath("panel-second.png")).convertToFormat(QImage::Format_RGB32);
    const QImage diff = QImage(after.filePath("baseline/diff-panel-second.png"))
                            .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(oldPicture,
              QImage(before.filePath("panel-second.png")).convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(diff.size(), newPicture.size());
    int differing = 0;
    for (int y = 0; y < diff.height(); ++y)
        for (int x = 0; x < diff.width(); ++x) {
            const bool differs = oldPicture.pixel(x, y) != newPicture.pixel(x, y);
            // This one colour is the mark. Every pixel is tested both ways: a change without the
            // mark fails, and so does a mark without a change.
            const bool mark = diff.pixel(x, y) == qRgb(255, 0, 255);
            EXPECT_EQ(mark, differs) << x << "," << y;
            // Ends the whole test at the first wrong pixel, since otherwise a bad difference
            // picture could report a failure for each of its pixels.
            if (mark != differs)
                return;
            differing += differs;
        }
    // The knob left 100..105 x 100..103 and now covers 105..110 x 103..106;
    // the one pixel both cover stays as it was.
    EXPECT_EQ(differing, 2 * (6 * 4 - 1));
    // The first corner of the old place and the last corner of the new one.
    EXPECT_TRUE(diff.pixel(100, 100) == qRgb(255, 0, 255));
    EXPECT_TRUE(diff.pixel(110, 106) == qRgb(255, 0, 255));

    // Within the tolerance the same change counts as none.
    QTemporaryDir tolerant;
    // The limit is the exact number of differing pixels, 46, so a change as large as the tolerance
    // still counts as none.
    EXPECT_EQ(Gallery(tolerant.path(), script,
                      {"--baseline", before.path(), "--tolerance", QString::number(differing)})
                  .status,
              0);
}

TEST(Baseline, TheGallerysOwnFolderIsNoBaseline)
{
    QTemporaryDir project, gallery;
    const QString script = BaselineProject(project, false);
    ASSERT_EQ(Gallery(gallery.path(), script).status, 0);
    // The button really has moved, yet the answer is status 2 and not the 1 of a found change:
    // output folder and baseline are the same, so the run is refused.
    const BuilderRun run =
        Gallery(gallery.path(), BaselineProject(project, true), {"--baseline", gallery.path()});
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("own folder")) << run.err.toStdString();
}

TEST(Baseline, AddedAndRemovedObjectsAreListed)
{
    QTemporaryDir project, before, after;
    ASSERT_EQ(Gallery(before.path(), BaselineProject(project, false)).status, 0);
    // The panel third looks the same and stands at the same place as first did. Objects are
    // matched by name, so this is one added and one removed, not an unchanged one.
    const BuilderRun run =
        Gallery(after.path(), BaselineProject(project, false, true), {"--baseline", before.path()});
    EXPECT_EQ(run.status, 1);
    QFile page(after.filePath("index.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const qsizetype added = html.indexOf("Added since the baseline");
    const qsizetype removed = html.indexOf("Removed since the baseline");
    ASSERT_GE(added, 0);
    ASSERT_GT(removed, added);
    // Each name is looked for only between its own heading and the next, so an object listed under
    // the wrong heading fails.
    EXPECT_TRUE(html.mid(added, removed - added).contains("PANEL <code>third</code>"));
    EXPECT_TRUE(
        html.mid(removed, html.indexOf("Every object") - removed).contains("panel-first.png"));
    EXPECT_TRUE(run.err.contains("added: panel-third.png"));
    EXPECT_TRUE(run.err.contains("removed: panel-first.png"));
}

TEST(FieldGame, TheGalleryTagsObjectsThatStartHiddenAndListsTheirCauses)
{
    QTemporaryDir out;
    const QString game = QStringLiteral(VELKORA_SOURCE_DIR "/tests/data/fieldgame");
    // The status is not looked at here; what matters is the page, and opening it fails the test if
    // none was written.
    RunBuilder({"--render-all", out.path(), "--project", game, game + "/main.wdl"});
    QFile page(out.filePath("index.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // Cuts out one object's part of the page, from its picture to the end of its figure, so that a
    // tag or cause of a neighbour can't be taken for its own. A picture that isn't on the page
    // gives an empty string.
    const auto figure = [&](const QString &picture) {
        const qsizetype at = html.indexOf(QStringLiteral("<img src=\"%1\"").arg(picture));
        return at < 0 ? QString() : html.mid(at, html.indexOf("</figure>", at) - at);
    };
    EXPECT_TRUE(figure("panel-hidden_panel.png").contains("hidden at start"));
    EXPECT_FALSE(figure("panel-elements_only.png").contains("hidden at start"));
    // A cause that occurs several times is one list entry with its count, not three equal lines.
    EXPECT_TRUE(figure("panel-missing_things.png")
                    .contains("<li>BMAP gone couldn't be found (3 times)</li>"))
        << figure("panel-missing_things.png").toStdString();
}

// With --as-started an object that starts hidden shows nothing, as the game
// shows it at its start; without, it is drawn as once shown.
TEST_F(RenderTest, AsStartedFollowsTheVisibleFlag)
{
    // Neither object has the visible flag, so both start hidden. The bitmap is the one SetUp made,
    // and without pos_y the panel lies at the top, which is why row 0 is read below.
    WriteFile(dir_, "hidden.wdl",
              "BMAP back = <back.bmp>;\nPANEL shy\n{\n  bmap = back;\n  pos_x = 10;\n}\n"
              "VIEW later\n{\n  size_x = 100;\n  size_y = 100;\n}\n");
    const QString script = dir_.filePath("hidden.wdl");
    const auto render = [&](const QString &object, const QStringList &more) {
        const QString png = dir_.filePath("out.png");
        // All four renders use the same file; without this a run that wrote nothing would be
        // judged by the picture of the one before.
        QFile::remove(png);
        const BuilderRun run =
            RunBuilder(QStringList{"--render", object, "--out", png} + more + QStringList{script});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // The note is expected in both modes: without the option it tells that the picture shows
        // something the game doesn't show at its start.
        EXPECT_TRUE(run.err.contains(": starts hidden")) << run.err.toStdString();
        return QImage(png).convertToFormat(QImage::Format_RGB888);
    };
    const QImage shown = render("panel:shy", {});
    const QImage started = render("panel:shy", {"--as-started"});
    const QRgb face = shown.pixel(639, 479);
    // The two kinds differ when hidden: the panel leaves the background colour, the view leaves
    // black.
    EXPECT_EQ(qRed(shown.pixel(10, 0)), Blend(qRed(face), qRed(picture_.pixel(0, 0)), 255));
    EXPECT_EQ(started.pixel(10, 0), face);
    EXPECT_NE(render("view:later", {}).pixel(50, 50), qRgb(0, 0, 0));
    EXPECT_EQ(render("view:later", {"--as-started"}).pixel(50, 50), qRgb(0, 0, 0));
}

// A picture that cannot be read is a warning: the object is drawn without it,
// and the status says something went wrong (it once aborted the render).
TEST_F(RenderTest, ABadPictureIsToldAndTheObjectDrawnWithoutIt)
{
    const auto bmp = [](qint32 width, qint32 height, quint16 bits, quint32 compression) {
        QByteArray b("BM");
        // Append makes the stream write behind the "BM" already in the array instead of over it.
        QDataStream out(&b, QIODevice::Append);
        // BMP stores its numbers with the low byte first, while QDataStream starts out with the
        // high byte first.
        out.setByteOrder(QDataStream::LittleEndian);
        // With 8 bits a pixel the file carries 256 palette entries of 4 bytes each; with 24 it has
        // none.
        const quint32 palette = bits == 8 ? 1024 : 0;
        // The file header gives the total size and the offset of the pixels. The two headers take
        // 14 + 40 = 54 bytes, so with a palette the pixels start at 1078 and the file is 1082
        // bytes long.
        out << quint32(54 + palette + 4) << quint32(0) << quint32(54 + palette);
        out << quint32(40) << width << height << quint16(1) << bits << compression << quint32(4)
            << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
        // Whatever width and height say, only 4 bytes of pixel data follow the palette. The large
        // sizes below therefore promise far more than the file holds.
        b.append(QByteArray(int(palette) + 4, '\1'));
        return b;
    };
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // The cases run from no bytes at all, through a file cut off after its first 14 bytes, to
    // headers with huge sizes. The last one needs its length written out, because its bytes
    // contain zeros and a plain string would end at the first.
    const Case cases[] = {
        {"empty.bmp", QByteArray()},
        {"header.bmp", bmp(4, 4, 24, 0).left(14)},
        {"huge.bmp", bmp(65535, 65535, 24, 0)},
        {"rle.bmp", bmp(16384, 16384, 8, 1)},
        {"nodata.tga", QByteArray("\0\0\2\0\0\0\0\0\0\0\0\0\4\0\4\0\x20\0", 18)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir_, c.name, c.bytes);
        // The script is written anew for each case with the bad name in it. The button uses the
        // good back.bmp, so there is something left to draw when the panel's own bitmap fails.
        WriteFile(
            dir_, "bad.wdl",
            QByteArray("BMAP back = <back.bmp>;\nBMAP bad = <") + c.name +
                ">;\nPANEL p\n{\n  bmap = bad;\n  pos_x = 10;\n"
                "  button = 0, 0, back, back, NULL, NULL, NULL, NULL;\n  flags = visible;\n}\n");
        const QString png = dir_.filePath("bad.png");
        // Removes the picture of the case before, so the image read below must come from this run.
        QFile::remove(png);
        const BuilderRun run =
            RunBuilder({"--render", "panel:p", "--out", png, dir_.filePath("bad.wdl")});
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("warning: PANEL p: ")) << run.err.toStdString();
        const QImage image = QImage(png).convertToFormat(QImage::Format_RGB888);
        ASSERT_FALSE(image.isNull());
        // The button's picture at 10, 0, by its alpha over the face.
        const QRgb face = image.pixel(639, 479);
        EXPECT_NE(image.pixel(10, 0), face);
        // This point lies outside the button, which covers only 10 to 13 by 0 to 2.
        EXPECT_EQ(image.pixel(20, 10), face) << "the bad bitmap is left out";
    }
}

// A missing include is told once, its path with "/", and nothing else of the
// start-up reaches stderr unless asked for.
TEST_F(RenderTest, StderrTellsEachProblemOnceInPlainWords)
{
    // The doubled backslash is a single one in the script, so the include reads sub\gone.wdl,
    // while the message must show it as "sub/gone.wdl".
    WriteFile(dir_, "tidy.wdl",
              "include <sub\\gone.wdl>;\nBMAP back = <back.bmp>;\n"
              "PANEL tidy\n{\n  bmap = back;\n  flags = visible;\n}\n");
    const QStringList args{"--render", "panel:tidy", "--out", dir_.filePath("tidy.png"),
                           dir_.filePath("tidy.wdl")};
    const BuilderRun run = RunBuilder(args);
    // A missing include leaves the status at 0 as long as the object asked for can be drawn; a
    // picture that can't be read gives 1.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.count("gone.wdl"), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("\"sub/gone.wdl\"")) << run.err.toStdString();
    for (const char *internal : {"Velkoraroot", "VelkoraPaneleditor", "additem", "gst.host"})
        EXPECT_FALSE(run.err.contains(internal)) << internal << " in " << run.err.toStdString();
    const BuilderRun verbose = RunBuilder(QStringList{"--verbose"} + args);
    EXPECT_EQ(verbose.status, 0);
    // Shows that such messages do exist, so their absence in the first run means they were held
    // back.
    EXPECT_TRUE(verbose.err.contains("gst.host")) << verbose.err.toStdString();
}

// The same picture on the command line as in the editor: fog is drawn when
// asked, and a view of size 0 covers the screen in both.
TEST_F(RenderTest, FogAndASizeOfNothingShowAsInTheEditor)
{
    WriteFile(dir_, "fog.wdl",
              "VIEW misty\n{\n  size_x = 0;\n  size_y = 0;\n  fog = 100;\n  flags = visible;\n}\n");
    const QString script = dir_.filePath("fog.wdl");
    const QString plain = dir_.filePath("plain.png"), fog = dir_.filePath("fog.png");
    // The two runs differ only in --fog, so a difference between the pictures can come only from
    // the fog. Without the option the view's fog = 100 is not drawn.
    ASSERT_EQ(RunBuilder({"--render", "view:misty", "--out", plain, script}).status, 0);
    ASSERT_EQ(RunBuilder({"--render", "view:misty", "--out", fog, "--fog", script}).status, 0);
    const QImage a = QImage(plain).convertToFormat(QImage::Format_RGB888);
    const QImage b = QImage(fog).convertToFormat(QImage::Format_RGB888);
    EXPECT_NE(a, b) << "fog changes the frame";
    for (const QPoint p : {QPoint(0, 0), QPoint(639, 479), QPoint(320, 240)})
        EXPECT_NE(a.pixel(p), qRgb(0, 0, 0)) << "size 0: the whole screen, at " << p.x();
}

} // namespace
} // namespace velkora::host::test
