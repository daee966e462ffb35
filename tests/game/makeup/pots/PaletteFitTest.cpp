#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/pots/PaletteFit.h"
#include "tests/game/content/ShippedLevel.h"

namespace blush {
namespace {

struct ScreenShape {
    int width;
    int height;
    bool narrowed;  // the pots must move in to fit
};

void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.width << "x" << shape.height;
}

// The shipped level's pots on a portrait screen of the given shape, after a few frames.
class PaletteOnScreen : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(PaletteOnScreen, EveryPotShowsWholeAndKeepsItsOwnSize) {
    const ScreenShape shape = GetParam();
    test::ShippedLevel level("GameScene1");
    level.engine().ScreenInfo().SetSize(shape.width, shape.height);
    level.Frames(3);
    const std::vector<ColorContainer*> pots = level.engine().FindObjectsOfType<ColorContainer>();
    ASSERT_EQ(pots.size(), 8u);
    const Camera& camera = *Camera::Main();
    for (ColorContainer* pot : pots) {
        SCOPED_TRACE(pot->GetGameObject()->Name());
        const Bounds bounds = pot->GetComponent<Renderer>()->bounds();
        for (const float side : {-1.0f, 1.0f}) {
            Vector3 edge = bounds.center;
            edge.x += side * bounds.extents.x;
            const Vector3 viewport = camera.WorldToViewportPoint(edge);
            EXPECT_GT(viewport.x, 0.0f);
            EXPECT_LT(viewport.x, 1.0f);
        }
        EXPECT_NEAR(pot->transform().LocalScale().x, 0.85f, 1e-6f);
    }
    const PaletteFit& fit = *level.engine().FindObjectOfType<PaletteFit>();
    if (shape.narrowed) {
        EXPECT_LT(fit.Factor(), 1.0f);
    } else {
        EXPECT_EQ(fit.Factor(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PaletteOnScreen,
                         ::testing::Values(ScreenShape{720, 1280, false}, ScreenShape{1080, 1920, false},
                                           ScreenShape{720, 1560, true}, ScreenShape{1080, 2400, true},
                                           ScreenShape{1440, 3200, true}));

}  // namespace
}  // namespace blush
