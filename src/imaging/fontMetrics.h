#pragma once
// The measures of a font's character cell, shared by resource resolution and
// the renderers.
#include "model/editorModel.h"

#include <QFont>
#include <QSize>

#include <cstdint>
#include <string>

namespace velkora
{

// A TrueType face whose character cell (ascent plus descent) is `cellHeight`
// pixels tall; a negative `cellHeight` gives the em height instead, as the
// drawing of texts asks for with -size.
QFont FontForCellHeight(const std::string &face, int cellHeight, std::uint8_t style);

// One character cell: for a TrueType font the extent of "9", otherwise
// size × height.
QSize FontCellSize(const TFont &font);

} // namespace velkora
