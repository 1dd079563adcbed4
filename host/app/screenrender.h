#pragma once
#include "commandline.h"

#include <QCommandLineParser>
#include <QSize>
#include <QString>
#include <QTextStream>

#include <optional>

namespace velkora::host
{

class Host;

// "WxH", each from 1 to 8192; none for anything else.
std::optional<QSize> ParseScreenSize(const QString &text);

// The options --render-screen FILE, --size WxH and --include-hidden.
void AddScreenOptions(QCommandLineParser &parser);
bool ScreenRenderAsked(const QCommandLineParser &parser);
// Reads them into `command`; the usage error, or empty.
QString ReadScreenOptions(const QCommandLineParser &parser, CommandLine &command);

// --render-screen: the game's screen at start, every panel and text that is
// drawn then composed in layer order, as a PNG file. The exit status as for
// --render.
int RenderScreen(Host &host, const CommandLine &command, QTextStream &err);

} // namespace velkora::host
