#pragma once
// IFF pictures: planar ILBM and chunky PBM, uncompressed or ByteRun1, of 1 to
// 8 bit planes, masked by a mask plane or by a transparent colour.
#include "imaging/imageDecoder.h"

#include <QIODevice>

namespace velkora
{

// Masked pictures are keyed by their mask or transparent colour, unmasked
// ones of 8 planes by colour index 0, the rest by near-black.
DecodedPicture DecodeIff(QIODevice &in);
const ImageDecoder &IffDecoder();

} // namespace velkora
