// libFuzzer target: the PCX decoder over a memory buffer, and the conversion of
// what it decoded into an image.
#include "imaging/DIBTools.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Pictures the decoder accepts may still take a gigabyte; keep each run
    // small so the fuzzer explores instead of filling memory. The size limit
    // itself is covered by the unit tests.
    if (size >= 12) {
        const long w = long(data[8] | (data[9] << 8)) - long(data[4] | (data[5] << 8)) + 1;
        const long h = long(data[10] | (data[11] << 8)) - long(data[6] | (data[7] << 8)) + 1;
        if (std::labs(w) * std::labs(h) > (1L << 16))
            return 0;
    }
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer->open(QIODevice::ReadOnly);
    velkora::TBufferedFile file(std::move(buffer));
    std::unique_ptr<velkora::TUniDIB> container;
    velkora::ReadPcx(file, container);
    if (container)
        container->DrawTo();
    return 0;
}
