#pragma once
// What the names in a definition stand for: the pixels of a BMAP, the font of
// a FONT and the texts of STRING objects, found through the host's element
// list. Missing objects and files are told in a message box; the lookups then
// return what they have.
#include "imaging/bitmapToRaw.h"
#include "imaging/fontMetrics.h"
#include "model/editorModel.h"
#include "platform/hostChannel.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace velkora
{

// Bounds for text read from a script: lines are read in pieces of at most
// MaxScriptLineBytes (only the first piece of a definition's line is searched
// for the file or string name), and a string's content ends after
// MaxStringContentBytes.
inline constexpr std::size_t MaxScriptLineBytes = std::size_t(1) << 20;
inline constexpr std::size_t MaxStringContentBytes = std::size_t(4) << 20;

// The decoded pixels of the file of the BMAP object `name`; empty when the
// object or its file is missing (both told) or the file has no picture.
TRawBitmap LoadBmap(TGSTCommon &channel, const std::string &name);
TRawBitmap LoadBmap(const std::string &name);
TBmap LoadBmapRecord(TGSTCommon &channel, const std::string &name);
TBmap LoadBmapRecord(const std::string &name);

// Fills `font` from the FNT or FONT object `name`: a bitmap font ("<file>",
// then character width and height) or a TrueType font (the face in quotes,
// then size and style bits). Fields the definition does not set keep their
// values.
void LoadFont(TGSTCommon &channel, const std::string &name, TFont &font);
void LoadFont(const std::string &name, TFont &font);

// The texts of the first `count` STRING objects of the comma-separated
// `names`, each followed by CR LF, with \" \n and \\ resolved.
std::string LoadStrings(TGSTCommon &channel, const std::string &names, int count);
std::string LoadStrings(const std::string &names, int count);

} // namespace velkora
