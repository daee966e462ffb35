#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Color.h"

namespace blush {

// The vector instructions the sums can run on. Every level gives the same sums, to the bit.
enum class SumInstructions {
    Portable,  // plain C++, any processor
    Sse2,      // 16-byte vectors, the x86-64 baseline
    Avx2,      // 32-byte vectors
    Avx512,    // 64-byte vectors (AVX-512 BW)
};

// The whole-number channel totals of the texels whose alpha is not 0 (the hidden texels, alpha 0,
// add nothing whatever their colour), and how many such texels there are.
struct OpaqueSums {
    std::uint64_t count = 0;
    std::uint64_t r = 0;
    std::uint64_t g = 0;
    std::uint64_t b = 0;

    bool operator==(const OpaqueSums&) const = default;

    // The sums of `texels`, with the widest instructions this processor has.
    static OpaqueSums Of(std::span<const Color32> texels);
    // The same, also copying `texels` to `copy` (at least texels.size() long, not overlapping
    // them) in the same pass.
    static OpaqueSums CopyOf(std::span<const Color32> texels, Color32* copy);

    // The same two on chosen instructions, which must be Supported.
    static OpaqueSums Of(std::span<const Color32> texels, SumInstructions instructions);
    static OpaqueSums CopyOf(std::span<const Color32> texels, Color32* copy, SumInstructions instructions);

    // Whether this build and this processor can run `instructions`.
    static bool Supported(SumInstructions instructions);
    // The widest Supported level, the one Of and CopyOf use.
    static SumInstructions Widest();
};

}  // namespace blush
