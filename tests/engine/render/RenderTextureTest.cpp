/*
 * Checks the texels that blits leave in render textures, how ReadPixels copies out of the active
 * target, and which engine an active target belongs to. The fixture starts an engine, attaches a
 * log capture to it and fills a 2x2 source whose four red values differ, so a picture can be
 * recognised from its red channel. Its tests blit from that source and compare whole numbers.
 * Pixel lists run from the bottom row up. The last test makes its own engines, since it needs two
 * at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class RenderTextures : public ::testing::Test {
protected:
    RenderTextures() {
        // Bottom row 0, 100; top row 200, 40 (in red; the other channels fixed).
        source.SetPixels32(std::vector<Color32>{
            {0, 10, 0, 255}, {100, 10, 0, 255}, {200, 10, 0, 255}, {40, 10, 0, 255}});
        source.SetWrapMode(TextureWrapMode::Clamp);
    }

    // Flattens the picture to its red values in storage order, left to right from the bottom row,
    // so an expected result fits in one short list.
    std::vector<int> Reds(RenderTexture& texture) {
        std::vector<int> reds;
        for (const Color32& texel : texture.PixelData())
            reds.push_back(texel.r);
        return reds;
    }

    // Declared first because members are built in this order and destroyed in reverse: the capture
    // needs a running engine, and the source is gone before the engine stops.
    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    Texture2D source{2, 2};
};

TEST_F(RenderTextures, ASameSizeBlitCopiesEveryTexelExactlyWhateverTheFilter) {
    source.SetPixel(1, 1, Color32{7, 8, 9, 0});  // transparent texels are copied as they are
    // At equal sizes a destination centre falls exactly on a source centre, so neither filter may
    // blend or round anything.
    for (FilterMode filter : {FilterMode::Bilinear, FilterMode::Point}) {
        source.SetFilter(filter);
        RenderTexture same(2, 2);
        const std::uint64_t before = same.Version();
        Graphics::Blit(&source, &same);
        EXPECT_EQ(same.PixelData(), source.PixelData());
        EXPECT_GT(same.Version(), before);
    }
}

TEST_F(RenderTextures, BlitScalesWithBilinearSampling) {
    RenderTexture large(4, 2);
    const std::uint64_t before = large.Version();
    Graphics::Blit(&source, &large);
    EXPECT_GT(large.Version(), before);
    // Along x the destination texel centres fall at 1/8, 3/8, 5/8, 7/8 of the source: the edge
    // texels are clamped, the inner ones blend 3:1 and 1:3.
    EXPECT_EQ(Reds(large), (std::vector<int>{0, 25, 75, 100, 200, 160, 80, 40}));
    EXPECT_EQ(large.PixelData()[5].g, 10);

    // The single destination centre lies at (0.5, 0.5), where the four source texels meet, so each
    // weighs a quarter.
    RenderTexture single(1, 1);
    Graphics::Blit(&source, &single);
    EXPECT_EQ(Reds(single), (std::vector<int>{85}));  // (0 + 100 + 200 + 40) / 4

    // With Point, the centres at 1/8 and 3/8 pick the left source texel and those at 5/8 and 7/8
    // the right one, so the picture is doubled in width without blending.
    source.SetFilter(FilterMode::Point);
    Graphics::Blit(&source, &large);
    EXPECT_EQ(Reds(large), (std::vector<int>{0, 0, 100, 100, 200, 200, 40, 40}));

    Graphics::Blit(&large, &large);  // onto itself: the same picture
    EXPECT_EQ(Reds(large), (std::vector<int>{0, 0, 100, 100, 200, 200, 40, 40}));
    EXPECT_EQ(log.lines.size(), 0u);

    const std::uint64_t drawn = large.Version();
    large.Clear(Color{0.2f, 1.0f, 0.0f, 1.0f});
    // 0.2 * 255 = 51, in 4 * 2 = 8 texels.
    EXPECT_EQ(Reds(large), std::vector<int>(8, 51));
    EXPECT_GT(large.Version(), drawn);

    Graphics::Blit(nullptr, &large);
    Graphics::Blit(&source, nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST_F(RenderTextures, ReadPixelsCopiesFromTheActiveTargetAndClipsToBothTextures) {
    RenderTexture target(4, 2);
    Graphics::Blit(&source, &target);
    Texture2D copy(3, 3);

    // Without an active target the call must leave copy untouched: a 4x2 write at the origin would
    // have filled (0, 1) and (1, 0), which are checked to be blank below.
    copy.ReadPixels(Rect{0.0f, 0.0f, 4.0f, 2.0f}, 0, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "no render texture is active"));

    RenderTexture::SetActive(&target);
    EXPECT_EQ(RenderTexture::Active(), &target);
    // Three columns from x = 1, placed one texel up: the third falls off the copy's side.
    copy.ReadPixels(Rect{1.0f, 0.0f, 3.0f, 2.0f}, 1, 1);
    const auto red = [&copy](int x, int y) { return static_cast<int>(copy.GetPixel32(x, y).r); };
    // Target row 0 is 0, 25, 75, 100 and row 1 is 200, 160, 80, 40; columns 1 and 2 land in rows 1
    // and 2 of copy.
    EXPECT_EQ(red(1, 1), 25);
    EXPECT_EQ(red(2, 1), 75);
    EXPECT_EQ(red(1, 2), 160);
    EXPECT_EQ(red(2, 2), 80);
    EXPECT_EQ(copy.GetPixel32(0, 1), Color32{});  // outside the destination rectangle
    EXPECT_EQ(copy.GetPixel32(1, 0), Color32{});

    // Values this large would overflow careless integer clipping. An empty overlap is no error, so
    // the count stays at 1.
    copy.ReadPixels(Rect{-10.0f, -10.0f, 1e9f, 1e9f}, -2'000'000'000, 5);  // nothing overlaps
    EXPECT_EQ(red(1, 1), 25);
    EXPECT_EQ(log.Count(LogType::Error), 1);

    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(RenderTexture::Active(), nullptr);
}

TEST(RenderTextureState, TheActiveTargetBelongsToOneEngineAndDiesWithItsTexture) {
    Engine first(test::QuietOptions());
    auto texture = std::make_unique<RenderTexture>(2, 2);
    RenderTexture::SetActive(texture.get());
    {
        // The second engine becomes the current one and starts without a target; once it is
        // destroyed, the first engine's target shows again.
        Engine second(test::QuietOptions());
        EXPECT_EQ(RenderTexture::Active(), nullptr);
    }
    EXPECT_EQ(RenderTexture::Active(), texture.get());
    // The active target must be cleared along with its texture, or Active() would return a
    // dangling pointer.
    texture.reset();
    EXPECT_EQ(RenderTexture::Active(), nullptr);
}

}  // namespace
}  // namespace blush
