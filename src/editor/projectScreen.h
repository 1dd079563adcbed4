#pragma once
// The project's game screen as the Screen view shows it: its size, chosen
// from the common ones or given, remembered per project folder in the
// settings, and the panels and texts of the project in script order.
#include "editor/gameScreen.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <string>
#include <vector>

namespace velkora
{

class TGSTCommon;

// The largest screen side the view composes: a screen of 4096 x 4096 is
// 48 MiB in 24 bits, and no game of the engine draws more.
constexpr int MaxScreenSide = 4096;
// The size a project without a stored one starts with.
inline constexpr QSize DefaultScreenSize{640, 480};

// 640 x 480, 800 x 600, 1024 x 768, 1280 x 720 and 1920 x 1080.
const std::vector<QSize> &StandardScreenSizes();
// "1024 x 768" as the chooser shows it.
std::string ScreenSizeText(QSize size);
// "1024x768", "1024 x 768" or with "×" (in Windows-1252 or UTF-8); none for
// anything else, or a side outside 1 to MaxScreenSide.
std::optional<QSize> ParseScreenSize(const std::string &text);

// The size stored for the project in folder `project` (the host's
// $ProjectPath$), else DefaultScreenSize; a stored value that does not read
// as a size counts as none.
QSize ReadProjectScreenSize(const std::string &project);
void WriteProjectScreenSize(const std::string &project, QSize size);
// The settings value's name for a project folder.
std::string ProjectScreenValueName(const std::string &project);

// Where a screen of `screen` pixels is drawn in `area`: at its top left,
// shrunk to fit where it is larger (never enlarged), and back from a point
// of the view to the screen's pixel under it.
struct ScreenFit {
    QRect target;
    QSize screen;
    QPoint ToScreen(QPoint viewPoint) const;
};
ScreenFit FitScreen(QSize screen, const QRect &area);

// The panels and texts the host knows, in script order: by the order in
// which their scripts first appear, then by line.
std::vector<ScreenObject> ProjectScreenObjects(TGSTCommon &channel);

} // namespace velkora
