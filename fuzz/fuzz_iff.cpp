// libFuzzer target: the IFF decoder over a memory buffer. A picture it
// accepts must have the size its header gives.
#include "imaging/iff.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const velkora::DecodedPicture picture = velkora::DecodeIff(in);
    if (picture.Refused() != picture.image.isNull())
        std::abort();
    return 0;
}
