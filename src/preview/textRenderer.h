#pragma once
// The Text preview: the text's lines in its bitmap font, glyph by glyph, into
// the object image, then blended into the 24-bit preview bitmap; or, in a
// TrueType font, drawn straight into the preview bitmap.
#include "model/editorModel.h"
#include "preview/pixelOperations.h"

#include <QImage>
#include <QRgb>

#include <optional>
#include <string>

namespace velkora
{

// The value texts of a Text that its preview reads (empty when the engine
// version has no such property).
struct TextPreviewValues {
    std::string visible;
    std::string font;
    std::string pos_x;
    std::string pos_y;
    std::string offset_y;
    std::string center_x;
    std::string condensed;
    std::string narrow;
    std::string transparent;
    std::string alpha;
    std::string red;
    std::string green;
    std::string blue;
};

// RenderObjectImage, Text branch: clears the object image and copies the
// glyphs of `textLines` into it. `textOffsetX` becomes the distance from a
// centred block's left edge to its middle (0 when not centred); it keeps its
// value when there is nothing to lay out (a TrueType font, no lines).
void RenderTextObjectImage(RawCanvas &objectImage, const TFont &font, const std::string &textLines,
                           const TextPreviewValues &values, int &textOffsetX);

// The blend weight 0..255 of a bitmap-font text: opaque unless transparent,
// else its alpha percent (50 when not a number), limited to 0..100.
int TextBlendAlpha(const TextPreviewValues &values);

// ComposePreview, Text branch: the whole preview bitmap anew. Returns true
// when the drawing time belongs in the caption (the text is visible).
// `backdrop`, of the preview bitmap's size, is shown in place of the button face.
bool ComposeTextPreview(QImage &previewBitmap, const RawCanvas &objectImage, const TFont &font,
                        const std::string &textLines, const TextPreviewValues &values,
                        int textOffsetX, QRgb buttonFace, const QImage *backdrop = nullptr);

} // namespace velkora
