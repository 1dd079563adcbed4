// Draws the demo project's pictures and writes them as BMP, uncompressed
// 24-bit TGA and 8-bit run-length PCX. Run it with the demo folder as the
// argument; it needs no display (offscreen platform).
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace
{

// Stores the low byte first, the order used by TGA and PCX headers: 640 (0x280) becomes 0x80,
// 0x02. Both bytes must lie inside the array already.
void Put16(QByteArray &b, int offset, int value)
{
    b[offset] = char(value & 0xFF);
    b[offset + 1] = char((value >> 8) & 0xFF);
}

// A short write counts as a failure, just like a file that cannot be opened.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool WriteTga(const QString &path, const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // The bytes left at zero mean no id text, no colour map and an origin at the bottom left,
    // which is why the rows are written upwards.
    QByteArray b(18, '\0');
    b[2] = 2; // uncompressed true colour
    Put16(b, 12, image.width());
    Put16(b, 14, image.height());
    b[16] = 24;
    for (int y = image.height() - 1; y >= 0; --y) { // bottom row first
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // TGA stores each pixel as blue, green, red.
            b.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
        }
    }
    return WriteFile(path, b);
}

// Makes two passes: the first gives each colour an index in order of appearance, the second writes
// the indices as runs. A picture with a 257th colour is refused, not reduced.
bool WritePcx(const QString &path, const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette;
    QHash<QRgb, int> indexOf;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) | 0xFF000000u;
            if (!indexOf.contains(p)) {
                if (palette.size() == 256) {
                    std::fprintf(stderr, "%s: more than 256 colours\n", qPrintable(path));
                    return false;
                }
                indexOf.insert(p, int(palette.size()));
                palette.push_back(p);
            }
        }
    // PCX wants an even number of bytes per line: a width of 127 gives 128, and the spare byte
    // stays 0.
    const int bytesPerLine = (image.width() + 1) & ~1;
    QByteArray b(128, '\0');
    // Signature, version 5 (which allows a 256-colour palette), run-length coding and 8 bits per
    // pixel.
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    // The header holds the last column and row, not the size: a width of 256 is stored as 255.
    Put16(b, 8, image.width() - 1);
    Put16(b, 10, image.height() - 1);
    Put16(b, 12, 72);
    Put16(b, 14, 72);
    b[65] = 1;
    Put16(b, 66, bytesPerLine);
    Put16(b, 68, 1);
    for (int y = 0; y < image.height(); ++y) {
        QByteArray line(bytesPerLine, '\0');
        for (int x = 0; x < image.width(); ++x)
            line[x] = char(indexOf.value(image.pixel(x, y) | 0xFF000000u));
        // Runs end with the line and at 63, the largest count that fits beside the two marker
        // bits.
        for (int x = 0; x < bytesPerLine;) {
            int run = 1;
            while (x + run < bytesPerLine && run < 63 && line[x + run] == line[x])
                ++run;
            const auto value = static_cast<unsigned char>(line[x]);
            // A byte with both top bits set is read as a count, so even a single value from 0xC0
            // up needs one in front. Five bytes of 0x07 become C5 07, a lone 0xC8 becomes C1 C8,
            // and a lone 0x07 stays as it is.
            if (run > 1 || value >= 0xC0)
                b.append(char(0xC0 | run));
            b.append(char(value));
            x += run;
        }
    }
    // Readers look for this marker 769 bytes before the end of the file, so the palette is filled
    // with black up to 256 entries.
    b.append(char(0x0C));
    for (int i = 0; i < 256; ++i) {
        const QRgb p = i < palette.size() ? palette[i] : 0;
        b.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
    }
    return WriteFile(path, b);
}

bool WriteBmp(const QString &path, const QImage &image)
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage Canvas(int w, int h, QColor fill)
{
    // A new QImage has undefined pixels, so the fill must come before any drawing.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The panel background: bands of blue in 32 steps (few colours, for PCX),
// a frame and a groove for each slider.
QImage PanelBack()
{
    QImage image = Canvas(256, 128, Qt::black);
    QPainter p(&image);
    for (int y = 0; y < 128; ++y) {
        // Runs from 0 to 31; the bottom band, step 31, gets the colour (51, 102, 214).
        const int step = y / 4;
        p.setPen(QColor(20 + step, 40 + step * 2, 90 + step * 4));
        p.drawLine(0, y, 255, y);
    }
    p.setPen(QColor(200, 210, 230));
    // An outline drawn with a one-pixel pen covers one pixel more than the given size, so 255 by
    // 127 reaches the last column and row.
    p.drawRect(0, 0, 255, 127);
    p.drawRect(2, 2, 251, 123);
    p.fillRect(16, 26, 136, 4, QColor(12, 20, 40));
    p.fillRect(226, 10, 4, 116, QColor(12, 20, 40));
    return image;
}

QImage Hud()
{
    QImage image = Canvas(640, 40, QColor(40, 40, 48));
    QPainter p(&image);
    p.setPen(QColor(150, 150, 170));
    p.drawLine(0, 0, 639, 0);
    // Gives 16 marks, each 32 pixels wide with 4 free on either side.
    for (int x = 0; x < 640; x += 40)
        p.fillRect(x + 4, 30, 32, 4, QColor(70, 70, 90));
    return image;
}

QImage Button(QColor face, QColor edge, const QString &label)
{
    QImage image = Canvas(64, 24, edge);
    QPainter p(&image);
    // Leaves 2 pixels of the edge colour showing all round.
    p.fillRect(2, 2, 60, 20, face);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 64, 24), Qt::AlignCenter, label);
    return image;
}

QImage Knob()
{
    QImage image = Canvas(16, 16, Qt::black); // black is see-through
    QPainter p(&image);
    // Smoothed edges would blend with the black and leave a dark fringe that is not see-through.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(QColor(230, 180, 60));
    p.setPen(QColor(120, 80, 20));
    p.drawEllipse(1, 1, 13, 13);
    return image;
}

QImage Bar()
{
    QImage image = Canvas(120, 12, Qt::black);
    QPainter p(&image);
    for (int x = 0; x < 120; ++x) {
        // Shifts from green to red: x = 0 gives (40, 200, 40) and x = 119 gives (218, 81, 40).
        p.setPen(QColor(40 + x * 180 / 120, 200 - x * 120 / 120, 40));
        p.drawLine(x, 1, x, 10);
    }
    return image;
}

QImage WindowPicture()
{
    QImage image = Canvas(128, 128, QColor(30, 90, 40));
    QPainter p(&image);
    for (int y = 0; y < 128; y += 16)
        for (int x = 0; x < 128; x += 16)
            if (((x + y) / 16) % 2 == 0)
                p.fillRect(x, y, 16, 16, QColor(200, 200, 90));
    p.setPen(QColor(240, 240, 240));
    p.drawLine(0, 0, 127, 127);
    p.drawLine(127, 0, 0, 127);
    return image;
}

// A bitmap font picture: 32 characters per row, characters 0 to 127 in cells
// of 8 x 12 pixels, white on black.
QImage FontPicture()
{
    QImage image = Canvas(32 * 8, 4 * 12, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Qt::white);
    // Skips control characters, the space and 127, whose cells stay black. The letter A, 65, lands
    // in column 1 of row 2, at pixel (8, 24).
    for (int c = 33; c < 127; ++c)
        p.drawText(QRect((c % 32) * 8, (c / 32) * 12, 8, 12), Qt::AlignCenter, QString(QChar(c)));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is built, since that is when Qt picks its
    // platform. The object itself is needed for drawing text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after Qt has taken its own options out of argc.
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-assets <demo folder>\n");
        return 2;
    }
    const QDir demo(QString::fromLocal8Bit(argv[1]));
    // Creates the demo folder as well if it is missing.
    demo.mkpath(QStringLiteral("images"));
    const auto at = [&](const char *name) { return demo.filePath(QString::fromLatin1(name)); };
    // The &= below does not short-circuit, so one failed picture does not stop the rest, yet the
    // exit code still becomes 1.
    bool ok = true;
    ok &= WritePcx(at("images/panelback.pcx"), PanelBack());
    ok &= WriteTga(at("images/slider.tga"), Knob());
    ok &= WriteTga(at("images/bar.tga"), Bar());
    ok &= WritePcx(at("images/window.pcx"), WindowPicture());
    ok &= WriteBmp(at("button_off.bmp"), Button(QColor(60, 70, 110), QColor(20, 20, 40), "START"));
    ok &= WriteBmp(at("button_on.bmp"), Button(QColor(180, 60, 40), QColor(90, 20, 10), "START"));
    ok &=
        WriteBmp(at("button_over.bmp"), Button(QColor(90, 110, 170), QColor(20, 20, 40), "START"));
    ok &= WriteBmp(at("hud.bmp"), Hud());
    ok &= WritePcx(at("digitfont.pcx"), FontPicture());
    return ok ? 0 : 1;
}
