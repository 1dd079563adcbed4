/*
 * Decodes BMP pictures and refuses those whose pixel data is cut short. DecodeBmp first runs
 * CheckBmp, which compares the size the header implies with the file, or walks run-length codes to
 * their end. Run-length data of 8 or 4 bits on a seekable device then goes to DecodeRle, the rest
 * to Qt's reader; both ways, indexed 8-bit pictures are keyed by colour index 0. The steps share
 * one device, so the header is peeked at and the run-length walk seeks back before the next step
 * reads.
 */
#include "imaging/bmp.h"

#include "imaging/decodedBitmap.h"
#include "platform/codePage.h"
#include "platform/vocabulary.h"

#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace velkora
{
namespace
{

constexpr int kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// Reads an unsigned little-endian number of up to 4 bytes, highest byte first: 36 00 00 00 gives
// 0x36, or 54. The caller checks the length beforehand and casts signed fields to int32_t.
uint32_t Le(const QByteArray &b, int at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// Walks run-length data to its end-of-bitmap code; false when the file ends
// first.
bool RleReachesItsEnd(QIODevice &in, bool fourBits)
{
    QByteArray chunk;
    qsizetype at = 0;
    // Refills the chunk 64 KB at a time, so a long file is not held in memory whole; false means
    // the device has no more bytes.
    const auto next = [&](int &byte) {
        if (at == chunk.size()) {
            chunk = in.read(64 * 1024);
            at = 0;
            if (chunk.isEmpty())
                return false;
        }
        byte = uint8_t(chunk[at++]);
        return true;
    };
    int count = 0, code = 0;
    while (next(count) && next(code)) {
        if (count != 0)
            continue; // a run: count pixels of one value
        if (code == 1)
            return true;
        if (code == 0)
            continue;
        // Code 2 is followed by two bytes of movement, a higher code by that many pixels. With 4
        // bits, code 5 takes 3 bytes plus 1 of padding, so 4 are skipped.
        int skip = code == 2 ? 2 : (fourBits ? (code + 1) / 2 : code);
        if (code > 2 && skip % 2)
            ++skip; // absolute runs are padded to a 16-bit boundary
        for (int byte = 0; skip > 0; --skip)
            if (!next(byte))
                return false;
    }
    return false;
}

struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t infoSize = 0;
    int64_t width = 0;
    int64_t height = 0; // negative: rows top-down
    int bits = 0;
    int compression = kRgb;
    uint32_t colorsUsed = 0;
};

bool ParseHeader(const QByteArray &h, BmpHeader &out)
{
    if (h.size() < 26 || !h.startsWith("BM"))
        return false;
    out.dataOffset = Le(h, 10, 4);
    out.infoSize = Le(h, 14, 4);
    // The 12-byte header has 16-bit unsigned sizes and no compression field, so compression stays
    // kRgb and the rows are bottom-up.
    if (out.infoSize == 12) {
        out.width = Le(h, 18, 2);
        out.height = Le(h, 20, 2);
        out.bits = int(Le(h, 24, 2));
        return true;
    }
    if (out.infoSize >= 40 && h.size() >= 50) {
        out.width = int32_t(Le(h, 18, 4));
        out.height = int32_t(Le(h, 22, 4));
        out.bits = int(Le(h, 28, 2));
        out.compression = int(Le(h, 30, 4));
        out.colorsUsed = Le(h, 46, 4);
        return true;
    }
    return false;
}

// Run-length data into a picture of colour index 0; runs and absolute runs
// that reach past a row's end or the last row are cut there.
DecodedPicture DecodeRle(QIODevice &in, const BmpHeader &h)
{
    // The header's offsets count from where the BMP begins, so each seek adds this. CheckBmp has
    // already limited width times height, so both fit an int below.
    const qint64 start = in.pos();
    const int width = int(h.width);
    const int height = int(std::llabs(h.height));
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        return DecodedPicture::Refusal(LangString(texts::ImagesBmpTruncated));
    image.fill(0);

    // All 256 entries start black, so an index beyond the stored palette still has a colour.
    QList<QRgb> colours(256, qRgb(0, 0, 0));
    const qint64 paletteAt = 14 + qint64(h.infoSize);
    // The palette can only fill the gap between header and pixel data: an offset of 1078 after a
    // 40-byte header leaves (1078 - 54) / 4 = 256 entries. A negative gap is clamped to 0 below.
    const qint64 room = (qint64(h.dataOffset) - paletteAt) / 4;
    const qint64 wanted = h.colorsUsed ? qint64(h.colorsUsed) : (qint64(1) << h.bits);
    const int count = int(std::clamp<qint64>(std::min(room, wanted), 0, 256));
    if (in.seek(start + paletteAt)) {
        const QByteArray table = in.read(qint64(count) * 4);
        for (int i = 0; i * 4 + 3 < table.size(); ++i)
            colours[i] =
                qRgb(uint8_t(table[i * 4 + 2]), uint8_t(table[i * 4 + 1]), uint8_t(table[i * 4]));
    }
    image.setColorTable(colours);

    if (start + qint64(h.dataOffset) > in.size() || !in.seek(start + h.dataOffset))
        return DecodedPicture::Refusal(LangString(texts::ImagesBmpTruncated));
    const QByteArray data = in.readAll();
    qsizetype at = 0;
    const auto next = [&](int &byte) {
        if (at >= data.size())
            return false;
        byte = uint8_t(data[at++]);
        return true;
    };
    const bool four = h.compression == kRle4;
    const bool topDown = h.height < 0;
    int64_t x = 0, row = 0; // deltas may push them far past the picture
    // x advances even when the pixel is cut, so the rest of a run cannot land in the wrong column.
    // Neither x nor row can be negative, as deltas are read as unsigned bytes.
    const auto put = [&](int index) {
        if (x < width && row < height)
            image.scanLine(int(topDown ? row : height - 1 - row))[x] = uchar(index);
        ++x;
    };
    int count0 = 0, code = 0;
    while (row < height && next(count0) && next(code)) {
        if (count0 > 0) {
            // A 4-bit run alternates the two halves of its byte: count 5 with code 0x3A gives 3,
            // 10, 3, 10, 3.
            for (int i = 0; i < count0; ++i)
                put(four ? ((i & 1) ? (code & 0x0F) : (code >> 4)) : code);
            continue;
        }
        if (code == 0) {
            x = 0;
            ++row;
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            int dx = 0, dy = 0;
            if (!next(dx) || !next(dy))
                break;
            // The pixels a delta jumps over keep colour index 0 from the fill above.
            x += dx;
            row += dy;
        } else {
            const int bytes = four ? (code + 1) / 2 : code;
            int b = 0;
            // When the data runs out, the break leaves only this loop; the outer loop then ends
            // because its own next fails too.
            for (int i = 0; i < code; ++i) {
                if (four) {
                    if ((i & 1) == 0 && !next(b))
                        break;
                    put((i & 1) ? (b & 0x0F) : (b >> 4));
                } else {
                    if (!next(b))
                        break;
                    put(b);
                }
            }
            if (bytes % 2)
                next(b);
        }
    }
    in.seek(start);
    // Only 8-bit pictures are keyed by index; a 4-bit one leaves as plain RGB32 with
    // DecodedPicture's default keying.
    if (h.bits != 8) {
        DecodedPicture out;
        out.image = image.convertToFormat(QImage::Format_RGB32);
        return out;
    }
    return KeyedByIndexZero(image, [&](int px, int py) { return image.pixelIndex(px, py); });
}

} // namespace

std::string CheckBmp(QIODevice &in)
{
    const qint64 start = in.pos();
    // A sequential device has no known size: -1 turns the truncation checks off, while the limit
    // on pixels still applies.
    const qint64 fileSize = in.isSequential() ? -1 : in.size() - start;
    const QByteArray h = in.peek(54);
    if (h.size() < 26 || !h.startsWith("BM"))
        return "";
    const uint32_t dataOffset = Le(h, 10, 4);
    const uint32_t infoSize = Le(h, 14, 4);
    int64_t width = 0, height = 0;
    int bits = 0, compression = kRgb;
    if (infoSize == 12) {
        width = Le(h, 18, 2);
        height = Le(h, 20, 2);
        bits = int(Le(h, 24, 2));
    } else if (infoSize >= 40 && h.size() >= 34) {
        width = int32_t(Le(h, 18, 4));
        height = int32_t(Le(h, 22, 4));
        bits = int(Le(h, 28, 2));
        compression = int(Le(h, 30, 4));
    } else {
        return "";
    }
    // In 64 bits the lowest 32-bit height, -2147483648, has a positive counterpart, and the
    // product with the width below cannot overflow.
    height = std::llabs(height);
    if (width <= 0 || height == 0 || bits == 0)
        return ""; // Qt's reader refuses these with its own error
    if (width * height > kMaxImagePixels)
        return LangFormat(texts::ImagesBmpTooLarge,
                          {std::to_string(width), std::to_string(height)});
    if (fileSize < 0)
        return "";
    if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
        // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
        // so 16 bytes.
        const int64_t stride = (int64_t(bits) * width + 31) / 32 * 4;
        if (int64_t(dataOffset) + stride * height > fileSize)
            return LangString(texts::ImagesBmpTruncated);
        return "";
    }
    if (compression == kRle8 || compression == kRle4) {
        if (dataOffset >= uint64_t(fileSize) || !in.seek(start + dataOffset))
            return LangString(texts::ImagesBmpTruncated);
        const bool ends = RleReachesItsEnd(in, compression == kRle4);
        // The walk has consumed the device, and the decoder that follows must start at the header
        // again.
        in.seek(start);
        return ends ? "" : LangString(texts::ImagesBmpTruncated);
    }
    return "";
}

DecodedPicture DecodeBmp(QIODevice &in)
{
    // Has to come first: DecodeRle relies on its size limit, and Qt's reader would return a
    // picture even for a file cut short.
    const std::string refusal = CheckBmp(in);
    if (!refusal.empty())
        return DecodedPicture::Refusal(refusal);
    BmpHeader h;
    const bool parsed = ParseHeader(in.peek(54), h);
    // Run-length data of another bit count is left to Qt's reader, which
    // refuses it.
    const bool rle =
        (h.compression == kRle8 && h.bits == 8) || (h.compression == kRle4 && h.bits == 4);
    // DecodeRle seeks to the palette and the pixel data, which a sequential device cannot do.
    if (parsed && rle && h.width > 0 && h.height != 0 && !in.isSequential())
        return DecodeRle(in, h);
    QImageReader reader(&in, "bmp");
    QImage image = reader.read();
    if (image.isNull())
        return DecodedPicture::Refusal(FromQString(reader.errorString()));
    // pixelIndex works only on an indexed image, so the format is checked as well as the header's
    // bit count.
    if (parsed && h.bits == 8 && image.format() == QImage::Format_Indexed8)
        return KeyedByIndexZero(image, [&](int x, int y) { return image.pixelIndex(x, y); });
    DecodedPicture out;
    out.image = std::move(image);
    return out;
}

const ImageDecoder &BmpDecoder()
{
    struct Bmp final : ImageDecoder {
        const char *Format() const override { return "BMP"; }
        DecodedPicture Decode(QIODevice &in) const override { return DecodeBmp(in); }
    };
    static const Bmp decoder;
    return decoder;
}

} // namespace velkora
