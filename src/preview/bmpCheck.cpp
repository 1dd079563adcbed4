/*
 * Decides whether a BMP's pixel data can be complete before anything is decoded. CheckBmp peeks at
 * the header, refuses oversized pictures, then compares the computed size of uncompressed data
 * with the file size. Run-length data has no size to compute, so RleReachesItsEnd walks its codes
 * instead.
 */
#include "preview/bmpCheck.h"

#include "platform/vocabulary.h"
#include "preview/UniDIB.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace velkora
{
namespace
{


constexpr int kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

uint32_t Le(const QByteArray &b, int at, int size)
{
    uint32_t v = 0;
    // Starts at the highest byte: 36 04 in hex gives 0x0436, or 1078. The caller must have checked
    // that the bytes exist.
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
        // Code 2 is a move with two offset bytes; a higher code counts literal pixels, so 5 of
        // them at four bits take 3 bytes and one of padding.
        int skip = code == 2 ? 2 : (fourBits ? (code + 1) / 2 : code);
        if (code > 2 && skip % 2)
            ++skip; // absolute runs are padded to a 16-bit boundary
        for (int byte = 0; skip > 0; --skip)
            if (!next(byte))
                return false;
    }
    return false;
}

} // namespace

std::string CheckBmp(QIODevice &in)
{
    const qint64 start = in.pos();
    // A sequential device has no known size, so -1 turns off the truncation checks but not the
    // pixel limit.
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
        // The cast restores the sign: 0xFFFFFFF6 becomes -10, a height that means top-down rows.
        height = int32_t(Le(h, 22, 4));
        bits = int(Le(h, 28, 2));
        compression = int(Le(h, 30, 4));
    } else {
        return "";
    }
    height = std::llabs(height);
    if (width <= 0 || height == 0 || bits == 0)
        return ""; // Qt's reader refuses these with its own error
    if (width * height > kMaxImagePixels)
        return LangFormat(texts::ImagesBmpTooLarge, {std::to_string(width), std::to_string(height)});
    if (fileSize < 0)
        return "";
    if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
        // A picture of 100 x 10 pixels at 24 bits needs 300 bytes a row; with its data at 54 the
        // file must hold 3054 bytes.
        const int64_t stride = (int64_t(bits) * width + 31) / 32 * 4;
        if (int64_t(dataOffset) + stride * height > fileSize)
            return LangString(texts::ImagesBmpTruncated);
        return "";
    }
    if (compression == kRle8 || compression == kRle4) {
        if (dataOffset >= uint64_t(fileSize) || !in.seek(start + dataOffset))
            return LangString(texts::ImagesBmpTruncated);
        const bool ends = RleReachesItsEnd(in, compression == kRle4);
        // The walk moved the device, and the caller expects it back at its start.
        in.seek(start);
        return ends ? "" : LangString(texts::ImagesBmpTruncated);
    }
    return "";
}

} // namespace velkora
