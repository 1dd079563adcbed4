#include "imaging/fontMetrics.h"

#include "platform/codePage.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velkora
{

QFont FontForCellHeight(const std::string &face, int cellHeight, std::uint8_t style)
{
    // Keeps the font engine and the scaling below clear of overflow.
    constexpr int kLargest = 16384;
    QFont font(ToQString(face));
    font.setBold((style & 1) != 0);
    font.setItalic((style & 2) != 0);
    if (cellHeight == 0)
        return font;
    if (cellHeight < 0) {
        // A negative height is the em height, as for the drawing of texts.
        font.setPixelSize(int(std::min(-std::int64_t(cellHeight), std::int64_t(kLargest))));
        return font;
    }
    const int cell = std::min(cellHeight, kLargest);
    font.setPixelSize(cell);
    const int measured = QFontMetrics(font).height();
    if (measured > 0 && measured != cell) {
        const double scaled = std::round(double(cell) * cell / measured);
        font.setPixelSize(int(std::clamp(scaled, 1.0, double(kLargest))));
    }
    return font;
}

QSize FontCellSize(const TFont &font)
{
    if (font.kind != TrueTypeFontKind)
        return QSize(font.size, font.height);
    const QFontMetrics metrics(FontForCellHeight(font.face, font.size, font.style));
    return QSize(metrics.horizontalAdvance(QLatin1Char('9')), metrics.height());
}

} // namespace velkora
