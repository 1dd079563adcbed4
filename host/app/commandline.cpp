/*
 * Turns the program's arguments into a CommandLine that tells the caller which mode to run and
 * with what settings. ParseCommandLine declares the options, lets Qt split the arguments, then
 * refuses combinations and values that do not fit before it picks a mode; the first problem found
 * ends the work with a text in usageError. The options for rendering a whole screen are declared,
 * recognised and read by functions called from here. RunsWithoutWindow is a separate, much simpler
 * scan of the raw argv, and its list of options has to agree with the commands the parser knows.
 */
#include "commandline.h"
#include "screenrender.h"

#include "model/objectKind.h"
#include "scriptcheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

namespace velkora::host
{

namespace
{

// Accepts a word only when the script model knows it as a kind of object. The caller passes it
// trimmed and in lower case.
bool IsObjectKind(const QString &kind)
{
    return velkora::KindOfWord(kind.toStdString()).has_value();
}

} // namespace

// Look at usageError before mode: most refusals return while mode still has its default, Window,
// and a refused --render has its mode set already. Settings read before the refusal stay filled
// in, so a result with a usageError is only partly valid.
CommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Script workbench for WDL game scripts, with the plug-ins of its plug-in folder.\n"
        "\n"
        "Without --list or --render it opens its window on the scripts given (or on the\n"
        "scripts of the last session). --list and --render run without a window:\n"
        "  gst-builder --list main.wdl\n"
        "  gst-builder --render panel:status_panel --out status.png main.wdl\n"
        "  gst-builder --render-all gallery main.wdl\n"
        "  gst-builder --check main.wdl\n"
        "Exit status: 0 done, 1 a script or object could not be found or read\n"
        "(--check: errors found), 2 wrong usage."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption plugins(QStringLiteral("plugins"),
                                     QStringLiteral("Load the plug-ins of this folder."),
                                     QStringLiteral("dir"));
    const QCommandLineOption engine(QStringLiteral("engine-version"),
                                    QStringLiteral("Engine version and edition the plug-ins "
                                                   "are told (default \"A6 Pro\")."),
                                    QStringLiteral("text"));
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("Language of the plug-ins (default \"english\")."), QStringLiteral("name"));
    const QCommandLineOption project(
        QStringLiteral("project"),
        QStringLiteral("Project folder (default: the folder of the first script)."),
        QStringLiteral("dir"));
    const QCommandLineOption quit(QStringLiteral("quit-after-load"),
                                  QStringLiteral("Load everything, then close and exit: 0 when "
                                                 "every script opened without a problem."));
    const QCommandLineOption list(
        QStringLiteral("list"),
        QStringLiteral("Print every PANEL, TEXT and VIEW of the scripts with its file and line."));
    const QCommandLineOption render(
        QStringLiteral("render"),
        QStringLiteral("Write the preview of one object (KIND is text, panel or view) to the "
                       "PNG file given with --out."),
        QStringLiteral("kind:name"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("The PNG file that --render writes."),
                                 QStringLiteral("file"));
    const QCommandLineOption tick(
        QStringLiteral("tick"),
        QStringLiteral("The frame of a view's scene that --render draws (default 0)."),
        QStringLiteral("n"));
    const QCommandLineOption renderAll(
        QStringLiteral("render-all"),
        QStringLiteral("Write a PNG of every object and an index.html that shows them into "
                       "this folder."),
        QStringLiteral("dir"));
    // Both names belong to one option, so isSet(jobs) and value(jobs) answer for -j as well as for
    // --jobs.
    const QCommandLineOption jobs(
        QStringList{QStringLiteral("j"), QStringLiteral("jobs")},
        QStringLiteral("--render-all draws this many objects at once, each in a process of its "
                       "own (default: one a processor core)."),
        QStringLiteral("n"));
    // Kept out of the help text because the program passes it to its own worker processes; it is
    // no option for users.
    QCommandLineOption worker(QStringLiteral("render-worker"), QString());
    worker.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption baseline(
        QStringLiteral("baseline"),
        QStringLiteral("--render-all compares each picture with the one of the same object in "
                       "this earlier gallery; exit status 1 when any changed."),
        QStringLiteral("old_dir"));
    const QCommandLineOption tolerance(
        QStringLiteral("tolerance"),
        QStringLiteral("Pixels a picture may differ in and still count as unchanged (default 0)."),
        QStringLiteral("n"));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("List what would go wrong in the game or the editors, one problem a line: "
                       "file:line:column: error|warning: text [id]."));
    const QCommandLineOption werror(QStringLiteral("werror"),
                                    QStringLiteral("--check counts warnings as errors."));
    const QCommandLineOption ignore(QStringLiteral("ignore"),
                                    QStringLiteral("--check leaves out the problems of this id "
                                                   "(the README lists them)."),
                                    QStringLiteral("id"));
    const QCommandLineOption size(
        QStringLiteral("size"),
        QStringLiteral("The screen size of --check and --render-screen, WxH (default 640x480)."),
        QStringLiteral("WxH"));
    const QCommandLineOption fog(
        QStringLiteral("fog"),
        QStringLiteral("Draw views with fog, as the View editor's \"fog\" box does."));
    const QCommandLineOption asStarted(
        QStringLiteral("as-started"),
        QStringLiteral("Follow the visible flags: an object that starts hidden shows nothing "
                       "(by default it is drawn as the game draws it once shown)."));
    const QCommandLineOption background(
        QStringLiteral("background"),
        QStringLiteral("Background of panels and texts: standard (the default), black, "
                       "checkerboard, a colour #rrggbb or bmap:NAME (a BMAP of the scripts)."),
        QStringLiteral("background"));
    const QCommandLineOption verbose(
        QStringLiteral("verbose"),
        QStringLiteral("Write the whole log to stderr, the plug-ins' start-up included."));
    // An option missing from this list would be refused by parse() as unknown, even though its
    // object exists above.
    parser.addOptions({plugins,  engine,    language,   project,   quit,   list,
                       render,   out,       tick,       renderAll, jobs,   worker,
                       baseline, tolerance, check,      werror,    ignore, size,
                       fog,      asStarted, background, verbose});
    // Has to come before helpText() and parse() below, or the screen options would be absent from
    // the help and refused when given.
    AddScreenOptions(parser);
    parser.addPositionalArgument(QStringLiteral("scripts"), QStringLiteral("Scripts to open."),
                                 QStringLiteral("[script...]"));

    CommandLine cl;
    // Both texts are filled in before anything can return, so the caller has them for a usage
    // error as well as for the help and version modes.
    cl.versionText =
        QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n';
    cl.helpText = parser.helpText();
    // parse() only reports a failure, where process() would print the message and end the program
    // itself. The caller thus decides on the output and the exit status.
    if (!parser.parse(arguments)) {
        cl.usageError = parser.errorText();
        return cl;
    }
    // Help and version win over the checks of combinations below, so "--help --list --check" still
    // shows the help. An unknown option beside --help has already been refused by parse().
    if (parser.isSet(help)) {
        cl.mode = CommandLine::Mode::Help;
        return cl;
    }
    if (parser.isSet(version)) {
        cl.mode = CommandLine::Mode::Version;
        return cl;
    }
    // These four are set only when the option was given, so the caller can tell a missing option,
    // for which it picks the default, from one given with an empty value.
    if (parser.isSet(plugins))
        cl.pluginFolder = parser.value(plugins);
    if (parser.isSet(engine))
        cl.engineVersion = parser.value(engine);
    if (parser.isSet(language))
        cl.language = parser.value(language);
    if (parser.isSet(project))
        cl.projectFolder = parser.value(project);
    cl.quitAfterLoad = parser.isSet(quit);
    cl.verbose = parser.isSet(verbose);
    cl.scripts = parser.positionalArguments();

    // Counts the commands that run without a window: 0 means the window, 1 a single command, and
    // "--list --check" gives 2 and is refused. A new command has to be added to this sum, to the
    // choice of mode below and to the list in RunsWithoutWindow.
    const int commands = int(parser.isSet(list)) + int(parser.isSet(render)) +
                         int(parser.isSet(renderAll)) + int(parser.isSet(check)) +
                         int(ScreenRenderAsked(parser));
    if (commands > 1) {
        cl.usageError = QStringLiteral(
            "--list, --render, --render-all, --check and --render-screen exclude each other.");
        return cl;
    }
    if (commands == 1 && cl.quitAfterLoad) {
        cl.usageError = QStringLiteral("--quit-after-load is for the window; --list and "
                                       "--render run without one.");
        return cl;
    }
    // An option that would have no effect is refused rather than ignored. The checks that follow
    // do the same for the options of the other commands.
    if (!parser.isSet(render) && (parser.isSet(out) || parser.isSet(tick))) {
        cl.usageError = QStringLiteral("--out and --tick go with --render.");
        return cl;
    }
    if (!parser.isSet(check) && (parser.isSet(werror) || parser.isSet(ignore))) {
        cl.usageError = QStringLiteral("--werror and --ignore go with --check.");
        return cl;
    }
    if (!parser.isSet(check) && !ScreenRenderAsked(parser) && parser.isSet(size)) {
        cl.usageError = QStringLiteral("--size goes with --check or --render-screen.");
        return cl;
    }
    cl.warningsAreErrors = parser.isSet(werror);
    // values() gives every occurrence, so "--ignore a --ignore b" is checked id by id and both are
    // kept in that order. One unknown id refuses the whole command line.
    for (const QString &id : parser.values(ignore)) {
        if (!IsCheckId(id)) {
            cl.usageError = QStringLiteral("--ignore takes a check id (the README lists them), "
                                           "not \"%1\".")
                                .arg(id);
            return cl;
        }
        cl.ignored << id;
    }
    // Without --size the 640x480 that CommandLine starts with stays in place.
    if (parser.isSet(size)) {
        const std::optional<QSize> screen = ParseScreenSize(parser.value(size));
        if (!screen) {
            cl.usageError = QStringLiteral("--size takes WxH, each from 1 to 8192 (not \"%1\").")
                                .arg(parser.value(size));
            return cl;
        }
        cl.screenSize = *screen;
    }
    if (!parser.isSet(renderAll) && (parser.isSet(jobs) || parser.isSet(worker))) {
        cl.usageError = QStringLiteral("-j goes with --render-all.");
        return cl;
    }
    // The two conditions form a chain: --tolerance needs --baseline, which needs --render-all.
    // "--render-all dir --tolerance 3" passes the first condition and is stopped by the second.
    if ((!parser.isSet(renderAll) && parser.isSet(baseline)) ||
        (!parser.isSet(baseline) && parser.isSet(tolerance))) {
        cl.usageError = QStringLiteral("--baseline goes with --render-all, --tolerance with "
                                       "--baseline.");
        return cl;
    }
    // value() of an option that was not given is empty, so an empty baselineFolder stands for no
    // comparison. That is why an empty folder given by the user is refused here.
    cl.baselineFolder = parser.value(baseline);
    if (parser.isSet(baseline) && cl.baselineFolder.isEmpty()) {
        cl.usageError = QStringLiteral("--baseline needs a folder.");
        return cl;
    }
    if (parser.isSet(tolerance)) {
        bool ok = false;
        // ok becomes false for text such as "12px" and for a number too large for the type, so
        // neither can pass as a tolerance of 0.
        cl.tolerance = parser.value(tolerance).toLongLong(&ok);
        if (!ok || cl.tolerance < 0) {
            cl.usageError = QStringLiteral("--tolerance takes a number of pixels from 0 on "
                                           "(not \"%1\").")
                                .arg(parser.value(tolerance));
            return cl;
        }
    }
    if (parser.isSet(jobs)) {
        bool ok = false;
        cl.jobs = parser.value(jobs).toInt(&ok);
        // A 0 from the user is refused because jobs == 0 already means that no number was given
        // and one process a core is to be used.
        if (!ok || cl.jobs < 1 || cl.jobs > 1024) {
            cl.usageError = QStringLiteral("-j takes a number of jobs from 1 to 1024 (not \"%1\").")
                                .arg(parser.value(jobs));
            return cl;
        }
    }
    cl.renderWorker = parser.isSet(worker);
    if (!parser.isSet(render) && !parser.isSet(renderAll) &&
        (parser.isSet(fog) || parser.isSet(asStarted) || parser.isSet(background))) {
        cl.usageError = QStringLiteral(
            "--fog, --as-started and --background go with --render or --render-all.");
        return cl;
    }
    cl.fog = parser.isSet(fog);
    cl.asStarted = parser.isSet(asStarted);
    if (parser.isSet(background)) {
        // The parser's empty result means the text was not understood; only a background that was
        // understood replaces the default in cl.
        const std::optional<velkora::PreviewBackground> b =
            velkora::ParseBackground(parser.value(background).toStdString());
        if (!b) {
            cl.usageError = QStringLiteral("--background takes standard, black, checkerboard, a "
                                           "colour #rrggbb or bmap:NAME (not \"%1\").")
                                .arg(parser.value(background));
            return cl;
        }
        cl.background = *b;
    }
    // An empty text means the screen options are in order. This runs before the return for the
    // window mode, so a wrong screen option also stops a start that would open the window.
    if (cl.usageError = ReadScreenOptions(parser, cl); !cl.usageError.isEmpty())
        return cl;
    // The window may start without scripts; the commands below all need at least one.
    if (commands == 0)
        return cl;

    if (cl.scripts.isEmpty()) {
        cl.usageError = QStringLiteral("Name at least one script to read.");
        return cl;
    }
    // Exactly one command is set by now, so the order of these branches does not matter, and the
    // last one can only be --render.
    if (parser.isSet(list)) {
        cl.mode = CommandLine::Mode::List;
    } else if (parser.isSet(check)) {
        cl.mode = CommandLine::Mode::Check;
    } else if (ScreenRenderAsked(parser)) {
        cl.mode = CommandLine::Mode::RenderScreen;
    } else if (parser.isSet(renderAll)) {
        cl.mode = CommandLine::Mode::RenderAll;
        cl.outFolder = parser.value(renderAll);
        // No return is needed here: nothing follows this branch but the return at the end, which
        // hands back the usageError.
        if (cl.outFolder.isEmpty())
            cl.usageError = QStringLiteral("--render-all needs a folder.");
    } else {
        cl.mode = CommandLine::Mode::Render;
        const QString object = parser.value(render);
        // Splits at the first colon: "Panel:status_panel" has it at 5, which gives the kind
        // "panel" and the name "status_panel". The name keeps its case and any further colons.
        // Without a colon indexOf() gives -1, left(-1) returns the whole text and the name stays
        // empty, which the next check refuses.
        const qsizetype colon = object.indexOf(u':');
        cl.renderKind = object.left(colon).trimmed().toLower();
        cl.renderName = colon < 0 ? QString() : object.mid(colon + 1).trimmed();
        if (colon < 0 || !IsObjectKind(cl.renderKind) || cl.renderName.isEmpty()) {
            cl.usageError = QStringLiteral("--render takes KIND:NAME, KIND being text, panel or "
                                           "view (not \"%1\").")
                                .arg(object);
            return cl;
        }
        // Checked after the object, so a wrong KIND:NAME is reported first when both are at fault.
        cl.outFile = parser.value(out);
        if (cl.outFile.isEmpty()) {
            cl.usageError = QStringLiteral("--render needs --out FILE.png.");
            return cl;
        }
        // Without --tick the frame stays 0. As above, ok catches text that is no number or does
        // not fit an int.
        if (parser.isSet(tick)) {
            bool ok = false;
            cl.tick = parser.value(tick).toInt(&ok);
            if (!ok || cl.tick < 0) {
                cl.usageError = QStringLiteral("--tick takes a whole number from 0 on (not "
                                               "\"%1\").")
                                    .arg(parser.value(tick));
                return cl;
            }
        }
    }
    return cl;
}

// Works on the plain argv and uses no Qt, so it can be called before an application object exists.
// It checks no usage: a command line that ParseCommandLine will refuse can still give true here.
bool RunsWithoutWindow(int argc, char **argv)
{
    // A command missing from this list would be started as if it needed a display.
    static const char *const headless[] = {"-h",           "--help",    "-?",     "--help-all",
                                           "-v",           "--version", "--list", "--render",
                                           "--render-all", "--check",   "--render-screen"};
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // What follows "--" is a script name even when it looks like an option, so "-- --list"
        // does not ask for a listing.
        if (std::strcmp(arg, "--") == 0)
            break;
        // The option has to end where the listed name ends or go on with "=". "--render=panel:a"
        // matches "--render", as its ninth character is "="; "--render-all" has a "-" there and
        // matches only its own entry. Reading arg[n] stays within the string because the first n
        // characters were found equal.
        for (const char *option : headless) {
            const size_t n = std::strlen(option);
            if (std::strncmp(arg, option, n) == 0 && (arg[n] == '\0' || arg[n] == '='))
                return true;
        }
    }
    return false;
}

} // namespace velkora::host
