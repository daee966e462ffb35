/*
 * Checks the numeric side of Image: the clamping of the fill amount, the polygon of a partly
 * filled image and the colour used for drawing. The polygon cases set the fill method, origin and
 * amount, then compare the signed area of the outline with the expected share of the box. The area
 * is signed, so one comparison covers both size and winding.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace blush {
namespace {

using test::UiScene;

// Shoelace formula: half the sum of the cross products of neighbouring corners, with the modulo
// joining the last corner to the first. Counterclockwise outlines give a positive area, clockwise
// ones a negative, and an empty polygon gives 0.
float Area(const std::vector<Vector2>& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        twice += Vector2::Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return twice * 0.5f;
}

struct FillCase {
    float set;
    float expected;
};

class ImageFillAmount : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFillAmount, IsClampedToZeroToOne) {
    UiScene scene;
    Image& image = scene.ImageBox("Bar", {0, 0, 100, 100});
    image.SetFillAmount(GetParam().set);
    EXPECT_FLOAT_EQ(image.FillAmount(), GetParam().expected);
}

// NaN has its own case because comparisons with it are false, so a clamp made of plain comparisons
// can let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFillAmount,
    ::testing::Values(FillCase{-0.5f, 0.0f}, FillCase{0.0f, 0.0f}, FillCase{0.25f, 0.25f},
                      FillCase{1.0f, 1.0f}, FillCase{1.5f, 1.0f},
                      FillCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

struct PolygonCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    float areaFraction;
};

class ImageFilledPolygon : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(ImageFilledPolygon, CoversTheFilledFractionCounterClockwise) {
    const PolygonCase& c = GetParam();
    UiScene scene;
    Image& image = scene.ImageBox("Dial", {0, 0, 200, 100});
    image.type = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    const auto polygon = image.FilledPolygon();
    // VerticalFromTop expects 20000 * 0.3 = 6000; the same outline wound clockwise would give
    // -6000 and fail.
    EXPECT_NEAR(Area(polygon), 200.0f * 100.0f * c.areaFraction, 1e-1f);
    // The extra 0.001 lets corners on the right and top edges pass despite rounding. An empty
    // polygon skips the loop.
    for (const Vector2& point : polygon)
        EXPECT_TRUE(Rect(0, 0, 200.001f, 100.001f).Contains(point)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFilledPolygon,
    ::testing::Values(PolygonCase{"HorizontalHalf", FillMethod::Horizontal, 0, 0.5f, 0.5f},
                      PolygonCase{"VerticalFromTop", FillMethod::Vertical, 1, 0.3f, 0.3f},
                      // On a rect the swept area is not proportional to the angle except
                      // at quarter turns, which the corners split symmetrically.
                      PolygonCase{"RadialQuarter", FillMethod::Radial360, 0, 0.25f, 0.25f},
                      PolygonCase{"RadialHalf", FillMethod::Radial360, 2, 0.5f, 0.5f},
                      PolygonCase{"RadialThreeQuarters", FillMethod::Radial360, 1, 0.75f, 0.75f},
                      PolygonCase{"Empty", FillMethod::Radial360, 0, 0.0f, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Image, DrawColourCarriesTheCanvasGroupsAlpha) {
    UiScene scene;
    RectTransform& panel = scene.Box("Panel", {0, 0, 100, 100});
    panel.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image& image = scene.ImageBox("Icon", {0, 0, 10, 10}, &panel);
    image.color = Color{1, 0, 0, 0.8f};
    image.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // Both groups multiply into the image's own alpha, 0.8 * 0.5 * 0.5 = 0.2, while red, green and
    // blue stay unchanged.
    EXPECT_EQ(image.DrawColor(), (Color{1, 0, 0, 0.2f}));
}

}  // namespace
}  // namespace blush
