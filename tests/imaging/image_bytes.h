/*
 * Builds TGA and PCX files in memory from header structs whose defaults a test overrides field by
 * field, with byte helpers that the BMP and IFF tests share. Numbers are written little-endian
 * into a zeroed header, then pixel data and trailers are appended unchecked, so a test can just as
 * well make a damaged file. The result goes to a decoder through AsQByteArray or to disk through
 * WriteFile.
 */
#pragma once
// Builders for picture files the tests make byte by byte.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace velkora::test
{

using Bytes = std::vector<uint8_t>;

// Overwrites bytes in place; `b` must already reach to at + 2.
inline void PutU16(Bytes &b, size_t at, unsigned v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

inline void PutU32(Bytes &b, size_t at, uint32_t v)
{
    PutU16(b, at, v & 0xFFFF);
    PutU16(b, at + 2, v >> 16);
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint8_t imageType = 2;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
};

inline Bytes Tga(const TgaHeader &h, const Bytes &pixels = {})
{
    Bytes b(18, 0);
    b[0] = h.idLength;
    b[1] = h.colorMapType;
    b[2] = h.imageType;
    PutU16(b, 12, h.width);
    PutU16(b, 14, h.height);
    b[16] = h.depth;
    b[17] = h.descriptor;
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// The maxima are inclusive, so the defaults describe one pixel: width = xmax - xmin + 1.
struct PcxHeader {
    uint8_t manufacturer = 10;
    uint8_t version = 5;
    uint8_t bits = 8;
    uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    uint8_t planes = 1;
    uint16_t bytesPerLine = 1;
    Bytes palette = {}; // up to 16 entries of red, green, blue
};

inline Bytes Pcx(const PcxHeader &h, const Bytes &data = {}, const Bytes &tail = {})
{
    Bytes b(128, 0);
    b[0] = h.manufacturer;
    b[1] = h.version;
    b[2] = 1;
    b[3] = h.bits;
    PutU16(b, 4, h.xmin);
    PutU16(b, 6, h.ymin);
    PutU16(b, 8, h.xmax);
    PutU16(b, 10, h.ymax);
    // The header has room for 48 palette bytes, at 16 to 63; more would run into the fields behind
    // them.
    for (size_t i = 0; i < h.palette.size() && i < 48; ++i)
        b[16 + i] = h.palette[i];
    b[65] = h.planes;
    PutU16(b, 66, h.bytesPerLine);
    return Concat({b, data, tail});
}

// A version 5 trailer: the marker byte and 256 colours, entry i given by `colour`.
template <class F> Bytes PcxTrailer(uint8_t marker, F colour)
{
    // Makes 1 + 256 * 3 = 769 bytes.
    Bytes t{marker};
    for (int i = 0; i < 256; ++i) {
        const auto [r, g, b] = colour(i);
        t.insert(t.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
    }
    return t;
}

// Writes `bytes` to `name` inside `dir` and returns the path.
inline std::string WriteFile(const QTemporaryDir &dir, const std::string &name, const Bytes &bytes)
{
    const QString path = QDir(dir.path()).filePath(QString::fromStdString(name));
    QFile f(path);
    // An empty path tells the caller that nothing was written.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    return path.toStdString();
}

// Copies the bytes, so the result may outlive `b`.
inline QByteArray AsQByteArray(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

} // namespace velkora::test
