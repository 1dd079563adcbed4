#pragma once
#include <cstdint>

namespace velkora
{

// Selects an editor's list, its settings value names and its language section.
enum class ObjectKind : uint8_t { Text = 0, Panel = 1, View = 2 };

} // namespace velkora
