#pragma once
// Uncompressed true-colour TGA files of 24 or 32 bits per pixel, in either row
// order; every other kind is refused.
#include "imaging/imageDecoder.h"
#include "imaging/bitmapToRaw.h"

#include <QIODevice>

#include <optional>

namespace velkora
{

// A 24-bit file gives Format_BGR888 keyed by near-black; a 32-bit one gives
// Format_ARGB32 keyed by its alpha, unless every alpha byte is 0 (writers that
// store no alpha leave it so), which is keyed by near-black. A width or
// height of 0 gives a null image without a refusal.
DecodedPicture DecodeTga(QIODevice &in);
const ImageDecoder &TgaDecoder();

// A 24-bit file read straight into the editor's picture type, as
// BitmapToRaw(DecodeTga(in)) would give it without the picture between;
// the same refusals. For a 32-bit file, whose keying is known only after its
// last row, nothing: the device is put back where it was.
std::optional<RawPicture> DecodeTgaToRaw(QIODevice &in);

} // namespace velkora
