#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Random.h"
#include "game/makeup/scoring/OpaqueSums.h"

namespace blush {
namespace {

// The sums as they are defined, one texel at a time.
OpaqueSums PlainSums(const std::vector<Color32>& texels) {
    OpaqueSums sums;
    for (const Color32& texel : texels) {
        if (texel.a == 0) continue;
        ++sums.count;
        sums.r += texel.r;
        sums.g += texel.g;
        sums.b += texel.b;
    }
    return sums;
}

// Random colours; a `hidden` share of the texels has alpha 0, the others alpha 1..255 (1 and 255
// often, the edges of the kept-alpha clamp).
std::vector<Color32> Texels(std::size_t count, float hidden, int seed) {
    Random random(seed);
    std::vector<Color32> texels(count);
    for (Color32& texel : texels) {
        const std::uint32_t bits = random.NextUInt();
        const float pick = random.Value();
        const int alpha = pick < hidden ? 0 : (pick < hidden + 0.1f ? 1 : (pick > 0.9f ? 255 : random.Range(1, 256)));
        texel = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                 static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(alpha)};
    }
    return texels;
}

struct SumsCase {
    std::size_t count;
    float hidden;
};

const char* InstructionsName(SumInstructions instructions) {
    static constexpr const char* kNames[] = {"Portable", "Sse2", "Avx2", "Avx512"};
    return kNames[static_cast<int>(instructions)];
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<SumInstructions, SumsCase>>& info) {
    return std::string(InstructionsName(std::get<0>(info.param))) + "_" + std::to_string(std::get<1>(info.param).count);
}

class OpaqueSumsOn : public ::testing::TestWithParam<std::tuple<SumInstructions, SumsCase>> {};

TEST_P(OpaqueSumsOn, GiveThePlainSumsAndAnExactCopy) {
    const auto [instructions, param] = GetParam();
    if (!OpaqueSums::Supported(instructions)) GTEST_SKIP() << InstructionsName(instructions) << " not available here";
    for (int seed = 0; seed < 2; ++seed) {
        const std::vector<Color32> texels = Texels(param.count, param.hidden, seed);
        const OpaqueSums expected = PlainSums(texels);
        EXPECT_EQ(OpaqueSums::Of(texels, instructions), expected) << "seed " << seed;
        // One texel more than needed, so a write past the end shows.
        std::vector<Color32> copy(param.count + 1, Color32{7, 7, 7, 7});
        EXPECT_EQ(OpaqueSums::CopyOf(texels, copy.data(), instructions), expected) << "seed " << seed;
        EXPECT_TRUE(std::equal(texels.begin(), texels.end(), copy.begin())) << "seed " << seed;
        EXPECT_EQ(copy.back(), (Color32{7, 7, 7, 7})) << "seed " << seed;
    }
}

// Sizes below, at and past whole vectors of each width (4, 8 and 16 texels) and whole blocks of
// lane sums (256 vectors: 1024, 2048 and 4096 texels), and past 65536 texels.
INSTANTIATE_TEST_SUITE_P(
    OpaqueSums, OpaqueSumsOn,
    ::testing::Combine(::testing::Values(SumInstructions::Portable, SumInstructions::Sse2, SumInstructions::Avx2,
                                         SumInstructions::Avx512),
                       ::testing::Values(SumsCase{0, 0.0f}, SumsCase{3, 0.0f}, SumsCase{15, 0.3f}, SumsCase{17, 0.3f},
                                         SumsCase{1024, 1.0f}, SumsCase{2049, 0.2f}, SumsCase{4096 * 3 - 1, 0.5f},
                                         SumsCase{65536 * 2 + 21, 0.1f})),
    CaseName);

// 2048 x 2048 texels of 255: every lane sum at its largest in every block, totals past 32 bits.
TEST(OpaqueSums, FourMillionWhiteTexelsLoseNothingOnAnyInstructions) {
    const std::vector<Color32> white(std::size_t{2048} * 2048, Color32{255, 255, 255, 255});
    const OpaqueSums expected{white.size(), 255 * white.size(), 255 * white.size(), 255 * white.size()};
    for (const SumInstructions instructions :
         {SumInstructions::Portable, SumInstructions::Sse2, SumInstructions::Avx2, SumInstructions::Avx512}) {
        if (OpaqueSums::Supported(instructions)) {
            EXPECT_EQ(OpaqueSums::Of(white, instructions), expected) << InstructionsName(instructions);
        }
    }
}

TEST(OpaqueSums, TheDefaultInstructionsAreTheWidestSupported) {
    EXPECT_TRUE(OpaqueSums::Supported(OpaqueSums::Widest()));
    EXPECT_TRUE(OpaqueSums::Supported(SumInstructions::Portable));
    const std::vector<Color32> texels = Texels(5000, 0.3f, 9);
    EXPECT_EQ(OpaqueSums::Of(texels), OpaqueSums::Of(texels, SumInstructions::Portable));
}

}  // namespace
}  // namespace blush
