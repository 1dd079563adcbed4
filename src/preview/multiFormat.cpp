/*
 * Turns a picture file into a QImage by sending its lower-cased extension to one of three
 * decoders. Failures leave by different routes: a BMP that cannot be opened or decoded throws a
 * runtime_error, one that CheckBmp refuses shows a message and throws SilentAbort, and a PCX
 * without a container gives a null image.
 */
#include "preview/multiFormat.h"

#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/filepath.h"
#include "platform/silentAbort.h"
#include "platform/vocabulary.h"
#include "preview/DIBTools.h"
#include "preview/bmpCheck.h"
#include "preview/tga.h"

#include <QFile>
#include <QImageReader>

#include <stdexcept>

namespace velkora
{

std::string ExtractFileExt(const std::string &fileName)
{
    // The last dot or separator decides: "a.b/c" stops at the slash and gives "", while "a/b.bmp"
    // gives ".bmp".
    const size_t dot = fileName.find_last_of(".\\/");
    if (dot == std::string::npos || fileName[dot] != '.')
        return "";
    return fileName.substr(dot);
}

QImage LoadBmpImage(const std::string &fileName)
{
    QFile file(ResolvePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            LangFormat(texts::ImagesCannotReadBmp, {fileName, FromQString(file.errorString())}));
    const std::string refusal = CheckBmp(file);
    if (!refusal.empty()) {
        dialogs().Message(kImageMessageTitle, refusal,
                          LangFormat(texts::ImagesFileNamed, {fileName}));
        throw SilentAbort{};
    }
    // The reader only borrows the open file, so file must outlive it.
    QImageReader reader(&file, "bmp");
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(
            LangFormat(texts::ImagesCannotReadBmp, {fileName, FromQString(reader.errorString())}));
    return image;
}

QImage LoadPcxImage(const std::string &fileName)
{
    std::unique_ptr<TUniDIB> container;
    std::string why;
    const int code = ReadPcx(fileName, container, &why);
    // The container decides, not the code: a partly decoded picture is returned without a message
    // even when ReadPcx reports a failure.
    if (!container) {
        if (code == kPcxFailed && !why.empty())
            dialogs().Message(kImageMessageTitle, why,
                              LangFormat(texts::ImagesFileNamed, {fileName}));
        return QImage();
    }
    return container->DrawTo();
}

QImage LoadImageFile(const std::string &fileName)
{
    // Scripts of real games write "<LUDVIG.BMP>": extensions match in any case,
    // as file names do.
    const QString ext = QString::fromLatin1(ExtractFileExt(fileName)).toLower();
    if (ext == QLatin1String(".bmp"))
        return LoadBmpImage(fileName);
    if (ext == QLatin1String(".tga"))
        return LoadTgaImage(fileName);
    if (ext == QLatin1String(".pcx"))
        return LoadPcxImage(fileName);
    return QImage();
}

} // namespace velkora
