/*
 * Expands the vocabulary table a second time, into one constant array, and returns a view of it.
 */
#include "platform/vocabulary.h"

namespace velkora::texts
{
namespace
{
// Picks out just the identifier; the comma it leaves after the last row is legal in a braced list.
#define VELKORA_LIST_TEXT(id, section, key, fallback) id,
constexpr LangText kAll[] = {VELKORA_VOCABULARY(VELKORA_LIST_TEXT)};
#undef VELKORA_LIST_TEXT
} // namespace

std::span<const LangText> Vocabulary()
{
    return kAll;
}

} // namespace velkora::texts
