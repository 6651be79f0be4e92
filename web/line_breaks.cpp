/*
 * Looks for each LF, by blocks under SSE2 and then singly for what remains, and keeps it only if a
 * CR comes just before.
 */
#include "line_breaks.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brelvane::web {
namespace {

void AppendIfLineBreak(std::u16string_view text, std::size_t lf,
                       std::vector<std::uint32_t> &starts) {
    // Looking back in the whole text finds a pair split between blocks: CR at 7, LF at 8 appends
    // 9.
    if (lf > 0 && text[lf - 1] == u'\r') starts.push_back(static_cast<std::uint32_t>(lf + 1));
}

}  // namespace

void AppendLineStarts(std::u16string_view text, std::vector<std::uint32_t> &starts) {
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; at + 8 <= text.size(); at += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + at));
        // Two bits of the mask for each code unit; the low one of each pair is kept.
        auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, lf))) & 0x5555U;
        // Lowest bit first keeps the starts ascending; bit 6 means code unit 3 of the block.
        while (hits != 0) {
            AppendIfLineBreak(text, at + static_cast<std::size_t>(std::countr_zero(hits)) / 2,
                              starts);
            hits &= hits - 1;
        }
    }
#endif
    for (; at < text.size(); ++at)
        if (text[at] == u'\n') AppendIfLineBreak(text, at, starts);
}

}  // namespace brelvane::web
