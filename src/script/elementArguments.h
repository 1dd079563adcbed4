#pragma once
// The arguments of each panel element's line, in script order, shared by the
// writer and the reader so the two cannot drift apart. The element's name
// follows the last argument, in the writer's comment.
#include "model/editorModel.h"

#include <cstdint>
#include <span>

namespace velkora
{

enum class ElementField {
    X,
    Y,
    BmapOn,
    BmapOff,
    BmapOver,
    FunctionOn,
    FunctionOff,
    FunctionOver,
    Len, // fixed-point for digits
    Bmap,
    Min,
    Max,
    Factor, // fixed-point for digits
    Var,
    Dx,
    Dy,
    VarX,
    VarY,
    Font,
};

// Empty for a type outside etButton … etDigits.
inline std::span<const ElementField> ElementArguments(std::uint8_t elementType)
{
    using F = ElementField;
    static constexpr F button[] = {F::X,        F::Y,          F::BmapOn,      F::BmapOff,
                                   F::BmapOver, F::FunctionOn, F::FunctionOff, F::FunctionOver};
    static constexpr F slider[] = {F::X, F::Y, F::Len, F::Bmap, F::Min, F::Max, F::Var};
    static constexpr F bar[] = {F::X, F::Y, F::Len, F::Bmap, F::Factor, F::Var};
    static constexpr F window[] = {F::X, F::Y, F::Dx, F::Dy, F::Bmap, F::VarX, F::VarY};
    static constexpr F digits[] = {F::X, F::Y, F::Len, F::Font, F::Factor, F::Var};
    switch (elementType) {
    case etButton:
        return button;
    case etSlider:
        return slider;
    case etBar:
        return bar;
    case etWindow:
        return window;
    case etDigits:
        return digits;
    default:
        return {};
    }
}

} // namespace velkora
