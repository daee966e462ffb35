#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/math/Random.h"
#include "game/makeup/scoring/PrintChange.h"

namespace blush {
namespace {

// The average as the confirm defines it, one texel at a time.
Color32 PlainAverage(const std::vector<Color32>& pixels) {
    std::uint64_t count = 0, r = 0, g = 0, b = 0;
    for (const Color32& pixel : pixels) {
        if (pixel.a == 0) continue;
        ++count;
        r += pixel.r;
        g += pixel.g;
        b += pixel.b;
    }
    if (count == 0) return {0, 0, 0, 0};
    return {static_cast<std::uint8_t>(r / count), static_cast<std::uint8_t>(g / count),
            static_cast<std::uint8_t>(b / count), 0};
}

// Random texels, a `transparent` share of them with alpha 0 (and any colour), the others with
// alpha 1..255.
std::vector<Color32> Texels(std::size_t count, float transparent, int seed) {
    Random random(seed);
    std::vector<Color32> texels(count);
    for (Color32& texel : texels) {
        texel = {static_cast<std::uint8_t>(random.Range(0, 256)), static_cast<std::uint8_t>(random.Range(0, 256)),
                 static_cast<std::uint8_t>(random.Range(0, 256)),
                 static_cast<std::uint8_t>(random.Value() < transparent ? 0 : random.Range(1, 256))};
    }
    return texels;
}

struct AverageCase {
    std::size_t count;
    float transparent;
};

class AverageColor : public ::testing::TestWithParam<AverageCase> {};

TEST_P(AverageColor, MatchesTheTexelByTexelAverage) {
    for (int seed = 0; seed < 3; ++seed) {
        const std::vector<Color32> texels = Texels(GetParam().count, GetParam().transparent, seed);
        EXPECT_EQ(PrintChange::AverageColor(texels), PlainAverage(texels)) << "seed " << seed;
    }
}

// Sizes below, at and past a whole number of lanes and of 65536-texel blocks.
INSTANTIATE_TEST_SUITE_P(PrintChange, AverageColor,
                         ::testing::Values(AverageCase{0, 0.0f}, AverageCase{1, 0.0f}, AverageCase{7, 0.3f},
                                           AverageCase{8, 0.3f}, AverageCase{17, 1.0f}, AverageCase{1000, 0.5f},
                                           AverageCase{65536, 0.1f}, AverageCase{65536 * 3 + 5, 0.9f}));

TEST(AverageColor, FourMillionWhiteTexelsStayWhite) {
    // 2048 x 2048 texels of 255: sums far past 32 bits, kept whole.
    const std::vector<Color32> white(std::size_t{2048} * 2048, Color32{255, 255, 255, 255});
    EXPECT_EQ(PrintChange::AverageColor(white), (Color32{255, 255, 255, 0}));
}

}  // namespace
}  // namespace blush
