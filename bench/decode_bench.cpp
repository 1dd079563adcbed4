// Decoding speed of the picture formats on 2048 x 2048 files, written once to a
// temporary folder at start so every run reads them from the page cache; and,
// in the same run, the decode followed by the conversion into the editor's
// picture type, which should cost no more than the decode itself ("ToRaw" is
// the conversion alone). glibc hands blocks this large back to the system on
// every free, so decode-then-convert also pays fresh page faults for each new
// block; MALLOC_MMAP_THRESHOLD_=1000000000 shows the run without them.
#include "imaging/pictureFormats.h"
#include "script/resourceLookup.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

constexpr int kSide = 2048;
using Bytes = std::vector<uint8_t>;

// A picture with smooth gradients and flat blocks, so run-length data has both
// long runs and literal stretches.
uint8_t Channel(int x, int y, int c)
{
    if (((x >> 7) + (y >> 7)) % 3 == 0)
        return uint8_t(40 * c + 20);
    return uint8_t((x * (c + 1) + y * (3 - c)) >> 4);
}

void PutU16(Bytes &b, size_t at, int v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

Bytes Tga()
{
    Bytes b(18, 0);
    b[2] = 2;
    PutU16(b, 12, kSide);
    PutU16(b, 14, kSide);
    b[16] = 24;
    for (int y = kSide - 1; y >= 0; --y)
        for (int x = 0; x < kSide; ++x)
            for (int c : {2, 1, 0})
                b.push_back(Channel(x, y, c));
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

Bytes Pcx(int planes)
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
                line[size_t(x)] = Channel(x, y, planes == 1 ? 1 : p);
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
Bytes Ilbm()
{
    Bytes body;
    std::vector<uint8_t> plane(kSide / 8);
    for (int y = 0; y < kSide; ++y)
        for (int p = 0; p < 8; ++p) {
            std::fill(plane.begin(), plane.end(), 0);
            for (int x = 0; x < kSide; ++x)
                if ((Channel(x, y, 1) >> p) & 1)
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

std::string WriteBmp()
{
    QImage img(kSide, kSide, QImage::Format_RGB888);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            img.setPixel(x, y, qRgb(Channel(x, y, 0), Channel(x, y, 1), Channel(x, y, 2)));
    const QString path = QDir(g_dir->path()).filePath("big.bmp");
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

void DecodeToRaw(benchmark::State &state, const std::string &path)
{
    for (auto _ : state) {
        const velkora::TRawBitmap raw = velkora::BitmapToRaw(velkora::LoadImageFile(path));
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
    const QImage decoded = velkora::LoadImageFile(path).image;
    for (auto _ : state) {
        const velkora::TRawBitmap raw = velkora::BitmapToRaw(decoded);
        benchmark::DoNotOptimize(raw.Data());
    }
    SetRate(state);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    const std::string tga = Write("big.tga", Tga());
    const std::string bmp = WriteBmp();
    const std::string pcx8 = Write("big8.pcx", Pcx(1));
    const std::string pcx24 = Write("big24.pcx", Pcx(3));
    const std::string ilbm = Write("big8.lbm", Ilbm());
    benchmark::RegisterBenchmark("Decode/TGA_24bit", Decode, tga)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Decode/BMP_24bit", Decode, bmp)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Decode/PCX_8bit", Decode, pcx8)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Decode/PCX_24bit", Decode, pcx24)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Decode/ILBM_8planes", Decode, ilbm)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodeToRaw/TGA_24bit", DecodeToRaw, tga)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodeToRaw/BMP_24bit", DecodeToRaw, bmp)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodeToRaw/PCX_24bit", DecodeToRaw, pcx24)
        ->Unit(benchmark::kMillisecond);
    for (const auto &[name, path] :
         {std::pair{"TGA_24bit", tga}, std::pair{"BMP_24bit", bmp}, std::pair{"PCX_24bit", pcx24}})
        benchmark::RegisterBenchmark((std::string("ToRaw/") + name).c_str(), ToRaw, path)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
