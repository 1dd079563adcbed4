#pragma once
// Uncompressed true-colour TGA files of 24 or 32 bits per pixel, in either row
// order; every other kind is refused.
#include "imaging/imageDecoder.h"

#include <QIODevice>

namespace velkora
{

// A 24-bit file gives Format_BGR888 keyed by near-black; a 32-bit one gives
// Format_ARGB32 keyed by its alpha, unless every alpha byte is 0 (writers that
// store no alpha leave it so), which is keyed by near-black. A width or
// height of 0 gives a null image without a refusal.
DecodedPicture DecodeTga(QIODevice &in);
const ImageDecoder &TgaDecoder();

} // namespace velkora
