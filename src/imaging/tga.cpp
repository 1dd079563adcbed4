#include "imaging/tga.h"

#include "imaging/pcx.h"
#include "imaging/decodedBitmap.h"
#include "platform/vocabulary.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace velkora
{
namespace
{

constexpr qint64 kHeaderSize = 18;

std::string TypeMessage(int imageType)
{
    switch (imageType) {
    case 0:
        return LangString(texts::ImagesTgaType0);
    case 1:
        return LangString(texts::ImagesTgaType1);
    case 3:
        return LangString(texts::ImagesTgaType3);
    case 9:
        return LangString(texts::ImagesTgaType9);
    case 10:
        return LangString(texts::ImagesTgaType10);
    case 11:
        return LangString(texts::ImagesTgaType11);
    default:
        return LangString(texts::ImagesTgaOther);
    }
}

} // namespace

DecodedPicture DecodeTga(QIODevice &in)
{
    using R = DecodedPicture;
    uint8_t raw[kHeaderSize];
    if (in.read(reinterpret_cast<char *>(raw), kHeaderSize) != kHeaderSize)
        return R::Refusal(LangString(texts::ImagesTgaTruncated));
    ByteCursor header(raw, sizeof raw);
    const int idLength = header.U8();
    const int colorMapType = header.U8();
    const int imageType = header.U8();
    header.SeekTo(12);
    const int width = header.U16();
    const int height = header.U16();
    const int depth = header.U8();
    const int descriptor = header.U8();
    // Low four bits: alpha bits per pixel; bit 5: the first row is the top row.
    const int alphaBits = descriptor & 0x0F;
    const bool topDown = (descriptor & 0x20) != 0;

    if (idLength != 0)
        return R::Refusal(LangString(texts::ImagesTgaImageId));
    if (colorMapType != 0)
        return R::Refusal(LangString(texts::ImagesTgaColormap));
    if (imageType != 2)
        return R::Refusal(TypeMessage(imageType));
    if (depth != 24 && depth != 32)
        return R::Refusal(LangFormat(texts::ImagesTgaDepth, {std::to_string(depth)}));
    // Writers leave the alpha depth of a 32-bit file at 0 as often as at 8.
    if (alphaBits != 0 && !(depth == 32 && alphaBits == 8))
        return R::Refusal(LangFormat(texts::ImagesTgaAlphaBits,
                                     {std::to_string(alphaBits), std::to_string(depth)}));

    const int64_t pixels = int64_t(width) * height;
    if (pixels > kMaxImagePixels)
        return R::Refusal(
            LangFormat(texts::ImagesTgaTooLarge, {std::to_string(width), std::to_string(height)}));
    if (pixels == 0)
        return R{};

    const int bytesPerPixel = depth / 8;
    const int64_t rowBytes = int64_t(width) * bytesPerPixel;
    // Refuse a file too short for its header's picture before allocating it.
    if (!in.isSequential() && in.size() - in.pos() < rowBytes * height)
        return R::Refusal(LangString(texts::ImagesTgaTruncated));

    QImage image(width, height, bytesPerPixel == 3 ? QImage::Format_BGR888 : QImage::Format_ARGB32);
    if (image.isNull())
        return R::Refusal(LangString(texts::ImagesTgaNoMemory));
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    bool anyAlpha = false;
    for (int i = 0; i < height; ++i) {
        if (in.read(reinterpret_cast<char *>(row.data()), rowBytes) != rowBytes)
            return R::Refusal(LangString(texts::ImagesTgaTruncated));
        uint8_t *dst = image.scanLine(topDown ? i : height - 1 - i);
        if (bytesPerPixel == 3) {
            std::memcpy(dst, row.data(), size_t(rowBytes));
            continue;
        }
        auto *argb = reinterpret_cast<QRgb *>(dst);
        for (int x = 0; x < width; ++x) {
            const uint8_t *p = row.data() + 4 * x;
            argb[x] = qRgba(p[2], p[1], p[0], p[3]);
            anyAlpha = anyAlpha || p[3] != 0;
        }
    }
    R out;
    out.keying = (bytesPerPixel == 4 && anyAlpha) ? Keying::Alpha : Keying::NearBlack;
    out.image = std::move(image);
    return out;
}

const ImageDecoder &TgaDecoder()
{
    struct Tga final : ImageDecoder {
        const char *Format() const override { return "TGA"; }
        DecodedPicture Decode(QIODevice &in) const override { return DecodeTga(in); }
    };
    static const Tga decoder;
    return decoder;
}

} // namespace velkora
