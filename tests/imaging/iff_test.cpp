// IFF files built byte by byte: what the decoder refuses, and why. The
// pictures it reads are the cases under read/iff/.
#include "image_bytes.h"

#include "imaging/iff.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <string>

using namespace velkora;
using namespace velkora::test;

namespace
{

// IFF numbers are big-endian, the reverse of what PutU16 and PutU32 write, so those cannot be used
// here: 0x800 becomes 00 00 08 00.
Bytes Be32(uint32_t v)
{
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// Copies exactly four characters, so `id` needs at least four; a shorter name is filled up by
// hand, as in "PBM ".
Bytes Id(const char *id)
{
    return Bytes(id, id + 4);
}

// `claimed` lets a test write a length that disagrees with the data; its default UINT32_MAX stands
// for the real size.
Bytes Chunk(const char *id, const Bytes &data, uint32_t claimed = UINT32_MAX)
{
    // Chunks start at even offsets. The pad byte is not part of the written length: "hi!" has
    // length 3 but takes 4 bytes.
    Bytes pad(data.size() % 2, 0);
    return Concat(
        {Id(id), Be32(claimed == UINT32_MAX ? uint32_t(data.size()) : claimed), data, pad});
}

// The written length covers the four bytes of the type and the chunks with their padding, but not
// the 8 bytes of "FORM" and the length itself.
Bytes Form(const char *type, std::initializer_list<Bytes> chunks)
{
    Bytes body = Id(type);
    for (const Bytes &c : chunks)
        body = Concat({body, c});
    return Concat({Id("FORM"), Be32(uint32_t(body.size())), body});
}

// The defaults describe a valid uncompressed 2 x 2 picture of one plane, so that a case changes
// just the field it is about.
struct Bmhd {
    uint16_t width = 2, height = 2;
    uint8_t planes = 1, masking = 0, compression = 0;
};

Bytes Header(const Bmhd &h)
{
    Bytes b(20, 0);
    // High byte first: a width of 20000 is 0x4E20 and gives 0x4E, 0x20. Bytes that are not set
    // here stay 0.
    b[0] = uint8_t(h.width >> 8);
    b[1] = uint8_t(h.width);
    b[2] = uint8_t(h.height >> 8);
    b[3] = uint8_t(h.height);
    b[8] = h.planes;
    b[9] = h.masking;
    b[10] = h.compression;
    return Chunk("BMHD", b);
}

DecodedPicture Decode(const Bytes &bytes)
{
    QByteArray data = AsQByteArray(bytes);
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    return DecodeIff(in);
}

} // namespace

TEST(Iff, TruncatedAndInconsistentFilesAreRefusedWithTheirReason)
{
    const std::string truncated = "The IFF file is incomplete or its chunks are inconsistent.";
    const Bytes cmap = Chunk("CMAP", Bytes(6, 9));
    // One plane of 2 x 2 pixels: each row one 16-bit word.
    const Bytes body = Chunk("BODY", Bytes(4, 0x80));
    struct Case {
        const char *name;
        Bytes file;
        std::string refusal;
    };
    // The default header needs 2 rows of 2 bytes, so a body of 3 is too short. In the ByteRun1
    // case the byte 3 announces 4 literals and only 2 follow. The huge header needs 16384 x 16384
    // x 8 / 8 = 268435456 bytes, while 64 body bytes at 64 to one reach only 4096.
    const Case cases[] = {
        {"not IFF", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'},
         "The file is not a picture of the format IFF."},
        {"cut in the FORM header", Bytes{'F', 'O', 'R', 'M', 0, 0},
         "The file is not a picture of the format IFF."},
        {"sound, not picture", Form("8SVX", {Header({}), body}),
         "IFF pictures of the type 8SVX are not supported; only ILBM and PBM are."},
        {"no header", Form("ILBM", {cmap, body}), "The IFF file has no BMHD header."},
        {"short header", Form("ILBM", {Chunk("BMHD", Bytes(10, 1)), body}), truncated},
        {"chunk longer than the file", Form("ILBM", {Header({}), Chunk("BODY", Bytes(4, 0), 4000)}),
         truncated},
        {"no body", Form("ILBM", {Header({}), cmap}), "The IFF file has no BODY."},
        {"body too short", Form("ILBM", {Header({}), cmap, Chunk("BODY", Bytes(3, 0))}), truncated},
        // Passes the bound of 64 bytes a body byte, then ends inside a literal.
        {"run data ends early",
         Form("ILBM", {Header({.compression = 1}), Chunk("BODY", Bytes{3, 1, 2})}), truncated},
        // 16384 x 16384 pixels promised by a few bytes: refused before the
        // picture is allocated.
        {"huge header, small body",
         Form("ILBM", {Header({.width = 16384, .height = 16384, .planes = 8, .compression = 1}),
                       Chunk("BODY", Bytes(64, 0x81))}),
         truncated},
        {"too large", Form("ILBM", {Header({.width = 20000, .height = 20000}), body}),
         "The IFF image is too large (20000 x 20000 pixels); at most 16384 x 16384 pixels can be "
         "opened."},
        {"no pixels", Form("ILBM", {Header({.width = 0}), body}),
         "The IFF picture has a width or height of 0."},
        {"nine planes", Form("ILBM", {Header({.planes = 9}), body}),
         "IFF pictures of 9 bit planes are not supported; only 1 to 8 are (8 for PBM)."},
        {"chunky of four planes", Form("PBM ", {Header({.planes = 4}), body}),
         "IFF pictures of 4 bit planes are not supported; only 1 to 8 are (8 for PBM)."},
        {"unknown compression", Form("ILBM", {Header({.compression = 2}), body}),
         "IFF compression 2 is not supported; only none and ByteRun1 are."},
        {"unknown masking", Form("ILBM", {Header({.masking = 4}), body}),
         "IFF masking 4 is not known."},
        {"hold and modify", Form("ILBM", {Header({}), Chunk("CAMG", Be32(0x800)), body}),
         "IFF pictures in HAM mode are not supported."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture picture = Decode(c.file);
        EXPECT_TRUE(picture.image.isNull());
        EXPECT_EQ(picture.refusal, c.refusal);
    }
}

TEST(Iff, ChunksItDoesNotKnowAreSkippedAndHalfBriteHalvesTheUpperColours)
{
    // Six planes, every pixel index 33 = 32 + 1: colour 1 at half.
    Bytes cmap;
    for (int i = 0; i < 32; ++i)
        cmap = Concat({cmap, Bytes{uint8_t(i * 8), 200, 101}});
    Bytes rows;
    // ILBM stores a row plane by plane. 33 is binary 100001, so planes 0 and 5 get 0xC0, which
    // sets both pixels; the second byte fills up the 16-bit word.
    for (int y = 0; y < 2; ++y)
        for (int p = 0; p < 6; ++p)
            rows = Concat({rows, Bytes{uint8_t((33 >> p) & 1 ? 0xC0 : 0), 0}});
    // ANNO has an odd length, so skipping it without its pad byte would lose the chunks that
    // follow.
    const DecodedPicture picture =
        Decode(Form("ILBM", {Header({.planes = 6}), Chunk("ANNO", Bytes{'h', 'i', '!'}),
                             Chunk("CMAP", cmap), Chunk("CAMG", Be32(0x80)), Chunk("BODY", rows)}));
    ASSERT_FALSE(picture.Refused()) << picture.refusal;
    ASSERT_EQ(picture.image.size(), QSize(2, 2));
    // Colour 1 is (8, 200, 101); halves are rounded down, so 101 gives 50.
    EXPECT_EQ(picture.image.pixel(1, 1), qRgb(4, 100, 50));
}
