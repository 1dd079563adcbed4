#pragma once
#include <QIcon>
#include <QString>

namespace velkora::host
{

// gst-builder's whole program: options, host, plug-ins and window, or one of
// the commands that run without a window (see commandline.h; --help lists
// them all).
//
// --quit-after-load opens everything, loads the plug-ins, closes the window
// as a user would and exits: 0 when every script opened and the scripts
// were indexed without a problem, 1 otherwise. Wrong usage exits with 2.
int RunGstBuilder(int argc, char **argv);

// Where the plug-ins are looked for without --plugins: the installed plug-in
// folder beside the program's folder when there is one (an installed tree),
// else the program's own folder (the build tree).
QString DefaultPluginFolder(const QString &programFolder);

// The file of the window's icon: the installed one below the program's
// folder, else the one the build put beside it; empty when there is neither
// (the icon theme's is taken then).
QString ProgramIconFile(const QString &programFolder);
// The icon of a file, read when a picture of it is first asked for.
QIcon IconReadWhenAsked(const QString &file);

} // namespace velkora::host
