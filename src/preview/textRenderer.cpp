/*
 * Turns a Text's property strings into pixels in two steps that share textOffsetX.
 * RenderTextObjectImage lays out bitmap-font glyphs and sets the offset for centred text;
 * ComposeTextPreview subtracts it again when placing the object image. For a TrueType font the
 * first step only clears the canvas, and the second paints with QPainter. Both steps therefore
 * need the same font and values, the render first.
 */
#include "preview/textRenderer.h"

#include "imaging/fontMetrics.h"
#include "model/elementFields.h"
#include "platform/codePage.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <vector>

namespace velkora
{

namespace
{

// Matches "null" in any mix of ASCII case, without depending on the locale.
bool IsNullFont(const std::string &name)
{
    if (name.size() != 4)
        return false;
    std::string lower = name;
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower == "null";
}

// Characters of each line; LF is ignored and CR ends a line.
std::vector<long long> LineLengths(const std::string &text, long long &maxEnded)
{
    // Starts with one line, so back() is valid even for empty text.
    std::vector<long long> lengths(1, 0);
    maxEnded = 0;
    for (char c : text) {
        if (c == '\n')
            continue;
        if (c == '\r') {
            // Only a line closed by CR counts towards the maximum: "abc", CR, "de" gives lengths 3
            // and 2 and a maximum of 3.
            maxEnded = std::max(maxEnded, lengths.back());
            lengths.push_back(0);
            continue;
        }
        ++lengths.back();
    }
    return lengths;
}

} // namespace

void RenderTextObjectImage(RawCanvas &objectImage, const TFont &font, const std::string &textLines,
                           const TextPreviewValues &values, int &textOffsetX)
{
    if (objectImage.empty())
        return;
    objectImage.Clear();
    if (font.kind == TrueTypeFontKind || textLines.empty())
        return;

    // The pixels taken off each glyph's advance, condensed winning over narrow: a 16 pixel cell
    // advances 14, 15 or 16.
    const int mode = values.condensed == "true" ? 2 : values.narrow == "true" ? 1 : 0;
    const int cw = font.size;
    const int ch = font.height;
    const long long advance = static_cast<long long>(cw) - mode;
    long long y = IntOrDefault(values.offset_y, 0);
    const bool centre = values.center_x == "true";

    long long maxLength = 0;
    const std::vector<long long> lengths = LineLengths(textLines, maxLength);
    auto lineStart = [&](std::size_t line) -> long long {
        if (!centre)
            return 0;
        // Puts the line's middle at textOffsetX. With an advance of 16 and a longest line of 10
        // the offset is 80, and a line of 4 starts at 80 - 32 = 48.
        return textOffsetX - (advance * lengths[line]) / 2;
    };
    textOffsetX = centre ? ClampToInt((advance * maxLength) / 2) : 0;

    const RawView picture = ViewOf(font.pixels);
    std::size_t line = 0;
    long long x = lineStart(0);
    for (char c : textLines) {
        if (c == '\n')
            continue;
        // Handled before the test for being outside the image, so a line cut off at the right
        // still leads to the next one.
        if (c == '\r') {
            ++line;
            x = lineStart(line);
            y += ch;
            continue;
        }
        // Lines below the image, and the rest of a line right of it, show
        // nothing, but a long text must not spend its time there.
        if (y >= objectImage.Height() || x >= objectImage.Width())
            continue;
        // Through unsigned char, or bytes above 127 could give a negative cell. The font picture
        // has 32 glyphs per row: 'A' (65) is in column 1, row 2.
        const unsigned code = static_cast<unsigned char>(c);
        const RawView glyph = CropRaw(picture, ClampToInt(static_cast<long long>(cw) * (code % 32)),
                                      ClampToInt(static_cast<long long>(ch) * (code / 32)), cw, ch);
        CopyRawColumns(glyph, objectImage, ClampToInt(x), ClampToInt(y), mode);
        x += advance;
    }
}

int TextBlendAlpha(const TextPreviewValues &values)
{
    // Only the exact text "false" makes it opaque; an empty value goes on to the alpha. The
    // division truncates, so 50 percent gives 127.
    if (values.transparent == "false")
        return 255;
    return std::clamp(IntOrDefault(values.alpha, 50), 0, 100) * 255 / 100;
}

bool ComposeTextPreview(QImage &previewBitmap, const RawCanvas &objectImage, const TFont &font,
                        const std::string &textLines, const TextPreviewValues &values,
                        int textOffsetX, QRgb buttonFace, const QImage *backdrop)
{
    if (objectImage.empty() || previewBitmap.isNull())
        return false;
    const int width = previewBitmap.width();
    const int height = previewBitmap.height();
    if (values.visible != "true") {
        FillBackdrop(previewBitmap, {buttonFace, backdrop});
        return false;
    }
    const int px = IntOrDefault(values.pos_x, 0);
    const int py = IntOrDefault(values.pos_y, 0);
    // Shows the background alone, yet counts as visible.
    if (IsNullFont(values.font)) {
        FillBackdrop(previewBitmap, {buttonFace, backdrop});
        return true;
    }
    if (font.kind != TrueTypeFontKind) {
        // For centred text this makes pos_x the block's middle: 320 with an offset of 80 blends
        // from 240. The subtraction is in long long so that extreme positions cannot overflow.
        BlendOverBackdrop(previewBitmap, {buttonFace, backdrop}, objectImage.View(),
                          ClampToInt(static_cast<long long>(px) - textOffsetX), py,
                          TextBlendAlpha(values), true);
        return true;
    }

    FillBackdrop(previewBitmap, {buttonFace, backdrop});
    // Both corners are inclusive, so the box runs from the position to the last pixel. A pos_x
    // equal to the width leaves it empty, and nothing is painted.
    const QRect box(QPoint(px, py), QPoint(width - 1, height - 1));
    if (box.isEmpty() || textLines.empty())
        return true;
    const auto channel = [](const std::string &text) {
        return std::clamp(IntOrDefault(text, 0), 0, 255);
    };
    QString text = ToQString(textLines);
    // Makes each CR LF pair a single line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QPainter painter(&previewBitmap);
    painter.setClipRect(box);
    painter.setFont(FontForCellHeight(font.face, -font.size, font.style));
    painter.setPen(QColor(channel(values.red), channel(values.green), channel(values.blue)));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    return true;
}

} // namespace velkora
