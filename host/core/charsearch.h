#pragma once
// Finding the next character of a small set in UTF-16 text, eight characters
// at a time where the processor allows.
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velkora::host
{

#if defined(__SSE2__)
// Each 16-bit lane that holds one of Cs set to all ones.
template <char16_t C, char16_t... Rest> inline __m128i LanesMatching(__m128i chunk)
{
    const __m128i hits = _mm_cmpeq_epi16(chunk, _mm_set1_epi16(short(C)));
    if constexpr (sizeof...(Rest) == 0)
        return hits;
    else
        return _mm_or_si128(hits, LanesMatching<Rest...>(chunk));
}
#endif

// The first position in [from, size) whose character is one of Cs, or size.
template <char16_t... Cs>
inline qsizetype FindFirstOf(const char16_t *text, qsizetype from, qsizetype size)
{
    qsizetype i = from;
#if defined(__SSE2__)
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        if (const int mask = _mm_movemask_epi8(LanesMatching<Cs...>(chunk)))
            return i + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; i < size; ++i)
        if (((text[i] == Cs) || ...))
            return i;
    return size;
}

// The first line end (CR or LF) at or after from, or size.
inline qsizetype FindLineEnd(const char16_t *text, qsizetype from, qsizetype size)
{
    return FindFirstOf<u'\n', u'\r'>(text, from, size);
}

} // namespace velkora::host
