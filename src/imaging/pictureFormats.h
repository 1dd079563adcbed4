#pragma once
// Chooses the decoder of a picture file by its extension.
#include "imaging/bitmapToRaw.h"
#include "imaging/imageDecoder.h"

#include <string>

namespace velkora
{

// The extension with its dot, as written ("" when the last name has none).
// Both "\" and "/" separate folders.
std::string ExtractFileExt(const std::string &fileName);

// The decoder of an extension with its dot, in any letter case (scripts of
// real games write "<LUDVIG.BMP>"); nullptr for a format without one.
const ImageDecoder *DecoderForExtension(const std::string &ext);

// Whether the extension is one pictures are stored under, decodable or not.
bool IsPictureExtension(const std::string &ext);

// The picture in the file (found through ResolvePath, so "\" and another
// letter case still open it), or the refusal: a file that is missing, not a
// regular file, empty or unreadable, of a format without a decoder, or one its
// decoder refuses. Shows nothing and throws nothing for bad input.
DecodedPicture LoadImageFile(const std::string &fileName);

// The same picture in the editor's picture type, as BitmapToRaw(LoadImageFile)
// gives it; formats that can are decoded straight into it.
RawPicture LoadRawImageFile(const std::string &fileName);

} // namespace velkora
