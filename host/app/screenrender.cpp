/*
 * Takes the --render-screen command from its options to the PNG file. The option functions declare
 * the switches, check that they fit together and store them in the CommandLine, which
 * RenderScreen() then works from. That opens the scripts, gathers their panels and texts in script
 * order, lets a GameScreen read and compose them, and writes the image. Problems met on the way
 * are collected and printed as warnings before the exit status is decided.
 */
#include "screenrender.h"

#include "collectingdialogs.h"
#include "headless.h"
#include "host.h"
#include "objectrender.h"

#include "editor/gameScreen.h"
#include "model/causes.h"
#include "model/objectKind.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/pluginState.h"

#include <QRegularExpression>

namespace velkora::host
{

std::optional<QSize> ParseScreenSize(const QString &text)
{
    // Accepts "800x600" as well as " 800 X 600 ". Five digits at most keep toInt() from
    // overflowing; a size such as 99999x10 passes the pattern and is refused by the range below.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,5})\\s*[xX]\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
    // A screen no game has would only cost memory.
    if (w < 1 || h < 1 || w > 8192 || h > 8192)
        return std::nullopt;
    return QSize(w, h);
}

void AddScreenOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {QStringLiteral("render-screen"),
         QStringLiteral("Write the game's screen at start, every panel and text drawn then in "
                        "layer order, to this PNG file."),
         QStringLiteral("file")},
        {QStringLiteral("include-hidden"),
         QStringLiteral("--render-screen draws the objects that start hidden too.")},
    });
}

bool ScreenRenderAsked(const QCommandLineParser &parser)
{
    return parser.isSet(QStringLiteral("render-screen"));
}

// Returns the message to show, or an empty string when the options fit together, also when no
// screen was asked for.
QString ReadScreenOptions(const QCommandLineParser &parser, CommandLine &command)
{
    if (!ScreenRenderAsked(parser)) {
        if (parser.isSet(QStringLiteral("include-hidden")))
            return QStringLiteral("--include-hidden goes with --render-screen.");
        return {};
    }
    command.screenFile = parser.value(QStringLiteral("render-screen"));
    if (command.screenFile.isEmpty())
        return QStringLiteral("--render-screen needs a file name.");
    command.includeHidden = parser.isSet(QStringLiteral("include-hidden"));
    return {};
}

int RenderScreen(Host &host, const CommandLine &command, QTextStream &err)
{
    if (!OpenCommandScripts(host, command.scripts, err))
        return 1;
    // The renderer sets up the plug-in's layers on this host, with settings
    // of their own, for as long as it lives.
    ObjectRenderer renderer(host);
    std::vector<velkora::ScreenObject> objects;
    for (const Element &e : ObjectsInScriptOrder(host.workspace())) {
        const std::optional<velkora::ObjectKind> kind =
            velkora::KindOfWord(e.kind.toLower().toStdString());
        // Kinds the editor does not know and Views are left out; the screen is put together from
        // panels and texts alone.
        if (kind && *kind != velkora::ObjectKind::View)
            objects.push_back({*kind, velkora::FromQString(e.name)});
    }
    velkora::GameScreen screen;
    QImage image;
    CollectingDialogs telling;
    // The renderer has installed dialogs of its own. They are swapped out while the screen is
    // read, so that its messages land in `telling`, and put back before the renderer is destroyed.
    velkora::Dialogs *before = velkora::InstalledDialogs();
    velkora::SetDialogs(&telling);
    velkora::Guarded([&] {
        // Without a channel nothing is read, but Compose() still runs on the empty screen.
        if (velkora::TGSTCommon *channel = velkora::ChannelIfAny())
            screen.Read(*channel, objects);
        velkora::ScreenOptions options;
        options.size = command.screenSize;
        options.includeHidden = command.includeHidden;
        image = screen.Compose(options);
    });
    velkora::SetDialogs(before);
    for (const std::string &cause : screen.ReadCauses().Folded())
        telling.messages << velkora::ToQString(cause);
    // The same cause can come both from a dialog and from the reading; it is told once.
    telling.messages.removeDuplicates();
    for (const QString &c : telling.messages)
        err << "warning: " << c << '\n';
    // Tested after the warnings are out, so that the reasons stand above the failure they explain.
    if (image.isNull() || telling.failed) {
        err << "gst-builder: the screen could not be composed.\n";
        return 1;
    }
    if (!image.save(command.screenFile, "PNG")) {
        err << "gst-builder: cannot write \"" << command.screenFile << "\".\n";
        return 1;
    }
    return 0;
}

} // namespace velkora::host
