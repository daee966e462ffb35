/*
 * Checks a texture's pixels from storage to file: sampling between texels, clamped access, upload
 * counting, PNG decoding and encoding, and loading by name. Pixels are kept from the bottom row up
 * while a PNG starts at the top, so decoding has to flip the rows. Wrong sizes, short pixel lists
 * and corrupt bytes are reported through the engine's log instead of exceptions, which is why the
 * tests count errors in the capture. Sampling is driven by a table of cases, run on a fresh 2x2
 * texture each time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kHalfWhite{255, 255, 255, 128};

class Textures : public ::testing::Test {
protected:
    // A 2x2 texture: bottom row black, white; top row red, blue.
    std::unique_ptr<Texture2D> Checker(TextureWrapMode wrap) const {
        auto texture = std::make_unique<Texture2D>(2, 2);
        texture->SetPixels32(
            std::vector<Color32>{{0, 0, 0, 255}, {255, 255, 255, 255}, kRed, kBlue});
        texture->SetWrapMode(wrap);
        return texture;
    }

    // Has to precede log, which attaches to it on construction.
    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
};

// One row of the sampling table. The name becomes part of the test's name, wrap decides what lies
// beyond the edges, and expected must hold under both filter settings.
struct BilinearCase {
    const char* name;
    TextureWrapMode wrap;
    Vector2 uv;
    Color expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const BilinearCase& value, std::ostream* out) {
    *out << value.name;
}

class BilinearSampling : public Textures, public ::testing::WithParamInterface<BilinearCase> {};

TEST_P(BilinearSampling, BlendsTheFourNearestTexels) {
    const BilinearCase& c = GetParam();
    const auto texture = Checker(c.wrap);
    ExpectNear(texture->GetPixelBilinear(c.uv.x, c.uv.y), c.expected);
    texture->SetFilter(FilterMode::Point);  // GetPixelBilinear ignores the filter
    ExpectNear(texture->GetPixelBilinear(c.uv.x, c.uv.y), c.expected);
}

// Float versions of the texel colours, since bilinear sampling returns Color and not Color32.
const Color kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1}, kRedF{1, 0, 0, 1}, kBlueF{0, 0, 1, 1};

// At v = 0.375 the position is 0.25, so black weighs three parts and red one: red 0.25. In the
// centre the four texels weigh a quarter each: red (0 + 1 + 1 + 0) / 4 = 0.5, green 0.25, blue
// 0.5. With Repeat, (3.75, -0.25) wraps to (0.75, 0.75), the blue texel, and u = 0 lies halfway
// between the last and the first column, where Clamp would give the first column alone.
INSTANTIATE_TEST_SUITE_P(
    Textures, BilinearSampling,
    ::testing::Values(
        BilinearCase{"TexelCentreBottomLeft", TextureWrapMode::Clamp, {0.25f, 0.25f}, kBlack},
        BilinearCase{"TexelCentreTopRight", TextureWrapMode::Clamp, {0.75f, 0.75f}, kBlueF},
        BilinearCase{
            "BetweenTwoAlongX", TextureWrapMode::Clamp, {0.5f, 0.25f}, {0.5f, 0.5f, 0.5f, 1.0f}},
        BilinearCase{
            "QuarterWayUp", TextureWrapMode::Clamp, {0.25f, 0.375f}, {0.25f, 0.0f, 0.0f, 1.0f}},
        BilinearCase{
            "CentreOfAll", TextureWrapMode::Clamp, {0.5f, 0.5f}, {0.5f, 0.25f, 0.5f, 1.0f}},
        BilinearCase{"ClampedEdge", TextureWrapMode::Clamp, {0.0f, 0.25f}, kBlack},
        BilinearCase{"ClampedFarOutside", TextureWrapMode::Clamp, {-7.0f, 9.0f}, kRedF},
        BilinearCase{"RepeatedEdgeBlendsWithTheOtherSide",
                     TextureWrapMode::Repeat,
                     {0.0f, 0.25f},
                     {0.5f, 0.5f, 0.5f, 1.0f}},
        BilinearCase{"RepeatedWholeTiles", TextureWrapMode::Repeat, {3.75f, -0.25f}, kBlueF},
        BilinearCase{
            "RepeatedCorner", TextureWrapMode::Repeat, {1.0f, 1.0f}, {0.5f, 0.25f, 0.5f, 1.0f}}),
    [](const ::testing::TestParamInfo<BilinearCase>& param) {
        // Names must be unique and hold only letters, digits and underscores, or GoogleTest
        // rejects them.
        return std::string(param.param.name);
    });

TEST_F(Textures, PixelCoordinatesAndChannelsAreClamped) {
    Texture2D texture(3, 2);
    // Column -5 becomes 0. The channels are limited to 0 to 1 before conversion, and 0.5 * 255 =
    // 127.5 rounds up to 128.
    texture.SetPixel(-5, 1, Color{2.0f, -1.0f, 0.5f, 1.0f});
    EXPECT_EQ(texture.GetPixel32(0, 1), (Color32{255, 0, 128, 255}));
    // (7, 9) is pulled back to the last texel, (2, 1).
    texture.SetPixel(7, 9, kGreen);
    EXPECT_EQ(texture.GetPixel32(2, 1), kGreen);
    EXPECT_EQ(texture.GetPixel32(100, 100), kGreen);
    // The read returns 128 / 255 and not the 0.5 that was written, because the texel is stored in
    // bytes.
    ExpectNear(texture.GetPixel(-1, 5), Color{1.0f, 0.0f, 128.0f / 255.0f, 1.0f});
    EXPECT_EQ(texture.GetPixel32(1, 0), Color32{});  // untouched texels stay transparent black
    EXPECT_EQ(texture.GetPixels32().size(), 6u);
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(Textures, SizesAndPixelListsAreChecked) {
    // A width of 0 is raised to 1 and a height of 20000 lowered to the maximum, with one error for
    // each.
    Texture2D texture(0, 20000);
    EXPECT_EQ(texture.Width(), 1);
    EXPECT_EQ(texture.Height(), Texture::kMaxSize);
    EXPECT_EQ(log.Count(LogType::Error), 2);
    Texture2D small(2, 1);
    // One colour for two texels: the list is refused as a whole, so even the first texel stays
    // blank.
    small.SetPixels32(std::vector<Color32>{kRed});
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_EQ(small.GetPixel32(0, 0), Color32{});
}

TEST_F(Textures, ApplyCountsUploadsAndCanEndReadability) {
    Texture2D texture(2, 2);
    const std::uint64_t before = texture.Version();
    texture.SetPixel(0, 0, kRed);
    EXPECT_EQ(texture.Version(), before);  // a write alone uploads nothing
    texture.Apply();
    EXPECT_EQ(texture.Version(), before + 1);
    // The argument gives up access to the pixels: reads now return blanks and writes are ignored,
    // as texel 3 shows at the end. The upload data itself must remain.
    texture.Apply(true);
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_EQ(texture.GetPixel32(0, 0), Color32{});
    texture.SetPixel(1, 1, kBlue);
    EXPECT_TRUE(texture.GetPixels32().empty());
    // Three calls were refused by now: GetPixel32, SetPixel and GetPixels32.
    EXPECT_EQ(log.Count(LogType::Error), 1);  // one line per texture, not per call
    EXPECT_EQ(texture.PixelData()[0], kRed);  // still there for drawing
    EXPECT_EQ(texture.PixelData()[3], Color32{});
}

TEST_F(Textures, LoadImageDecodesPngRowsFromTheBottomUp) {
    Texture2D texture;
    ASSERT_TRUE(texture.LoadImage(test::kTinyPng));
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.Height(), 2);
    // The file's first row is the top one.
    EXPECT_EQ(texture.GetPixels32(), (std::vector<Color32>{kBlue, kHalfWhite, kRed, kGreen}));
    EXPECT_EQ(log.lines.size(), 0u);

    // What the encoder writes reads back the same.
    Texture2D copy;
    // The round trip includes a half transparent texel, so the encoder has to keep alpha too.
    ASSERT_TRUE(copy.LoadImage(texture.EncodeToPNG()));
    EXPECT_EQ(copy.GetPixels32(), texture.GetPixels32());
}

TEST_F(Textures, CorruptBytesAreRefusedWithOneErrorAndTheTextureKept) {
    Texture2D texture(1, 1);
    texture.SetPixel(0, 0, kGreen);
    const std::vector<std::uint8_t> truncated(test::kTinyPng.begin(), test::kTinyPng.begin() + 40);
    std::vector<std::uint8_t> damaged = test::kTinyPng;
    damaged[41] = 0;  // the header of the compressed pixels
    const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    int errors = 0;
    const std::vector<std::uint8_t>* inputs[] = {&truncated, &damaged, &text};
    for (const std::vector<std::uint8_t>* bytes : inputs) {
        EXPECT_FALSE(texture.LoadImage(*bytes));
        // The running total must rise by exactly one per input, so a decoder that reports several
        // errors for the same bytes fails here.
        EXPECT_EQ(log.Count(LogType::Error), ++errors);
    }
    // Empty input takes the same path and must not be read from.
    EXPECT_FALSE(texture.LoadImage({}));
    EXPECT_TRUE(log.Contains(LogType::Error, "not a PNG image"));
    // After four failed loads both size and pixel are unchanged, so a failure never leaves a half
    // replaced texture.
    EXPECT_EQ(texture.Width(), 1);
    EXPECT_EQ(texture.GetPixel32(0, 0), kGreen);
}

TEST(TextureFiles, LoadByNameFromTheTexturesFolder) {
    test::AssetFolder assets;
    assets.Write("textures/Faces/Tiny.png",
                 std::string(test::kTinyPng.begin(), test::kTinyPng.end()));
    // Begins with a proper PNG signature, so the damage only shows once the decoder reads past it.
    assets.Write("textures/Broken.png", "\x89PNG\r\n\x1a\n garbage");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    InstallRenderLoaders(engine);
    test::LogCapture log(engine);

    const Ref<Texture2D> tiny = engine.Loaded().Load<Texture2D>("Faces/Tiny");
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->Name(), "Faces/Tiny");
    // The file's top left pixel sits at y = 1, since rows count from the bottom.
    EXPECT_EQ(tiny->GetPixel32(0, 1), kRed);
    EXPECT_TRUE(engine.Loaded().Load<Texture2D>("Faces/Tiny") == tiny);  // loaded once, shared

    // A failed load returns an empty Ref and logs one error, whether the file is absent or
    // unreadable.
    EXPECT_FALSE(engine.Loaded().Load<Texture2D>("Missing"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Missing texture file"));
    EXPECT_FALSE(engine.Loaded().Load<Texture2D>("Broken"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Broken.png"));
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

}  // namespace
}  // namespace blush
