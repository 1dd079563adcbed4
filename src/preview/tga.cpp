/*
 * Turns an uncompressed 24 or 32-bit TGA stream into a BGR image, one row at a time. DecodeTga
 * checks the 18-byte header and the picture's size, and reports a refusal as text instead of
 * throwing. ReadTga opens the file, hands it to DecodeTga and turns a refusal text into a message
 * box and a SilentAbort. The caller's bitmap is nulled at the start and filled after the last row,
 * so a refused file leaves no half picture behind.
 */
#include "preview/tga.h"

#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/filepath.h"
#include "platform/vocabulary.h"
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

std::string DecodeTga(QIODevice &in, QImage &bitmap)
{
    bitmap = QImage();
    uint8_t raw[kHeaderSize];
    if (in.read(reinterpret_cast<char *>(raw), kHeaderSize) != kHeaderSize)
        return LangString(texts::ImagesTgaTruncated);
    ByteCursor header(raw, sizeof raw);
    const int idLength = header.U8();
    const int colorMapType = header.U8();
    const int imageType = header.U8();
    // Skips the colour map specification and the picture's origin, which play no part in the
    // decoding.
    header.SeekTo(12);
    const int width = header.U16();
    const int height = header.U16();
    const int depth = header.U8();
    const int descriptor = header.U8();
    // Low four bits: alpha bits per pixel; bit 5: the first row is the top row.
    const int alphaBits = descriptor & 0x0F;
    // A descriptor of 0x28, for instance, gives 8 alpha bits and the top row first.
    const bool topDown = (descriptor & 0x20) != 0;

    // An image ID or a colour map would lie between header and pixels; with both refused, the
    // pixels start right after byte 18.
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

    // Counted in 64 bits, because 65535 x 65535 = 4294836225 does not fit an int.
    const int64_t pixels = int64_t(width) * height;
    if (pixels > kMaxImagePixels)
        return LangFormat(texts::ImagesTgaTooLarge, {std::to_string(width), std::to_string(height)});
    // An empty picture succeeds here; further down, its null QImage would be reported as a lack of
    // memory.
    if (pixels == 0)
        return "";

    const int bytesPerPixel = depth / 8;
    const int64_t rowBytes = int64_t(width) * bytesPerPixel;
    // Refuse a file too short for its header's picture before allocating it.
    if (!in.isSequential() && in.size() - in.pos() < rowBytes * height)
        return LangString(texts::ImagesTgaTruncated);

    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull())
        return LangString(texts::ImagesTgaNoMemory);
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (int i = 0; i < height; ++i) {
        // A sequential device passes the size test above untested, so a short one is noticed here.
        if (in.read(reinterpret_cast<char *>(row.data()), rowBytes) != rowBytes)
            return LangString(texts::ImagesTgaTruncated);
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
        throw std::runtime_error(
            LangFormat(texts::FilesCannotOpen, {fileName, FromQString(file.errorString())}));
    const std::string refusal = DecodeTga(file, bitmap);
    if (!refusal.empty()) {
        dialogs().Message(kImageMessageTitle, refusal,
                          LangFormat(texts::ImagesFileNamed, {fileName}));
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
