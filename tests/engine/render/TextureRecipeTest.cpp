#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureRecipe.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// An engine over a throwaway assets folder, loading textures by name.
class TextureRecipes : public ::testing::Test {
protected:
    // Builds the engine and its log capture on the first call and reuses them afterwards. The
    // pointer does not own the texture, and the Ref it comes from is gone on return, so use it
    // only while the engine lives.
    Texture2D* Load(const char* name) {
        if (!engine) {
            EngineOptions options = test::QuietOptions();
            options.assetsFolder = assets.Path();
            engine = std::make_unique<Engine>(options);
            log = std::make_unique<test::LogCapture>(*engine);
        }
        return engine->Loaded().Load<Texture2D>(name).Get();
    }
    // Call only after Load, which creates the capture.
    int Errors() const { return log->Count(LogType::Error); }

    // Members are destroyed in reverse: first the capture, then the engine it listens to, and the
    // folder last.
    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> log;
};

TEST_F(TextureRecipes, AnEllipseIsDrawnOverTheFillWithASmoothOutline) {
    assets.Write("textures/Dot.json", R"({"width": 100, "height": 50, "fill": [0, 0, 1, 0.6],
        "shapes": [{"type": "ellipse", "center": [0.5, 0.5], "radii": [0.195, 0.39], "color": "#FF0000"}]})");
    const Texture2D& dot = *Load("Dot");
    EXPECT_EQ(dot.Width(), 100);
    EXPECT_EQ(dot.Height(), 50);
    EXPECT_EQ(dot.WrapMode(), TextureWrapMode::Clamp);
    const Color32 centre = dot.GetPixel32(50, 25);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.b, 0);
    EXPECT_EQ(centre.a, 255);
    const Color32 corner = dot.GetPixel32(0, 0);
    EXPECT_EQ(corner.b, 255);
    // The fill's alpha: 0.6 * 255 = 153.
    EXPECT_EQ(corner.a, 153);
    // Radii of 19.5 by 19.5 texels: the texel centred on the outline is half covered.
    const Color32 rim = dot.GetPixel32(69, 25);
    // Column 69 has its centre at 69.5, and the outline reaches 50 + 0.195 * 100 = 69.5. Red
    // should be near 128; the wide limits leave room for how the edge is smoothed.
    EXPECT_GT(rim.r, 100);
    EXPECT_LT(rim.r, 200);
    EXPECT_EQ(dot.GetPixel32(72, 25).r, 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TextureRecipes, ShapesEraseTurnAndFollowTheirOutline) {
    // Shapes are applied in the order listed, so the hole has to follow the bar it cuts. The bar
    // is 0.8 * 64 = 51.2 texels long and 6.4 thick; upright, it covers roughly x 29 to 35 and y 6
    // to 58.
    assets.Write("textures/Cut.json", R"({"width": 64, "height": 64, "shapes": [
        {"type": "rect", "center": [0.5, 0.5], "size": [0.8, 0.1], "rotation": 90, "color": [1, 1, 1, 1]},
        {"type": "ellipse", "center": [0.5, 0.5], "radii": [0.05, 0.05], "erase": true},
        {"type": "polygon", "points": [[0, 0], [0.25, 0], [0, 0.25]], "color": [0, 1, 0, 1]}]})");
    const Texture2D& cut = *Load("Cut");
    // The bar stands upright after its quarter turn...
    EXPECT_EQ(cut.GetPixel32(32, 54).a, 255);
    EXPECT_EQ(cut.GetPixel32(54, 32).a, 0);
    // ...with a hole in its middle.
    EXPECT_EQ(cut.GetPixel32(32, 32).a, 0);
    // The hole's radius is 0.05 * 64 = 3.2 texels, so the bar is whole again 8 texels above the
    // middle.
    EXPECT_EQ(cut.GetPixel32(32, 40).a, 255);
    // The triangle fills its corner up to the diagonal.
    EXPECT_EQ(cut.GetPixel32(3, 3).g, 255);
    // The legs are 0.25 * 64 = 16 texels long, so the diagonal runs where x + y = 16. The centre
    // of (12, 12) adds up to 25 and lies outside; that of (3, 3) adds up to 7.
    EXPECT_EQ(cut.GetPixel32(12, 12).a, 0);
}

TEST_F(TextureRecipes, AFrameGivesShapesItsOwnCoordinatesAndClipsThem) {
    // The frame covers x 32 to 64 and y 0 to 32. A radius of 0.9 is more than the 0.71 from the
    // frame's middle to its corners, so the red ellipse fills the frame and would spill over
    // without clipping.
    assets.Write("textures/Atlas.json", R"({"width": 64, "height": 64, "frame": [0.5, 0, 0.5, 0.5], "shapes": [
        {"type": "ellipse", "center": [0.5, 0.5], "radii": [0.9, 0.9], "color": [1, 0, 0, 1]},
        {"type": "ellipse", "center": [0.5, 0.5], "radii": [0.05, 0.05], "color": [0, 0, 1, 1]}]})");
    const Texture2D& atlas = *Load("Atlas");
    EXPECT_EQ(atlas.GetPixel32(33, 1).r, 255);
    EXPECT_EQ(atlas.GetPixel32(62, 30).r, 255);
    // One column left of the frame, and on the next line one row above it: the ellipse reaches
    // both, so only clipping keeps them blank.
    EXPECT_EQ(atlas.GetPixel32(31, 10).a, 0);
    EXPECT_EQ(atlas.GetPixel32(40, 32).a, 0);
    // The small ellipse sits in the middle of the frame, at 32 + 16 = 48 and 16, not in the middle
    // of the picture.
    EXPECT_EQ(atlas.GetPixel32(48, 16).b, 255);
}

TEST_F(TextureRecipes, ARecolouredBaseKeepsItsSilhouette) {
    assets.Write("textures/Lips.json", R"({"width": 32, "height": 32,
        "shapes": [{"type": "ellipse", "center": [0.5, 0.5], "radii": [0.3, 0.2], "color": [0.8, 0.3, 0.4, 1], "edge": 0.1}]})");
    assets.Write("textures/LipsHint.json", R"({"base": "Lips", "recolor": [1, 1, 1, 1]})");
    const Texture2D& lips = *Load("Lips");
    const Texture2D& hint = *Load("LipsHint");
    // The recoloured recipe names no size and takes it from its base.
    ASSERT_EQ(hint.Width(), 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Comparing alpha texel by texel covers the soft edge too. Green must be 255 even
            // where alpha is 0, so recolouring also reaches the transparent texels.
            ASSERT_EQ(hint.GetPixel32(x, y).a, lips.GetPixel32(x, y).a);
            ASSERT_EQ(hint.GetPixel32(x, y).g, 255);
        }
    }
}

TEST_F(TextureRecipes, MaterialsNameRecipesAndPngFilesAlike) {
    assets.Write("textures/Red.json", R"({"width": 2, "height": 2, "fill": "#FF0000"})");
    const std::vector<std::uint8_t>& png = test::kTinyPng;
    assets.Write("textures/Tiny.png", std::string(png.begin(), png.end()));
    assets.Write("materials/Both.json", R"({"textures": {"_MainTex": "Red", "_Detail": "Tiny"}})");
    // Also starts the engine, which the next line dereferences.
    Load("Red");
    const Material& both = *engine->Loaded().Load<Material>("Both");
    ASSERT_NE(both.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(both.GetTexture("_MainTex")->Width(), 2);
    ASSERT_NE(both.GetTexture("_Detail"), nullptr);
    EXPECT_EQ(both.GetTexture("_Detail")->Height(), 2);
    EXPECT_EQ(Errors(), 0);
}

// One faulty recipe: what describes it and gives the test its name, text is the file's content,
// and logged is a piece of the expected error.
struct BadRecipe {
    const char* what;
    const char* text;
    const char* logged;
};

// The case's description as a test name: letters and digits, the rest as underscores.
std::string CaseName(const ::testing::TestParamInfo<BadRecipe>& info) {
    std::string name;
    // isalnum is undefined for negative values, which a plain char may hold, hence the cast. "not
    // JSON" becomes "not_JSON".
    for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class BadTextureRecipes : public TextureRecipes, public ::testing::WithParamInterface<BadRecipe> {};

TEST_P(BadTextureRecipes, GetOneClearErrorAndAMagentaTexel) {
    assets.Write("textures/Bad.json", GetParam().text);
    // Written for each case but used only by the last, where Bad names Loop as its base and Loop
    // names Bad. Loading must notice the circle, or it would never end.
    assets.Write("textures/Loop.json", R"({"base": "Bad"})");
    const Texture2D* bad = Load("Bad");
    ASSERT_NE(bad, nullptr);
    ASSERT_EQ(bad->Width(), 1);
    EXPECT_EQ(bad->GetPixel32(0, 0).g, 0);
    EXPECT_EQ(bad->GetPixel32(0, 0).b, 255);
    EXPECT_TRUE(log->Contains(LogType::Error, GetParam().logged)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTextureRecipes,
                         ::testing::Values(BadRecipe{"not JSON", "{width", "textures/Bad.json"},
                                           BadRecipe{"not an object", "\"red\"", "expected a texture recipe"},
                                           BadRecipe{"a base that leads back", R"({"base": "Loop"})", "leads back to itself"}), CaseName);

TEST_F(TextureRecipes, BadValuesAreLoggedAndReplaced) {
    assets.Write("textures/Odd.json", R"({"width": 99999, "height": 4, "fill": "#00FF00",
        "shapes": [{"type": "star"}, {"type": "polygon", "points": [[0, 0], [1, 1]]}]})");
    const Texture2D& odd = *Load("Odd");
    // A width out of range is replaced by 512 and not cut to the limit of 8192, while the valid
    // height is kept.
    EXPECT_EQ(odd.Width(), 512);
    EXPECT_EQ(odd.Height(), 4);
    // The two bad shapes are skipped, and the fill is still painted.
    EXPECT_EQ(odd.GetPixel32(100, 2).g, 255);
    EXPECT_TRUE(log->Contains(LogType::Error, "width must be 1 to 8192"));
    EXPECT_TRUE(log->Contains(LogType::Error, "unknown shape type \"star\""));
    // Two points enclose no area, so such a polygon is reported.
    EXPECT_TRUE(log->Contains(LogType::Error, "at least 3 points"));
}

TEST_F(TextureRecipes, ShapesAndPolygonPointsPastTheirLimitsAreLeftOut) {
    // Every texel of a shape's box is measured against every point of it: both are bounded.
    std::string shapes;
    for (int i = 0; i < 300; ++i) {
        // The last shapes would paint the texture red; only the first 256 are drawn.
        shapes += std::string(i ? ", " : "") + R"({"type": "rect", "size": [2, 2], "color": )" +
                  (i < 256 ? R"("#0000FF")" : R"("#FF0000")") + "}";
    }
    std::string points;
    for (int i = 0; i < 300; ++i) {
        const double angle = 2.0 * 3.14159265 * i / 300.0;
        points += std::string(i ? ", " : "") + "[" + std::to_string(0.5 + 0.4 * std::cos(angle)) + ", " +
                  std::to_string(0.5 + 0.4 * std::sin(angle)) + "]";
    }
    assets.Write("textures/Busy.json", R"({"width": 4, "height": 4, "shapes": [)" + shapes + "]}");
    assets.Write("textures/Round.json", R"({"width": 4, "height": 4, "fill": "#00FF00", "shapes": [
        {"type": "polygon", "color": "#FF0000", "points": [)" + points + "]}]}");
    EXPECT_EQ(Load("Busy")->GetPixel32(1, 1), (Color32{0, 0, 255, 255}));
    EXPECT_TRUE(log->Contains(LogType::Error, "textures/Busy.json: shapes: 300 shapes, past the limit of 256; the first 256 are drawn"));
    EXPECT_EQ(Load("Round")->GetPixel32(2, 2), (Color32{0, 255, 0, 255}));
    EXPECT_TRUE(log->Contains(LogType::Error, "textures/Round.json: a polygon has 300 points, past the limit of 256; it is not drawn"));
}

}  // namespace
}  // namespace blush
