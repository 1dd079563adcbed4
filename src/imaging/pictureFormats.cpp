/*
 * Picks a decoder by the extension of a file name and runs it on the opened file. Both loaders go
 * through one template that resolves the path, checks the file and turns a failure into a result
 * with a refusal text, so they differ only in the callback that decodes. The raw loader tries a
 * direct TGA conversion first; otherwise it decodes as usual and converts the result.
 */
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

#include <optional>
#include <utility>

namespace velkora
{

std::string ExtractFileExt(const std::string &fileName)
{
    // The last of the three characters decides. In "a.b/c" that is the slash, so a dot in a folder
    // name gives no extension, while "pic.old.TGA" gives ".TGA".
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
    // These have no row in the decoder table, so a true result does not promise that LoadImageFile
    // can read the file.
    for (const char *other : {".png", ".jpg", ".jpeg", ".gif", ".dds", ".tif", ".tiff", ".wmf"})
        if (wanted == QLatin1String(other))
            return true;
    return false;
}

namespace
{

// Opens the file for its decoder, or tells why it cannot be read.
template <typename Read> auto WithOpenFile(const std::string &fileName, Read read)
{
    using Result = decltype(read(std::declval<const ImageDecoder &>(), std::declval<QFile &>()));
    // Works for both result types because each can be default-constructed and has a refusal
    // string.
    const auto refused = [](std::string why) {
        Result r;
        r.refusal = std::move(why);
        return r;
    };
    const QString path = ResolvePath(fileName);
    const QFileInfo info(path);
    if (!info.exists())
        return refused(LangString(texts::ImagesMissing));
    // A device or FIFO would block the read or never end it.
    if (!info.isFile())
        return refused(LangString(texts::ImagesNotRegular));
    const std::string ext = ExtractFileExt(fileName);
    const ImageDecoder *decoder = DecoderForExtension(ext);
    if (!decoder)
        return refused(LangFormat(texts::ImagesFormatNotSupported, {ext.empty() ? fileName : ext}));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(FromQString(file.errorString()));
    // Checked after the decoder is chosen, since the message names its format.
    if (file.size() == 0)
        return refused(LangFormat(texts::ImagesEmptyFile, {decoder->Format()}));
    return read(*decoder, file);
}

} // namespace

DecodedPicture LoadImageFile(const std::string &fileName)
{
    return WithOpenFile(fileName, [](const ImageDecoder &decoder, QFile &file) {
        return decoder.Decode(file);
    });
}

RawPicture LoadRawImageFile(const std::string &fileName)
{
    return WithOpenFile(fileName, [](const ImageDecoder &decoder, QFile &file) {
        // Comparing addresses works because TgaDecoder returns the same static object on each
        // call. A refusal from the direct path is returned as it is; only an empty optional goes
        // on to Decode.
        if (&decoder == &TgaDecoder())
            if (std::optional<RawPicture> direct = DecodeTgaToRaw(file))
                return std::move(*direct);
        DecodedPicture picture = decoder.Decode(file);
        if (picture.Refused())
            return RawPicture{{}, std::move(picture.refusal)};
        return RawPicture{BitmapToRaw(picture), {}};
    });
}

} // namespace velkora
