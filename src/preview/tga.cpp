#include "preview/tga.h"

#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/filepath.h"
#include "platform/silentAbort.h"
#include "preview/DIBTools.h"
#include "preview/UniDIB.h"

#include <QFile>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace velkora
{
namespace
{

constexpr qint64 kHeaderSize = 18;

const char *const kNeeds = " ben\xF6"
                           "tigt unkomprimiertes True Color Bild mit 3 Kan\xE4"
                           "len";

std::string TypeMessage(int imageType)
{
    switch (imageType) {
    case 0:
        return "Ups, kein Bild vorhanden *verwundert*";
    case 1:
        return std::string("Ein Unkomprimiertes Color Map Bild kann nicht ge\xF6"
                           "ffnet werden,") +
               kNeeds;
    case 3:
        return std::string("Ein Unkomprimiertes Schwarzwei\xDF Bild kann nicht ge\xF6"
                           "ffnet werden,") +
               kNeeds;
    case 9:
        return std::string("Ein Komprimiertes Color Map Bild kann nicht ge\xF6"
                           "ffnet werden,") +
               kNeeds;
    case 10:
        return std::string("Ein Komprimiertes True Color Bild kann nicht ge\xF6"
                           "ffnet werden,") +
               kNeeds;
    case 11:
        return std::string("Ein Komprimiertes Schwarzwei\xDF Bild kann nicht ge\xF6"
                           "ffnet werden,") +
               kNeeds;
    default:
        return std::string("Falsches Format,") + kNeeds;
    }
}

const char *const kTruncated = "TGA-Datei unvollst\xE4"
                               "ndig, DATEI KANN NICHT GE\xD6"
                               "FFNET WERDEN";

} // namespace

std::string DecodeTga(QIODevice &in, QImage &bitmap)
{
    bitmap = QImage();
    uint8_t raw[kHeaderSize];
    if (in.read(reinterpret_cast<char *>(raw), kHeaderSize) != kHeaderSize)
        return kTruncated;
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
        return "Image ID Bild vorhanden, DATEI KANN NICHT GE\xD6"
               "FFNET WERDEN";
    if (colorMapType != 0)
        return "Colormap vorhanden, DATEI KANN NICHT GE\xD6"
               "FFNET WERDEN";
    if (imageType != 2)
        return TypeMessage(imageType);
    if (depth != 24 && depth != 32)
        return "TGA-Bild mit " + std::to_string(depth) +
               " Bit pro Pixel kann nicht ge\xF6"
               "ffnet werden, nur 24 und 32 Bit pro Pixel werden unterst\xFC"
               "tzt";
    // Writers leave the alpha depth of a 32-bit file at 0 as often as at 8.
    if (alphaBits != 0 && !(depth == 32 && alphaBits == 8))
        return "TGA-Bild mit " + std::to_string(alphaBits) + " Alpha-Bits bei " +
               std::to_string(depth) +
               " Bit pro Pixel, DATEI KANN NICHT GE\xD6"
               "FFNET WERDEN";

    const int64_t pixels = int64_t(width) * height;
    if (pixels > kMaxImagePixels)
        return "TGA-Bild zu gro\xDF (" + std::to_string(width) + " x " + std::to_string(height) +
               " Pixel), h\xF6"
               "chstens 16384 x 16384 Pixel k\xF6"
               "nnen ge\xF6"
               "ffnet werden";
    if (pixels == 0)
        return "";

    const int bytesPerPixel = depth / 8;
    const int64_t rowBytes = int64_t(width) * bytesPerPixel;
    // Refuse a file too short for its header's picture before allocating it.
    if (!in.isSequential() && in.size() - in.pos() < rowBytes * height)
        return kTruncated;

    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull())
        return "Nicht genug Speicher f\xFCr das TGA-Bild";
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (int i = 0; i < height; ++i) {
        if (in.read(reinterpret_cast<char *>(row.data()), rowBytes) != rowBytes)
            return kTruncated;
        uint8_t *dst = image.scanLine(topDown ? i : height - 1 - i);
        if (bytesPerPixel == 3) {
            std::memcpy(dst, row.data(), size_t(rowBytes));
            continue;
        }
        // The preview takes its transparency from near-black pixels; the alpha
        // byte is dropped.
        for (int x = 0; x < width; ++x)
            std::memcpy(dst + 3 * x, row.data() + 4 * x, 3);
    }
    bitmap = std::move(image);
    return "";
}

void ReadTga(QImage &bitmap, const std::string &fileName)
{
    QFile file(ResolvePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file " + fileName + ": " +
                                 FromQString(file.errorString()));
    const std::string refusal = DecodeTga(file, bitmap);
    if (!refusal.empty()) {
        dialogs().Message(kImageMessageTitle, refusal);
        throw SilentAbort{};
    }
}

QImage LoadTgaImage(const std::string &fileName)
{
    QImage bitmap;
    ReadTga(bitmap, fileName);
    return bitmap;
}

} // namespace velkora
