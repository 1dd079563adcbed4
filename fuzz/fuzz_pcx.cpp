// libFuzzer target: the PCX decoder over a memory buffer, and the conversion of
// what it decoded into an image; then the loader's decode of the same bytes,
// which writes pictures of 8 and 24 bits straight into the image. No cap on the header's sizes: the decoder
// refuses a picture its file cannot hold, so what it allocates stays within a
// fixed multiple of the input's size.
#include "imaging/pcx.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer->open(QIODevice::ReadOnly);
    velkora::TBufferedFile file(std::move(buffer));
    std::unique_ptr<velkora::TUniDIB> container;
    velkora::ReadPcx(file, container);
    if (container)
        container->DrawTo();
    QBuffer again;
    again.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    again.open(QIODevice::ReadOnly);
    velkora::DecodePcx(again);
    return 0;
}
