#pragma once
// The one interface every picture format is decoded through. A decoder
// returns a picture or the reason it refuses the file, and shows nothing: the
// caller decides how the user hears of it.
#include <QIODevice>
#include <QImage>

#include <string>

namespace velkora
{

// How a decoded picture tells its transparent pixels.
enum class Keying {
    NearBlack, // red, green and blue all below 10 (pictures without alpha)
    Alpha,     // the image's own alpha; its format is Format_ARGB32
};

struct DecodedPicture {
    // Null when refused, or for a picture of no pixels.
    QImage image;
    Keying keying = Keying::NearBlack;
    // Windows-1252 text of the refusal; empty when decoded.
    std::string refusal;

    bool Refused() const { return !refusal.empty(); }
    static DecodedPicture Refusal(std::string why)
    {
        DecodedPicture p;
        p.refusal = std::move(why);
        return p;
    }
};

class ImageDecoder
{
  public:
    virtual ~ImageDecoder() = default;
    // The format's name as the user knows it ("PCX").
    virtual const char *Format() const = 0;
    // Reads from the device's current position. Never throws for bad input.
    virtual DecodedPicture Decode(QIODevice &in) const = 0;
};

// Palette pictures of 8 bits per pixel key their transparency by colour index
// 0: an Format_ARGB32 copy of `colours` whose alpha is 0 where `indexAt`
// gives 0, 255 elsewhere.
template <typename IndexAt> DecodedPicture KeyedByIndexZero(const QImage &colours, IndexAt indexAt)
{
    DecodedPicture out;
    out.image = colours.convertToFormat(QImage::Format_ARGB32);
    out.keying = Keying::Alpha;
    for (int y = 0; y < out.image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.image.scanLine(y));
        for (int x = 0; x < out.image.width(); ++x)
            row[x] = indexAt(x, y) == 0 ? (row[x] & 0x00FFFFFFu) : (row[x] | 0xFF000000u);
    }
    return out;
}

} // namespace velkora
