#include "game/makeup/scoring/OpaqueSums.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace blush {

namespace {

static_assert(sizeof(Color32) == sizeof(std::uint32_t));

// Texels one at a time: the tails the vector loops leave.
void AddTexels(OpaqueSums& sums, const Color32* texels, std::size_t count, Color32* copy) {
    for (std::size_t i = 0; i < count; ++i) {
        const Color32 texel = texels[i];
        if (copy) copy[i] = texel;
        const std::uint32_t keep = texel.a != 0 ? 1u : 0u;
        sums.count += keep;
        sums.r += texel.r * keep;
        sums.g += texel.g * keep;
        sums.b += texel.b * keep;
    }
}

// Plain C++: each texel read as one 32-bit word, its channels added into 32-bit lane sums, kLanes
// texels side by side, so that the compiler can keep the lanes in vector registers; a hidden
// texel adds nothing through a mask instead of a branch. Blocks are short enough that no lane can
// overflow (255 x 65536 < 2^32); their sums go into 64-bit totals.
OpaqueSums PortableSums(const Color32* texels, std::size_t size, Color32* copy) {
    constexpr bool kLittle = std::endian::native == std::endian::little;
    constexpr unsigned kShiftR = kLittle ? 0 : 24, kShiftG = kLittle ? 8 : 16, kShiftB = kLittle ? 16 : 8;
    constexpr std::uint32_t kAlphaBits = kLittle ? 0xFF000000u : 0x000000FFu;
    constexpr std::size_t kLanes = 8;
    constexpr std::size_t kBlock = std::size_t{1} << 16;

    OpaqueSums sums;
    const auto add = [](const std::uint32_t* lanes, std::uint64_t& total) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) total += lanes[lane];
    };
    const std::size_t whole = size - size % kLanes;
    for (std::size_t start = 0; start < whole; start += kBlock) {
        const std::size_t end = std::min(whole, start + kBlock);
        std::uint32_t n[kLanes] = {}, r[kLanes] = {}, g[kLanes] = {}, b[kLanes] = {};
        if (copy) std::memcpy(copy + start, texels + start, (end - start) * sizeof(Color32));
        for (std::size_t i = start; i < end; i += kLanes) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                std::uint32_t word;
                std::memcpy(&word, texels + i + lane, sizeof word);
                const std::uint32_t opaque = static_cast<std::uint32_t>((word & kAlphaBits) != 0);
                const std::uint32_t keep = 0u - opaque;
                n[lane] += opaque;
                r[lane] += (word >> kShiftR) & 0xFFu & keep;
                g[lane] += (word >> kShiftG) & 0xFFu & keep;
                b[lane] += (word >> kShiftB) & 0xFFu & keep;
            }
        }
        add(n, sums.count);
        add(r, sums.r);
        add(g, sums.g);
        add(b, sums.b);
    }
    AddTexels(sums, texels + whole, size - whole, copy ? copy + whole : nullptr);
    return sums;
}

#if defined(__x86_64__)

// The vector loops share one scheme. A kept texel becomes (r, g, b, 1) with its alpha clamped to
// 1 by an unsigned byte minimum, a hidden one becomes 0. Two 16-bit lane sums per texel column
// take it: "rb" adds the word masked to bytes 0 and 2 (r and b), "gn" adds it shifted right by 8
// within 16-bit lanes (g and the kept count). A block of kBlockVectors vectors adds at most
// 255 x 256 = 65280 into a lane, so no lane overflows before the block's lanes go into the 64-bit
// totals.
constexpr std::size_t kBlockVectors = 256;
constexpr std::uint32_t kAlphaBits = 0xFF000000u;
constexpr std::uint32_t kAlphaToOne = 0x01FFFFFFu;
constexpr std::uint32_t kBytes0And2 = 0x00FF00FFu;

void AddLanes(OpaqueSums& sums, const std::uint32_t* rb, const std::uint32_t* gn, std::size_t lanes) {
    for (std::size_t lane = 0; lane < lanes; ++lane) {
        sums.r += rb[lane] & 0xFFFFu;
        sums.b += rb[lane] >> 16;
        sums.g += gn[lane] & 0xFFFFu;
        sums.count += gn[lane] >> 16;
    }
}

int Bits(std::uint32_t value) {
    return static_cast<int>(value);
}

template <bool kCopy>
OpaqueSums Sse2Sums(const Color32* texels, std::size_t size, Color32* copy) {
    constexpr std::size_t kWidth = sizeof(__m128i) / sizeof(Color32);
    const __m128i alphaBits = _mm_set1_epi32(Bits(kAlphaBits));
    const __m128i alphaToOne = _mm_set1_epi32(Bits(kAlphaToOne));
    const __m128i bytes0And2 = _mm_set1_epi32(Bits(kBytes0And2));
    const __m128i zero = _mm_setzero_si128();
    OpaqueSums sums;
    const std::size_t whole = size - size % kWidth;
    std::size_t i = 0;
    while (i < whole) {
        const std::size_t end = std::min(whole, i + kWidth * kBlockVectors);
        __m128i rb = zero, gn = zero;
#pragma GCC unroll 4
        for (; i < end; i += kWidth) {
            const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
            if constexpr (kCopy) _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + i), word);
            const __m128i hidden = _mm_cmpeq_epi32(_mm_and_si128(word, alphaBits), zero);
            const __m128i kept = _mm_andnot_si128(hidden, _mm_min_epu8(word, alphaToOne));
            rb = _mm_add_epi16(rb, _mm_and_si128(kept, bytes0And2));
            gn = _mm_add_epi16(gn, _mm_srli_epi16(kept, 8));
        }
        std::uint32_t rbLanes[kWidth], gnLanes[kWidth];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rbLanes), rb);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(gnLanes), gn);
        AddLanes(sums, rbLanes, gnLanes, kWidth);
    }
    AddTexels(sums, texels + whole, size - whole, kCopy ? copy + whole : nullptr);
    return sums;
}

template <bool kCopy>
__attribute__((target("avx2"))) OpaqueSums Avx2Sums(const Color32* texels, std::size_t size, Color32* copy) {
    constexpr std::size_t kWidth = sizeof(__m256i) / sizeof(Color32);
    const __m256i alphaBits = _mm256_set1_epi32(Bits(kAlphaBits));
    const __m256i alphaToOne = _mm256_set1_epi32(Bits(kAlphaToOne));
    const __m256i bytes0And2 = _mm256_set1_epi32(Bits(kBytes0And2));
    const __m256i zero = _mm256_setzero_si256();
    OpaqueSums sums;
    const std::size_t whole = size - size % kWidth;
    std::size_t i = 0;
    while (i < whole) {
        const std::size_t end = std::min(whole, i + kWidth * kBlockVectors);
        __m256i rb = zero, gn = zero;
#pragma GCC unroll 4
        for (; i < end; i += kWidth) {
            const __m256i word = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
            if constexpr (kCopy) _mm256_storeu_si256(reinterpret_cast<__m256i*>(copy + i), word);
            const __m256i hidden = _mm256_cmpeq_epi32(_mm256_and_si256(word, alphaBits), zero);
            const __m256i kept = _mm256_andnot_si256(hidden, _mm256_min_epu8(word, alphaToOne));
            rb = _mm256_add_epi16(rb, _mm256_and_si256(kept, bytes0And2));
            gn = _mm256_add_epi16(gn, _mm256_srli_epi16(kept, 8));
        }
        std::uint32_t rbLanes[kWidth], gnLanes[kWidth];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rbLanes), rb);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(gnLanes), gn);
        AddLanes(sums, rbLanes, gnLanes, kWidth);
    }
    AddTexels(sums, texels + whole, size - whole, kCopy ? copy + whole : nullptr);
    return sums;
}

// Here a mask register marks the kept texels, so zeroing the hidden ones costs no compare.
template <bool kCopy>
__attribute__((target("avx512f,avx512bw"))) OpaqueSums Avx512Sums(const Color32* texels, std::size_t size,
                                                                  Color32* copy) {
    constexpr std::size_t kWidth = sizeof(__m512i) / sizeof(Color32);
    const __m512i alphaBits = _mm512_set1_epi32(Bits(kAlphaBits));
    const __m512i alphaToOne = _mm512_set1_epi32(Bits(kAlphaToOne));
    const __m512i bytes0And2 = _mm512_set1_epi32(Bits(kBytes0And2));
    OpaqueSums sums;
    const std::size_t whole = size - size % kWidth;
    std::size_t i = 0;
    while (i < whole) {
        const std::size_t end = std::min(whole, i + kWidth * kBlockVectors);
        __m512i rb = _mm512_setzero_si512(), gn = _mm512_setzero_si512();
#pragma GCC unroll 4
        for (; i < end; i += kWidth) {
            const __m512i word = _mm512_loadu_si512(texels + i);
            if constexpr (kCopy) _mm512_storeu_si512(copy + i, word);
            const __mmask16 shown = _mm512_test_epi32_mask(word, alphaBits);
            const __m512i kept = _mm512_maskz_mov_epi32(shown, _mm512_min_epu8(word, alphaToOne));
            rb = _mm512_add_epi16(rb, _mm512_and_si512(kept, bytes0And2));
            gn = _mm512_add_epi16(gn, _mm512_srli_epi16(kept, 8));
        }
        std::uint32_t rbLanes[kWidth], gnLanes[kWidth];
        _mm512_storeu_si512(rbLanes, rb);
        _mm512_storeu_si512(gnLanes, gn);
        AddLanes(sums, rbLanes, gnLanes, kWidth);
    }
    AddTexels(sums, texels + whole, size - whole, kCopy ? copy + whole : nullptr);
    return sums;
}

#endif  // __x86_64__

SumInstructions DetectWidest() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return SumInstructions::Avx512;
    if (__builtin_cpu_supports("avx2")) return SumInstructions::Avx2;
    return SumInstructions::Sse2;
#else
    return SumInstructions::Portable;
#endif
}

OpaqueSums Sums(std::span<const Color32> texels, Color32* copy, SumInstructions instructions) {
    assert(OpaqueSums::Supported(instructions));
    const Color32* from = texels.data();
    const std::size_t size = texels.size();
    switch (instructions) {
#if defined(__x86_64__)
        case SumInstructions::Sse2:
            return copy ? Sse2Sums<true>(from, size, copy) : Sse2Sums<false>(from, size, nullptr);
        case SumInstructions::Avx2:
            return copy ? Avx2Sums<true>(from, size, copy) : Avx2Sums<false>(from, size, nullptr);
        case SumInstructions::Avx512:
            return copy ? Avx512Sums<true>(from, size, copy) : Avx512Sums<false>(from, size, nullptr);
#endif
        default:
            return PortableSums(from, size, copy);
    }
}

}  // namespace

SumInstructions OpaqueSums::Widest() {
    static const SumInstructions widest = DetectWidest();
    return widest;
}

bool OpaqueSums::Supported(SumInstructions instructions) {
    return instructions <= Widest();
}

OpaqueSums OpaqueSums::Of(std::span<const Color32> texels) {
    return Sums(texels, nullptr, Widest());
}

OpaqueSums OpaqueSums::CopyOf(std::span<const Color32> texels, Color32* copy) {
    return Sums(texels, copy, Widest());
}

OpaqueSums OpaqueSums::Of(std::span<const Color32> texels, SumInstructions instructions) {
    return Sums(texels, nullptr, instructions);
}

OpaqueSums OpaqueSums::CopyOf(std::span<const Color32> texels, Color32* copy, SumInstructions instructions) {
    return Sums(texels, copy, instructions);
}

}  // namespace blush
