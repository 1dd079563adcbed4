#pragma once
// The plain records of an editor's model: pictures, bitmaps and fonts named by
// a script, the records of a panel, a Text and a View, and the panel's elements.
#include "model/objectKind.h"
#include "model/rawBitmap.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace velkora
{

struct TBmap {
    TRawBitmap pixels;
    std::string name;
    bool operator==(const TBmap &) const = default;
};

// TFont::kind of a TrueType font.
inline constexpr std::uint8_t TrueTypeFontKind = 2;

struct TFont {
    TRawBitmap pixels; // bitmap font: 32 characters per row; empty for TrueType
    std::string face;  // TrueType face name
    std::string name;
    std::uint8_t kind = 0;  // 0 bitmap font of at most four rows, 1 more rows, 2 TrueType
    std::uint8_t style = 0; // TrueType: bit 0 bold, bit 1 italic
    std::int32_t size = 0;
    std::int32_t height = 0;
    bool operator==(const TFont &) const = default;
};

enum : std::uint8_t {
    etButton = 0,
    etSlider = 1,
    etBar = 2,
    etWindow = 3,
    etDigits = 4,
};

// Fixed-point numbers hold the value times this.
inline constexpr std::int64_t FixedPointScale = 10000;

struct TPanelSubElement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string name;
    TBmap bmapon;
    TBmap bmapoff;
    TBmap bmapover;
    std::string functionon;
    std::string functionoff;
    std::string functionover;
    TBmap bmap;
    std::string var;
    std::string varx;
    std::string vary;
    TFont font;
    std::uint8_t elementType = etButton;
    std::uint8_t vertical = 0;
    // The statement of the definition read that the element came from, so an
    // unchanged element keeps its text when written back; -1 for a new one.
    int sourceStatement = -1;

    // The numeric part has two overlapping forms: three 32-bit integers
    // (slider len, min, max; bar len, factor; window dx, dy) or two 64-bit
    // fixed-point numbers (digits len, factor). The two share their bytes, so
    // writing one form changes what the other reads.
    std::int32_t Int(int i) const
    {
        std::int32_t v;
        std::memcpy(&v, numeric_.data() + 4 * i, sizeof v);
        return v;
    }
    void SetInt(int i, std::int32_t v) { std::memcpy(numeric_.data() + 4 * i, &v, sizeof v); }
    std::int64_t Fixed(int i) const
    {
        std::int64_t v;
        std::memcpy(&v, numeric_.data() + 8 * i, sizeof v);
        return v;
    }
    void SetFixed(int i, std::int64_t v) { std::memcpy(numeric_.data() + 8 * i, &v, sizeof v); }

    std::int32_t len() const { return Int(0); }
    void setLen(std::int32_t v) { SetInt(0, v); }
    std::int32_t min() const { return Int(1); }
    void setMin(std::int32_t v) { SetInt(1, v); }
    std::int32_t max() const { return Int(2); }
    void setMax(std::int32_t v) { SetInt(2, v); }
    std::int32_t factor() const { return Int(1); }
    void setFactor(std::int32_t v) { SetInt(1, v); }
    std::int32_t dx() const { return Int(0); }
    void setDx(std::int32_t v) { SetInt(0, v); }
    std::int32_t dy() const { return Int(1); }
    void setDy(std::int32_t v) { SetInt(1, v); }
    std::int64_t fixedLen() const { return Fixed(0); }
    void setFixedLen(std::int64_t v) { SetFixed(0, v); }
    std::int64_t fixedFactor() const { return Fixed(1); }
    void setFixedFactor(std::int64_t v) { SetFixed(1, v); }

  private:
    alignas(8) std::array<unsigned char, 16> numeric_{};

  public:
    bool operator==(const TPanelSubElement &) const = default;
};

// A whole number as a script writes it. `number` is what the preview uses,
// none for a name, an expression or any text that is no decimal; the text is
// kept where it is not the number's plain decimal ("0x10", "007", "2.5", a
// name), so it is shown and written back byte for byte.
class ScriptNumber
{
  public:
    ScriptNumber() = default;
    explicit ScriptNumber(std::int32_t number) : number_(number) {}
    static ScriptNumber FromText(std::string_view text);

    const std::optional<std::int32_t> &Number() const { return number_; }
    std::int32_t Or(std::int32_t fallback) const { return number_.value_or(fallback); }
    std::string Text() const;

    bool operator==(const ScriptNumber &) const = default;

  private:
    std::optional<std::int32_t> number_;
    std::string written_; // empty when the text is the number's decimal
};

// A real number as a script writes it, kept as ScriptNumber keeps a whole one:
// the text stays where it is not the number's shortest form ("1.50", "2,5", a name).
class ScriptReal
{
  public:
    ScriptReal() = default;
    explicit ScriptReal(double number) : number_(number) {}
    static ScriptReal FromText(std::string_view text);

    const std::optional<double> &Number() const { return number_; }
    double Or(double fallback) const { return number_.value_or(fallback); }
    std::string Text() const;

    bool operator==(const ScriptReal &) const = default;

  private:
    std::optional<double> number_;
    std::string written_; // empty when the text is the number's shortest form
};

// The panel's five flags.
enum PanelFlag : std::uint8_t {
    pfVisible = 1 << 0,
    pfOverlay = 1 << 1,
    pfTransparent = 1 << 2,
    pfRefresh = 1 << 3,
    pfD3d = 1 << 4,
};

// The panel's own properties. `flags` is the flags statement as written (or
// as the flag entries make it); `flagSet` is what it means.
struct TPanelProperties {
    std::string name;
    std::string bmap;
    ScriptNumber layer;
    ScriptNumber pos_x;
    ScriptNumber pos_y;
    std::string on_click;
    ScriptNumber alpha;
    std::string mouse_map;
    std::string flags;
    std::uint8_t flagSet = 0;

    bool Has(PanelFlag flag) const { return (flagSet & flag) != 0; }
    void Set(PanelFlag flag, bool on)
    {
        flagSet = static_cast<std::uint8_t>(on ? flagSet | flag : flagSet & ~flag);
    }
    bool operator==(const TPanelProperties &) const = default;
};

// The Text's six flags.
enum TextFlag : std::uint8_t {
    tfVisible = 1 << 0,
    tfCenterX = 1 << 1,
    tfCenterY = 1 << 2,
    tfCondensed = 1 << 3,
    tfNarrow = 1 << 4,
    tfTransparent = 1 << 5,
};

// A Text's own properties; `flags` and `flagSet` as in the panel's record.
struct TTextProperties {
    std::string name;
    ScriptNumber layer;
    ScriptNumber pos_x;
    ScriptNumber pos_y;
    ScriptNumber size_y;
    ScriptNumber offset_y;
    ScriptNumber strings; // empty: every string named is shown
    std::string string;
    std::string font;
    ScriptNumber red;
    ScriptNumber green;
    ScriptNumber blue;
    std::string dataview;
    ScriptNumber viewpos;
    ScriptNumber alpha;
    std::string flags;
    std::uint8_t flagSet = 0;

    bool Has(TextFlag flag) const { return (flagSet & flag) != 0; }
    void Set(TextFlag flag, bool on)
    {
        flagSet = static_cast<std::uint8_t>(on ? flagSet | flag : flagSet & ~flag);
    }
    bool operator==(const TTextProperties &) const = default;
};

// The View's six flags.
enum ViewFlag : std::uint8_t {
    vwVisible = 1 << 0,
    vwAudible = 1 << 1,
    vwTransparent = 1 << 2,
    vwPortalclip = 1 << 3,
    vwNoshadow = 1 << 4,
    vwNoparticle = 1 << 5,
};

// A View's own properties.
struct TViewProperties {
    std::string name;
    ScriptNumber layer;
    ScriptNumber pos_x;
    ScriptNumber pos_y;
    ScriptNumber size_x;
    ScriptNumber size_y;
    ScriptNumber clip_near;
    ScriptNumber clip_far;
    ScriptNumber arc;
    ScriptReal aspect;
    ScriptNumber offset_x;
    ScriptNumber offset_y;
    ScriptNumber ambient;
    ScriptReal fog;
    ScriptReal fog_start;
    ScriptReal fog_end;
    ScriptNumber alpha;
    ScriptNumber diameter;
    std::string genius;
    std::string portal;
    std::string flags;
    std::uint8_t flagSet = 0;

    bool Has(ViewFlag flag) const { return (flagSet & flag) != 0; }
    void Set(ViewFlag flag, bool on)
    {
        flagSet = static_cast<std::uint8_t>(on ? flagSet | flag : flagSet & ~flag);
    }
    bool operator==(const TViewProperties &) const = default;
};

// One default text per value-list entry; the largest set has 27 entries.
inline constexpr int DefaultsCount = 28;

// What an editor holds besides its value list.
struct EditorModel {
    ObjectKind Kind = ObjectKind::Text;
    std::array<std::string, DefaultsCount> Defaults;
    int FlagsIndex = 0;
    TPanelProperties PanelProperties;
    TTextProperties TextProperties;
    TViewProperties ViewProperties;
    TRawBitmap PanelBitmap;
    std::vector<TPanelSubElement> Elements;
    TFont TextFont;
    std::string TextLines;
    bool operator==(const EditorModel &) const = default;
};

// Every kind's record, for what treats them alike (an undo step, say).
using ObjectRecords = std::tuple<TPanelProperties, TTextProperties, TViewProperties>;
inline auto Records(EditorModel &m)
{
    return std::tie(m.PanelProperties, m.TextProperties, m.ViewProperties);
}
inline ObjectRecords Records(const EditorModel &m)
{
    return {m.PanelProperties, m.TextProperties, m.ViewProperties};
}

} // namespace velkora
