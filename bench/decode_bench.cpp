// Decoding speed of the picture formats on 2048 x 2048 files, written once to a
// temporary folder at start so every run reads them from the page cache, on two
// pictures: gradients with flat blocks (long runs, which favour run-length
// coding) and a photo-like one (noise over a plasma, hardly any runs). The
// yardsticks decode the same files in the same run: stb_image for TGA and BMP,
// ImageMagick for PCX (stb_image reads no PCX), limited to one thread. Also
// the decode followed by the conversion into the editor's picture type, which
// should cost no more than 1.2 times the decode ("ToRaw" is the conversion
// alone). glibc hands blocks this large back to the system on every free, so
// decode-then-convert also pays fresh page faults for each new block;
// MALLOC_MMAP_THRESHOLD_=1000000000 shows the run without them. The ratios are
// printed at the end, from the medians of five repetitions.
#include "imaging/pictureFormats.h"
#include "script/resourceLookup.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "benchRatios.h"

#ifdef VELKORA_BENCH_STB
#include <stb/stb_image.h>
#endif
#ifdef VELKORA_BENCH_MAGICK
#include <Magick++.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

constexpr int kSide = 2048;
using Bytes = std::vector<uint8_t>;

// Red, green and blue of every pixel, rows from the top.
struct Picture {
    const char *name;
    Bytes rgb;
    uint8_t At(int x, int y, int c) const { return rgb[(size_t(y) * kSide + size_t(x)) * 3 + size_t(c)]; }
};

// Smooth gradients and flat blocks, so run-length data has both long runs and
// literal stretches.
Picture Gradient()
{
    Picture p{"gradient", Bytes(size_t(kSide) * kSide * 3)};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < 3; ++c)
                p.rgb[(size_t(y) * kSide + size_t(x)) * 3 + size_t(c)] =
                    ((x >> 7) + (y >> 7)) % 3 == 0 ? uint8_t(40 * c + 20)
                                                   : uint8_t((x * (c + 1) + y * (3 - c)) >> 4);
    return p;
}

// Noise over a plasma, as a photograph has: neighbours are close but seldom
// equal, so run-length coding finds few runs.
Picture Photo()
{
    Picture p{"photo", Bytes(size_t(kSide) * kSide * 3)};
    uint32_t seed = 0x9E3779B9u;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < 3; ++c) {
                const double plasma =
                    std::sin(x * 0.011 + c) + std::sin(y * 0.017 - 2 * c) +
                    std::sin((x + y) * 0.007 + 0.5 * c) +
                    std::sin(std::sqrt(double(x - 900) * (x - 900) + double(y - 1200) * (y - 1200)) * 0.013);
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                const int noise = int(seed % 25) - 12;
                const int v = int(128 + plasma * 28) + noise;
                p.rgb[(size_t(y) * kSide + size_t(x)) * 3 + size_t(c)] = uint8_t(std::clamp(v, 0, 255));
            }
    return p;
}

void PutU16(Bytes &b, size_t at, int v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

Bytes Tga(const Picture &pic)
{
    Bytes b(18, 0);
    b[2] = 2;
    PutU16(b, 12, kSide);
    PutU16(b, 14, kSide);
    b[16] = 24;
    for (int y = kSide - 1; y >= 0; --y)
        for (int x = 0; x < kSide; ++x)
            for (int c : {2, 1, 0})
                b.push_back(pic.At(x, y, c));
    return b;
}

void Rle(Bytes &out, const uint8_t *line, int n)
{
    for (int i = 0; i < n;) {
        int run = 1;
        while (i + run < n && run < 63 && line[i + run] == line[i])
            ++run;
        if (run > 1 || line[i] >= 0xC0)
            out.push_back(uint8_t(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

Bytes Pcx(const Picture &pic, int planes)
{
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    PutU16(b, 8, kSide - 1);
    PutU16(b, 10, kSide - 1);
    b[65] = uint8_t(planes);
    PutU16(b, 66, kSide);
    std::vector<uint8_t> line(kSide);
    for (int y = 0; y < kSide; ++y)
        for (int p = 0; p < planes; ++p) {
            for (int x = 0; x < kSide; ++x)
                line[size_t(x)] = pic.At(x, y, planes == 1 ? 1 : p);
            Rle(b, line.data(), kSide);
        }
    if (planes == 1) {
        b.push_back(12);
        for (int i = 0; i < 256; ++i)
            b.insert(b.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    }
    return b;
}

void PutBe(Bytes &b, uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// ByteRun1 of one plane line: repeats of three or more, literals between.
void ByteRun1(Bytes &out, const uint8_t *line, int n)
{
    for (int i = 0; i < n;) {
        int run = 1;
        while (i + run < n && run < 128 && line[i + run] == line[i])
            ++run;
        if (run >= 3) {
            out.push_back(uint8_t(257 - run));
            out.push_back(line[i]);
            i += run;
            continue;
        }
        const int start = i;
        while (i < n && i - start < 128 &&
               !(i + 2 < n && line[i] == line[i + 1] && line[i] == line[i + 2]))
            ++i;
        out.push_back(uint8_t(i - start - 1));
        out.insert(out.end(), line + start, line + i);
    }
}

// An ILBM of eight planes, ByteRun1, as older games keep their pictures.
Bytes Ilbm(const Picture &pic)
{
    Bytes body;
    std::vector<uint8_t> plane(kSide / 8);
    for (int y = 0; y < kSide; ++y)
        for (int p = 0; p < 8; ++p) {
            std::fill(plane.begin(), plane.end(), 0);
            for (int x = 0; x < kSide; ++x)
                if ((pic.At(x, y, 1) >> p) & 1)
                    plane[size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
            ByteRun1(body, plane.data(), int(plane.size()));
        }
    if (body.size() % 2)
        body.push_back(0);
    Bytes form{'I', 'L', 'B', 'M', 'B', 'M', 'H', 'D'};
    PutBe(form, 20, 4);
    PutBe(form, kSide, 2);
    PutBe(form, kSide, 2);
    PutBe(form, 0, 4);
    form.insert(form.end(), {8, 0, 1, 0});
    PutBe(form, 0, 2);
    form.insert(form.end(), {1, 1});
    PutBe(form, kSide, 2);
    PutBe(form, kSide, 2);
    form.insert(form.end(), {'C', 'M', 'A', 'P'});
    PutBe(form, 768, 4);
    for (int i = 0; i < 256; ++i)
        form.insert(form.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    form.insert(form.end(), {'B', 'O', 'D', 'Y'});
    PutBe(form, uint32_t(body.size()), 4);
    form.insert(form.end(), body.begin(), body.end());
    Bytes file{'F', 'O', 'R', 'M'};
    PutBe(file, uint32_t(form.size()), 4);
    file.insert(file.end(), form.begin(), form.end());
    return file;
}

QTemporaryDir *g_dir;

std::string Write(const QString &name, const Bytes &bytes)
{
    const QString path = QDir(g_dir->path()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char *>(bytes.data()),
                                                 qint64(bytes.size())) != qint64(bytes.size()))
        qFatal("cannot write %s", qPrintable(path));
    return path.toStdString();
}

std::string WriteBmp(const Picture &pic)
{
    QImage img(pic.rgb.data(), kSide, kSide, kSide * 3, QImage::Format_RGB888);
    const QString path = QDir(g_dir->path()).filePath(QString("%1.bmp").arg(pic.name));
    if (!img.save(path, "BMP"))
        qFatal("cannot write %s", qPrintable(path));
    return path.toStdString();
}

void SetRate(benchmark::State &state)
{
    state.counters["MPixel/s"] = benchmark::Counter(
        double(state.iterations()) * kSide * kSide / 1e6, benchmark::Counter::kIsRate);
}

void Decode(benchmark::State &state, const std::string &path)
{
    for (auto _ : state) {
        QImage img = velkora::LoadImageFile(path).image;
        if (img.width() != kSide || img.height() != kSide) {
            state.SkipWithError("decoded picture has the wrong size");
            break;
        }
        benchmark::DoNotOptimize(img.constBits());
    }
    SetRate(state);
}

// File to the editor's picture type, as the editor loads a bitmap.
void DecodeToRaw(benchmark::State &state, const std::string &path)
{
    for (auto _ : state) {
        const velkora::TRawBitmap raw = velkora::LoadRawImageFile(path).raw;
        if (raw.Width() != kSide || raw.Height() != kSide) {
            state.SkipWithError("converted picture has the wrong size");
            break;
        }
        benchmark::DoNotOptimize(raw.Data());
    }
    SetRate(state);
}

// The conversion alone, on a picture decoded once.
void ToRaw(benchmark::State &state, const std::string &path)
{
    const velkora::DecodedPicture decoded = velkora::LoadImageFile(path);
    for (auto _ : state) {
        const velkora::TRawBitmap raw = velkora::BitmapToRaw(decoded);
        benchmark::DoNotOptimize(raw.Data());
    }
    SetRate(state);
}

#ifdef VELKORA_BENCH_STB
void Stb(benchmark::State &state, const std::string &path)
{
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        stbi_uc *pixels = stbi_load(path.c_str(), &w, &h, &n, 0);
        if (!pixels || w != kSide || h != kSide) {
            stbi_image_free(pixels);
            state.SkipWithError("stb_image did not decode the picture");
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    SetRate(state);
}
#endif

#ifdef VELKORA_BENCH_MAGICK
void MagickRead(benchmark::State &state, const std::string &path)
{
    for (auto _ : state) {
        try {
            Magick::Image image;
            image.read(path);
            if (int(image.columns()) != kSide || int(image.rows()) != kSide) {
                state.SkipWithError("ImageMagick gave a picture of the wrong size");
                break;
            }
            benchmark::DoNotOptimize(image.getConstPixels(0, 0, 1, 1));
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    SetRate(state);
}
#endif

void Register(const std::string &name, void (*fn)(benchmark::State &, const std::string &),
              const std::string &path)
{
    benchmark::RegisterBenchmark(name.c_str(), fn, path)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#ifdef VELKORA_BENCH_MAGICK
    Magick::InitializeMagick(argv[0]);
    MagickCore::SetMagickResourceLimit(MagickCore::ThreadResource, 1);
#endif
    QTemporaryDir dir;
    g_dir = &dir;
    std::vector<std::string> tga, pcx8, pcx24;
    for (const Picture &pic : {Gradient(), Photo()}) {
        const std::string p = pic.name;
        const std::string tgaFile = Write(QString::fromStdString(p + ".tga"), Tga(pic));
        const std::string bmpFile = WriteBmp(pic);
        const std::string pcx8File = Write(QString::fromStdString(p + "8.pcx"), Pcx(pic, 1));
        const std::string pcx24File = Write(QString::fromStdString(p + "24.pcx"), Pcx(pic, 3));
        const std::string ilbmFile = Write(QString::fromStdString(p + "8.lbm"), Ilbm(pic));
        Register("Decode/TGA_24bit/" + p, Decode, tgaFile);
        Register("Decode/BMP_24bit/" + p, Decode, bmpFile);
        Register("Decode/PCX_8bit/" + p, Decode, pcx8File);
        Register("Decode/PCX_24bit/" + p, Decode, pcx24File);
        Register("Decode/ILBM_8planes/" + p, Decode, ilbmFile);
#ifdef VELKORA_BENCH_STB
        Register("Stb/TGA_24bit/" + p, Stb, tgaFile);
        Register("Stb/BMP_24bit/" + p, Stb, bmpFile);
#endif
#ifdef VELKORA_BENCH_MAGICK
        Register("Magick/PCX_8bit/" + p, MagickRead, pcx8File);
        Register("Magick/PCX_24bit/" + p, MagickRead, pcx24File);
#endif
        for (const auto &[format, file] : {std::pair{"TGA_24bit", tgaFile},
                                           std::pair{"BMP_24bit", bmpFile},
                                           std::pair{"PCX_24bit", pcx24File}}) {
            Register(std::string("DecodeToRaw/") + format + "/" + p, DecodeToRaw, file);
            Register(std::string("ToRaw/") + format + "/" + p, ToRaw, file);
        }
    }
    bench::MedianKeeper keeper;
    bench::RunWithMedians(argc, argv, keeper);

    std::printf("\nratios of medians (real time)\n");
    for (const char *p : {"gradient", "photo"}) {
        const std::string s = std::string("/") + p;
        for (const char *f : {"TGA_24bit", "BMP_24bit"})
            keeper.PrintRatio(std::string("ours / stb_image, ") + f + s,
                              std::string("Decode/") + f + s, std::string("Stb/") + f + s);
        for (const char *f : {"PCX_8bit", "PCX_24bit"})
            keeper.PrintRatio(std::string("ImageMagick / ours (times faster), ") + f + s,
                              std::string("Magick/") + f + s, std::string("Decode/") + f + s);
        for (const char *f : {"TGA_24bit", "BMP_24bit", "PCX_24bit"})
            keeper.PrintRatio(std::string("decode and convert / decode, ") + f + s,
                              std::string("DecodeToRaw/") + f + s, std::string("Decode/") + f + s);
    }
    return 0;
}
