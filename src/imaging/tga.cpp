/*
 * Decodes uncompressed true-colour TGA pictures of 24 or 32 bits, either into a QImage with its
 * keying or straight into the editor's raw pixels. Both routes start with the same header check,
 * which leaves the device at the first pixel row, and both turn bottom-up files the right way
 * round while storing rows. The raw route takes 24-bit pictures only and hands others back with
 * the device rewound, so the caller can run the general decoder on the same device.
 */
#include "imaging/tga.h"

#include "imaging/pcx.h"
#include "imaging/decodedBitmap.h"
#include "imaging/bitmapToRaw.h"
#include "platform/vocabulary.h"

#include <QFileDevice>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace velkora
{
namespace
{

constexpr qint64 kHeaderSize = 18;

std::string TypeMessage(int imageType)
{
    // Type 2 has no case because ReadHeader accepts it and asks for a message only for other
    // types.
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

// Meaningful only when ReadHeader returned an empty text: topDown is set before the checks, the
// other fields after most of them.
struct TgaLayout {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    bool topDown = false;
};

// Reads and checks the header: the refusal, or an empty text with the layout
// of a picture whose rows the file holds.
std::string ReadHeader(QIODevice &in, TgaLayout &layout)
{
    uint8_t raw[kHeaderSize];
    if (in.read(reinterpret_cast<char *>(raw), kHeaderSize) != kHeaderSize)
        return LangString(texts::ImagesTgaTruncated);
    ByteCursor header(raw, sizeof raw);
    const int idLength = header.U8();
    const int colorMapType = header.U8();
    const int imageType = header.U8();
    // Skips bytes 3 to 11, the colour map specification and the image origin, which play no part
    // in decoding here.
    header.SeekTo(12);
    const int width = header.U16();
    const int height = header.U16();
    const int depth = header.U8();
    const int descriptor = header.U8();
    // Low four bits: alpha bits per pixel; bit 5: the first row is the top row.
    const int alphaBits = descriptor & 0x0F;
    layout.topDown = (descriptor & 0x20) != 0;

    // An image ID would lie between the header and the pixels. Both decoders read rows directly
    // after the 18 header bytes, so its length must be 0.
    if (idLength != 0)
        return LangString(texts::ImagesTgaImageId);
    if (colorMapType != 0)
        return LangString(texts::ImagesTgaColormap);
    if (imageType != 2)
        return TypeMessage(imageType);
    if (depth != 24 && depth != 32)
        return LangFormat(texts::ImagesTgaDepth, {std::to_string(depth)});
    // Writers leave the alpha depth of a 32-bit file at 0 as often as at 8.
    if (alphaBits != 0 && !(depth == 32 && alphaBits == 8))
        return LangFormat(texts::ImagesTgaAlphaBits,
                          {std::to_string(alphaBits), std::to_string(depth)});

    // Widened before multiplying: two 16-bit sides can give 65535 * 65535 = 4294836225, more than
    // a 32-bit int holds.
    const int64_t pixels = int64_t(width) * height;
    if (pixels > kMaxImagePixels)
        return LangFormat(texts::ImagesTgaTooLarge, {std::to_string(width), std::to_string(height)});
    layout.width = width;
    layout.height = height;
    layout.bytesPerPixel = depth / 8;
    // Refuse a file too short for its header's picture before allocating it.
    if (pixels != 0 && !in.isSequential() &&
        in.size() - in.pos() < int64_t(width) * layout.bytesPerPixel * height)
        return LangString(texts::ImagesTgaTruncated);
    return {};
}

} // namespace

// Reads one row at a time and refuses the whole picture if any row is short, so no partly filled
// image is returned. A width or height of 0 gives an empty result without a refusal.
DecodedPicture DecodeTga(QIODevice &in)
{
    using R = DecodedPicture;
    TgaLayout l;
    if (std::string refusal = ReadHeader(in, l); !refusal.empty())
        return R::Refusal(std::move(refusal));
    const int width = l.width;
    const int height = l.height;
    if (int64_t(width) * height == 0)
        return R{};
    const int bytesPerPixel = l.bytesPerPixel;
    const int64_t rowBytes = int64_t(width) * bytesPerPixel;

    // Format_BGR888 has the byte order of the file, so 24-bit rows need no conversion.
    QImage image(width, height, bytesPerPixel == 3 ? QImage::Format_BGR888 : QImage::Format_ARGB32);
    if (image.isNull())
        return R::Refusal(LangString(texts::ImagesTgaNoMemory));
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    bool anyAlpha = false;
    for (int i = 0; i < height; ++i) {
        // Going through scanLine respects the padding of QImage rows to 4 bytes: a 24-bit row 3
        // pixels wide has 9 bytes in the file but takes 12 in the image.
        uint8_t *dst = image.scanLine(l.topDown ? i : height - 1 - i);
        if (bytesPerPixel == 3) {
            if (in.read(reinterpret_cast<char *>(dst), rowBytes) != rowBytes)
                return R::Refusal(LangString(texts::ImagesTgaTruncated));
            continue;
        }
        if (in.read(reinterpret_cast<char *>(row.data()), rowBytes) != rowBytes)
            return R::Refusal(LangString(texts::ImagesTgaTruncated));
        auto *argb = reinterpret_cast<QRgb *>(dst);
        for (int x = 0; x < width; ++x) {
            // The file stores blue, green, red, alpha, hence the reversed indexes.
            const uint8_t *p = row.data() + 4 * x;
            argb[x] = qRgba(p[2], p[1], p[0], p[3]);
            anyAlpha = anyAlpha || p[3] != 0;
        }
    }
    R out;
    // When every alpha byte is 0 the channel carries no information, and keying by it would make
    // the whole picture transparent; such a picture is keyed like a 24-bit one.
    out.keying = (bytesPerPixel == 4 && anyAlpha) ? Keying::Alpha : Keying::NearBlack;
    out.image = std::move(image);
    return out;
}

// An empty optional means "use DecodeTga instead", whereas a refusal comes back as a filled
// RawPicture and is final.
std::optional<RawPicture> DecodeTgaToRaw(QIODevice &in)
{
    const qint64 start = in.pos();
    TgaLayout l;
    if (std::string refusal = ReadHeader(in, l); !refusal.empty())
        return RawPicture{{}, std::move(refusal)};
    // A 32-bit picture's keying is known only after its last row.
    if (l.bytesPerPixel != 3 || in.isSequential()) {
        // DecodeTga reads the header again, so the device must be back where it stood on entry.
        if (!in.seek(start))
            return RawPicture{{}, LangString(texts::ImagesTgaTruncated)};
        return std::nullopt;
    }
    const int width = l.width;
    const int height = l.height;
    if (int64_t(width) * height == 0)
        return RawPicture{};
    const int64_t rowBytes = int64_t(width) * 3;
    // The nothrow form gives null when memory runs out, which becomes a refusal instead of an
    // exception. The block is left uninitialised; the loops below write every row of it.
    std::unique_ptr<std::uint32_t[]> pixels(
        new (std::nothrow) std::uint32_t[std::size_t(width) * std::size_t(height)]);
    if (!pixels)
        return RawPicture{{}, LangString(texts::ImagesTgaNoMemory)};
    // A mapped file is converted from the system's cache without a copy.
    auto *file = dynamic_cast<QFileDevice *>(&in);
    // ReadHeader has already checked that the file holds this many bytes after the header. If the
    // device is not a file or mapping fails, the pointer is null and the buffered loop does the
    // work.
    if (uchar *mapped = file ? file->map(in.pos(), rowBytes * height) : nullptr) {
        for (int i = 0; i < height; ++i) {
            // For a bottom-up picture of height 3, file rows 0, 1, 2 go to picture rows 2, 1, 0.
            const int y = l.topDown ? i : height - 1 - i;
            Bgr24RowToRaw(mapped + size_t(i) * size_t(rowBytes),
                          pixels.get() + std::size_t(y) * std::size_t(width), width);
        }
        file->unmap(mapped);
        return RawPicture{TRawBitmap(width, height, std::move(pixels)), {}};
    }
    // Otherwise a few rows at a time: the read lands in the cache and is
    // converted from there into the picture's block.
    const int rowsAtOnce = int(std::max<int64_t>(1, std::min<int64_t>(height, 65536 / rowBytes)));
    // For a width of 1000 a row has 3000 bytes, so 65536 / 3000 gives 21 rows at once, and a
    // height of 50 is read as 21, 21 and 8. A row longer than 65536 bytes gives 0, which is raised
    // to 1 so that the loop advances.
    std::vector<uint8_t> rows(size_t(rowBytes) * size_t(rowsAtOnce));
    for (int i = 0; i < height; i += rowsAtOnce) {
        const int count = std::min(rowsAtOnce, height - i);
        if (in.read(reinterpret_cast<char *>(rows.data()), rowBytes * count) != rowBytes * count)
            return RawPicture{{}, LangString(texts::ImagesTgaTruncated)};
        for (int r = 0; r < count; ++r) {
            const int y = l.topDown ? i + r : height - 1 - (i + r);
            Bgr24RowToRaw(rows.data() + size_t(r) * size_t(rowBytes),
                          pixels.get() + std::size_t(y) * std::size_t(width), width);
        }
    }
    return RawPicture{TRawBitmap(width, height, std::move(pixels)), {}};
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
