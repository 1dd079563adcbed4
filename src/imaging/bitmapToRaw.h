#pragma once
// Decoded pictures as the renderers hold them.
#include "imaging/imageDecoder.h"
#include "model/rawBitmap.h"

#include <QImage>

#include <string>

namespace velkora
{

// The picture's pixels as columns. Keyed by near-black, a pixel whose red,
// green and blue are all below 10 is transparent and the others opaque; keyed
// by alpha, each pixel keeps the picture's alpha (non-premultiplied). A
// picture marked transparent is transparent throughout. A null picture gives
// an empty result.
TRawBitmap BitmapToRaw(QImage picture, bool markedTransparent = false,
                       Keying keying = Keying::NearBlack);
TRawBitmap BitmapToRaw(const DecodedPicture &picture, bool markedTransparent = false);

// A picture in the editor's picture type, or the reason its file is refused.
struct RawPicture {
    TRawBitmap raw;
    std::string refusal; // Windows-1252; empty when decoded
    bool Refused() const { return !refusal.empty(); }
};

// One row of blue, green, red bytes into raw pixels, keyed by near-black.
void Bgr24RowToRaw(const uchar *from, std::uint32_t *to, int width);

} // namespace velkora
