/*
 * Turns an IFF picture stream into a 32-bit ARGB image, or into a refusal text. The data is first
 * walked chunk by chunk, gathering sizes, colours, display mode and the place of the pixel data;
 * these are checked together once the walk is over. The body is then unpacked into one buffer of
 * whole rows, and each row becomes colour indices, then pixels through a 256-entry table. The body
 * is not copied out of the bytes read from the device, so those bytes must outlive the unpacking.
 */
#include "imaging/iff.h"

#include "imaging/pcx.h"
#include "imaging/decodedBitmap.h"
#include "platform/vocabulary.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace velkora
{
namespace
{

using R = DecodedPicture;

// Value 3 is accepted but has no branch of its own, so such a picture is keyed like an unmasked
// one.
constexpr int kMaskNone = 0, kMaskPlane = 1, kMaskColour = 2, kMaskLasso = 3;
constexpr uint32_t kCamgHam = 0x800, kCamgHalfBrite = 0x80;
// The whole file is read at once; no picture within the pixel limit needs more.
constexpr qint64 kLargestFile = qint64(1) << 31;

// Separate declarators fix the order of the reads; inside one expression the operands could be
// evaluated in any order. Past the end U8 gives 0 and clears Ok().
uint32_t Be32(ByteCursor &c)
{
    const uint32_t a = c.U8(), b = c.U8(), d = c.U8(), e = c.U8();
    return (a << 24) | (b << 16) | (d << 8) | e;
}

uint16_t Be16(ByteCursor &c)
{
    const uint16_t hi = c.U8();
    return uint16_t((hi << 8) | c.U8());
}

std::string Refuse(const LangText &text)
{
    return LangString(text);
}

struct Header {
    int width = 0, height = 0, planes = 0, masking = 0, compression = 0;
    int transparent = 0;
};

// Unpacks ByteRun1 (or copies) into `out` until it is full. False when the
// data ends first.
bool Unpack(ByteCursor body, bool byteRun1, std::vector<uint8_t> &out)
{
    // Runs are not cut at row or plane ends, since the whole picture is one output.
    size_t at = 0;
    if (!byteRun1) {
        const size_t n = std::min(out.size(), body.Remaining());
        body.Read(out.data(), n);
        return n == out.size();
    }
    while (at < out.size()) {
        if (body.Remaining() == 0)
            return false;
        // The sign selects the code: 0 to 127 copies n + 1 bytes, -1 to -127 repeats the next byte
        // 1 - n times, and -128 does nothing. Byte 0xFE is -2, so its value is stored three times.
        const int n = int8_t(body.U8());
        if (n >= 0) {
            const size_t literal = size_t(n) + 1;
            // Clipped to the room left, so a last code reaching past the picture is accepted as
            // long as the bytes needed are there.
            const size_t count = std::min(literal, out.size() - at);
            if (body.Remaining() < count)
                return false;
            body.Read(out.data() + at, count);
            body.Skip(std::min(literal - count, body.Remaining()));
            at += count;
        } else if (n != -128) {
            if (body.Remaining() == 0)
                return false;
            const uint8_t v = body.U8();
            const size_t count = std::min(size_t(1 - n), out.size() - at);
            std::memset(out.data() + at, v, count);
            at += count;
        }
    }
    return true;
}

} // namespace

DecodedPicture DecodeIff(QIODevice &in)
{
    if (!in.isSequential() && in.size() - in.pos() > kLargestFile)
        return R::Refusal(Refuse(texts::ImagesIffNoMemory));
    const QByteArray file = in.readAll();
    ByteCursor c(reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size()));
    uint8_t id[4];
    c.Read(id, 4);
    const uint32_t formSize = Be32(c);
    uint8_t type[4];
    c.Read(type, 4);
    // One check covers all three reads, because a failed read leaves Ok() false.
    if (!c.Ok() || std::memcmp(id, "FORM", 4) != 0)
        return R::Refusal(LangFormat(texts::ImagesNotOfFormat, {"IFF"}));
    const bool chunky = std::memcmp(type, "PBM ", 4) == 0;
    if (!chunky && std::memcmp(type, "ILBM", 4) != 0)
        return R::Refusal(
            LangFormat(texts::ImagesIffType, {std::string(reinterpret_cast<char *>(type), 4)}));
    // A FORM that claims more than the file holds is read as far as it goes.
    const size_t end = std::min(c.Size(), size_t(8) + formSize);

    Header h;
    bool haveHeader = false;
    std::vector<QRgb> colours;
    uint32_t camg = 0;
    const uint8_t *bodyData = nullptr;
    size_t bodySize = 0;
    while (c.Offset() + 8 <= end) {
        c.Read(id, 4);
        const uint32_t size = Be32(c);
        // The loop condition guarantees eight bytes before the end, so this subtraction cannot
        // wrap. Unlike the FORM, a chunk that claims too much is refused.
        if (size > end - c.Offset())
            return R::Refusal(Refuse(texts::ImagesIffTruncated));
        // A cursor of its own keeps c at the start of the chunk's data, so the skip below is right
        // however much a branch reads.
        ByteCursor chunk(reinterpret_cast<const uint8_t *>(file.constData()) + c.Offset(), size);
        if (std::memcmp(id, "BMHD", 4) == 0) {
            if (size < 20)
                return R::Refusal(Refuse(texts::ImagesIffTruncated));
            h.width = Be16(chunk);
            h.height = Be16(chunk);
            chunk.Skip(4);
            h.planes = chunk.U8();
            h.masking = chunk.U8();
            h.compression = chunk.U8();
            chunk.U8();
            h.transparent = Be16(chunk);
            haveHeader = true;
        } else if (std::memcmp(id, "CMAP", 4) == 0) {
            colours.clear();
            // An incomplete last triple is dropped.
            for (uint32_t i = 0; i + 3 <= size && colours.size() < 256; i += 3) {
                const int r = chunk.U8(), g = chunk.U8(), b = chunk.U8();
                colours.push_back(qRgb(r, g, b));
            }
        } else if (std::memcmp(id, "CAMG", 4) == 0 && size >= 4) {
            camg = Be32(chunk);
        } else if (std::memcmp(id, "BODY", 4) == 0) {
            bodyData = reinterpret_cast<const uint8_t *>(file.constData()) + c.Offset();
            bodySize = size;
            // Chunks after the body are not read, so a colour map or display mode counts only when
            // it comes before.
            break;
        }
        // Chunks of odd size are followed by a pad byte: a size of 5 advances by 6.
        c.Skip(size + (size & 1));
    }

    if (!haveHeader)
        return R::Refusal(Refuse(texts::ImagesIffNoHeader));
    if (h.width == 0 || h.height == 0)
        return R::Refusal(Refuse(texts::ImagesIffNoPixels));
    // Eight planes at most keep an index below 256, the size of the colour table.
    if (h.planes < 1 || h.planes > 8 || (chunky && h.planes != 8))
        return R::Refusal(LangFormat(texts::ImagesIffPlanes, {std::to_string(h.planes)}));
    if (h.compression > 1)
        return R::Refusal(LangFormat(texts::ImagesIffCompression, {std::to_string(h.compression)}));
    if (h.masking > kMaskLasso)
        return R::Refusal(LangFormat(texts::ImagesIffMasking, {std::to_string(h.masking)}));
    // In this mode a pixel may modify its left neighbour's colour, which a plain table lookup
    // cannot express.
    if (camg & kCamgHam)
        return R::Refusal(Refuse(texts::ImagesIffHam));
    // Both sides can reach 65535, whose product overflows 32 bits.
    if (int64_t(h.width) * h.height > kMaxImagePixels)
        return R::Refusal(LangFormat(texts::ImagesIffTooLarge,
                                     {std::to_string(h.width), std::to_string(h.height)}));
    if (!bodyData)
        return R::Refusal(Refuse(texts::ImagesIffNoBody));

    // Planar rows are padded to 16 pixels, chunky rows to an even byte count.
    const bool maskPlane = !chunky && h.masking == kMaskPlane;
    // A width of 17 takes 4 bytes per planar row and 18 per chunky row.
    const size_t planeBytes = chunky ? size_t((h.width + 1) & ~1) : size_t((h.width + 15) / 16 * 2);
    // A mask plane is stored in each row after the colour planes: 320 pixels with 5 planes and a
    // mask take 40 * 6 = 240 bytes.
    const size_t rowBytes =
        chunky ? planeBytes : planeBytes * size_t(h.planes + (maskPlane ? 1 : 0));
    const uint64_t needed = uint64_t(rowBytes) * uint64_t(h.height);
    // ByteRun1 gives at most 128 bytes for two: refuse a body too short for
    // the picture before allocating it.
    const bool byteRun1 = h.compression == 1;
    if ((byteRun1 ? uint64_t(bodySize) * 64 : uint64_t(bodySize)) < needed)
        return R::Refusal(Refuse(texts::ImagesIffTruncated));
    std::vector<uint8_t> raw(static_cast<size_t>(needed));
    if (!Unpack(ByteCursor(bodyData, bodySize), byteRun1, raw))
        return R::Refusal(Refuse(texts::ImagesIffTruncated));

    const int colourCount = 1 << h.planes;
    // Without a colour map the indices form a grey ramp; 2 planes give 0, 85, 170 and 255.
    if (colours.empty())
        for (int i = 0; i < colourCount; ++i)
            colours.push_back(qRgb(i * 255 / (colourCount - 1 ? colourCount - 1 : 1),
                                   i * 255 / (colourCount - 1 ? colourCount - 1 : 1),
                                   i * 255 / (colourCount - 1 ? colourCount - 1 : 1)));
    // Must follow the test for an empty map. Filling up to 256 gives indices beyond a short map
    // black instead of reading outside the table.
    colours.resize(256, qRgb(0, 0, 0));
    // Extra half-brite: the upper 32 colours are the lower ones at half.
    if ((camg & kCamgHalfBrite) && h.planes == 6)
        for (int i = 0; i < 32; ++i)
            colours[size_t(32 + i)] =
                qRgb(qRed(colours[size_t(i)]) / 2, qGreen(colours[size_t(i)]) / 2,
                     qBlue(colours[size_t(i)]) / 2);

    QImage image(h.width, h.height, QImage::Format_ARGB32);
    if (image.isNull())
        return R::Refusal(Refuse(texts::ImagesIffNoMemory));
    DecodedPicture out;
    // These cases must match the opacity choices in the pixel loop, which leaves all other
    // pictures fully opaque.
    const bool keyed = h.masking == kMaskPlane || h.masking == kMaskColour || h.planes == 8;
    out.keying = keyed ? Keying::Alpha : Keying::NearBlack;
    std::vector<int> index(size_t(h.width));
    for (int y = 0; y < h.height; ++y) {
        const uint8_t *row = raw.data() + size_t(y) * rowBytes;
        if (chunky) {
            for (int x = 0; x < h.width; ++x)
                index[size_t(x)] = row[x];
        } else {
            // The planes are OR-ed in below, so the previous row's indices must be cleared.
            std::fill(index.begin(), index.end(), 0);
            // Plane p supplies bit p of the index: a pixel set in planes 0 and 2 gets index 5. The
            // leftmost pixel is the top bit, so x = 10 is bit 5 of byte 1.
            for (int p = 0; p < h.planes; ++p) {
                const uint8_t *plane = row + size_t(p) * planeBytes;
                for (int x = 0; x < h.width; ++x)
                    if ((plane[x >> 3] >> (7 - (x & 7))) & 1)
                        index[size_t(x)] |= 1 << p;
            }
        }
        // Null for a chunky picture even if its header names a mask plane; it then falls to the
        // rule that index 0 is transparent.
        const uint8_t *mask = maskPlane ? row + size_t(h.planes) * planeBytes : nullptr;
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < h.width; ++x) {
            const int i = index[size_t(x)];
            bool opaque = true;
            if (mask)
                opaque = ((mask[x >> 3] >> (7 - (x & 7))) & 1) != 0;
            else if (h.masking == kMaskColour)
                opaque = i != h.transparent;
            else if (h.planes == 8)
                opaque = i != 0;
            // The table's alpha is replaced, and a transparent pixel keeps its colour under alpha
            // 0.
            dst[x] = (colours[size_t(i)] & 0x00FFFFFFu) | (opaque ? 0xFF000000u : 0u);
        }
    }
    out.image = std::move(image);
    return out;
}

const ImageDecoder &IffDecoder()
{
    struct Iff final : ImageDecoder {
        const char *Format() const override { return "IFF"; }
        DecodedPicture Decode(QIODevice &in) const override { return DecodeIff(in); }
    };
    // Built on the first call and without state, so callers share one instance and must not delete
    // it.
    static const Iff decoder;
    return decoder;
}

} // namespace velkora
