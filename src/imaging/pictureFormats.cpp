#include "imaging/pictureFormats.h"

#include "imaging/pcx.h"
#include "imaging/bmp.h"
#include "imaging/iff.h"
#include "imaging/tga.h"
#include "platform/codePage.h"
#include "platform/filePath.h"
#include "platform/vocabulary.h"

#include <QFile>
#include <QFileInfo>

namespace velkora
{

std::string ExtractFileExt(const std::string &fileName)
{
    const size_t dot = fileName.find_last_of(".\\/");
    if (dot == std::string::npos || fileName[dot] != '.')
        return "";
    return fileName.substr(dot);
}

const ImageDecoder *DecoderForExtension(const std::string &ext)
{
    struct Row {
        const char *ext;
        const ImageDecoder &decoder;
    };
    static const Row table[] = {
        {".bmp", BmpDecoder()}, {".tga", TgaDecoder()}, {".pcx", PcxDecoder()},
        {".lbm", IffDecoder()}, {".bbm", IffDecoder()}, {".iff", IffDecoder()},
    };
    const QString wanted = QString::fromLatin1(ext).toLower();
    for (const Row &row : table)
        if (wanted == QLatin1String(row.ext))
            return &row.decoder;
    return nullptr;
}

bool IsPictureExtension(const std::string &ext)
{
    if (DecoderForExtension(ext))
        return true;
    const QString wanted = QString::fromLatin1(ext).toLower();
    for (const char *other : {".png", ".jpg", ".jpeg", ".gif", ".dds", ".tif", ".tiff", ".wmf"})
        if (wanted == QLatin1String(other))
            return true;
    return false;
}

DecodedPicture LoadImageFile(const std::string &fileName)
{
    const QString path = ResolvePath(fileName);
    const QFileInfo info(path);
    if (!info.exists())
        return DecodedPicture::Refusal(LangString(texts::ImagesMissing));
    // A device or FIFO would block the read or never end it.
    if (!info.isFile())
        return DecodedPicture::Refusal(LangString(texts::ImagesNotRegular));
    const std::string ext = ExtractFileExt(fileName);
    const ImageDecoder *decoder = DecoderForExtension(ext);
    if (!decoder)
        return DecodedPicture::Refusal(
            LangFormat(texts::ImagesFormatNotSupported, {ext.empty() ? fileName : ext}));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DecodedPicture::Refusal(FromQString(file.errorString()));
    if (file.size() == 0)
        return DecodedPicture::Refusal(LangFormat(texts::ImagesEmptyFile, {decoder->Format()}));
    return decoder->Decode(file);
}

} // namespace velkora
