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
    header.Skip(1); // the pixel depth is not consulted: every pixel is three bytes
    // The descriptor byte is taken as a count of bytes that follow every pixel.
    const int skip = header.U8();

    if (idLength != 0)
        return "Image ID Bild vorhanden, DATEI KANN NICHT GE\xD6"
               "FFNET WERDEN";
    if (colorMapType != 0)
        return "Colormap vorhanden, DATEI KANN NICHT GE\xD6"
               "FFNET WERDEN";
    if (imageType != 2)
        return TypeMessage(imageType);

    const int64_t pixels = int64_t(width) * height;
    if (pixels > kMaxImagePixels)
        return "TGA-Bild zu gro\xDF (" + std::to_string(width) + " x " + std::to_string(height) +
               " Pixel), h\xF6"
               "chstens 16384 x 16384 Pixel k\xF6"
               "nnen ge\xF6"
               "ffnet werden";
    if (pixels == 0)
        return "";

    const int64_t rowBytes = int64_t(width) * (3 + skip);
    // Refuse a file too short for its header's picture before allocating it.
    if (!in.isSequential() && in.size() - in.pos() < rowBytes * height)
        return kTruncated;

    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull())
        return "Nicht genug Speicher f\xFCr das TGA-Bild";
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    // The first row of the file is the bottom row, whatever the origin bits say.
    for (int y = height - 1; y >= 0; --y) {
        if (in.read(reinterpret_cast<char *>(row.data()), rowBytes) != rowBytes)
            return kTruncated;
        uint8_t *dst = image.scanLine(y);
        if (skip == 0) {
            std::memcpy(dst, row.data(), size_t(rowBytes));
            continue;
        }
        ByteCursor src(row.data(), row.size());
        for (int x = 0; x < width; ++x) {
            src.Read(dst + 3 * x, 3);
            src.Skip(size_t(skip));
        }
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
