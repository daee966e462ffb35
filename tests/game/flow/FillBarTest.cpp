/*
 * Drives a FillBar frame by frame and reads the result from the fill amount of its Image. The
 * fixture sets up a bar with a maximum of 10 and counts completions; tests start a change and then
 * call FillAfter to let the animation run.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "game/flow/FillBar.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class FillBarAnimation : public ::testing::Test {
protected:
    FillBarAnimation() {
        GameObject* object = GameObject::Create("Fillbar");
        // Kept inactive while it is put together, so that the bar has its image and maximum by the
        // time it is activated.
        object->SetActive(false);
        image = object->AddComponent<Image>();
        bar = object->AddComponent<FillBar>();
        bar->fillImage = image;
        bar->maxValue = 10.0f;
        object->SetActive(true);
        bar->OnComplete.Add([this] { ++completions; });
    }

    float FillAfter(float seconds) {
        engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f));
        return image->FillAmount();
    }

    Engine engine{test::QuietOptions()};
    Image* image = nullptr;
    FillBar* bar = nullptr;
    int completions = 0;
};

TEST_F(FillBarAnimation, StartsAtTheStartAmountWithItsCornerColours) {
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
    const Material* material = image->GetMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetColor("_TopLeftColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(material->GetColor("_BottomLeftColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(material->GetColor("_TopRightColor"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(material->GetColor("_BottomRightColor"), (Color{0, 1, 0, 1}));
}

TEST_F(FillBarAnimation, HalfTheMaximumFillsHalfTheBarWithoutCompleting) {
    // 5 of 10 is a fill of 0.5. The run is longer than the animation, so the final value is read.
    bar->SetFillBar(5.0f, 0.5f);
    EXPECT_FLOAT_EQ(FillAfter(1.0f), 0.5f);
    EXPECT_EQ(completions, 0);
}

TEST_F(FillBarAnimation, AValueBeyondTheMaximumStopsAtTheEndAndCompletes) {
    bar->ChangeFillBar(6.0f, 0.2f);
    bar->ChangeFillBar(6.0f, 0.2f);  // finishes the first animation at once, then goes on
    // Read before any frame runs: the second call has already brought the first change to its end,
    // 6 of 10.
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(FillAfter(0.5f), 1.0f);
    EXPECT_EQ(completions, 1);
    // The amount itself is not clamped: 6 + 6 stays 12, while the fill stops at 1 and completion
    // fires once.
    EXPECT_FLOAT_EQ(bar->currentAmount, 12.0f);
}

TEST_F(FillBarAnimation, AZeroMaximumIgnoresEveryChange) {
    // A fill is a share of the maximum, so zero would leave nothing to divide by.
    bar->SetupFillBar(0.0f, false);
    bar->SetFillBar(5.0f, 0.1f);
    bar->ChangeFillBar(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(FillAfter(0.5f), 0.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(FillBarAnimation, AReversedBarStartsFullAndEmptiesTowardsTheMaximum) {
    bar->SetupFillBar(4.0f, true);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    bar->SetFillBar(1.0f, 0.1f);
    // Reversed, the fill is what remains: 1 - 1/4 = 0.75.
    EXPECT_FLOAT_EQ(FillAfter(0.5f), 0.75f);
}

}  // namespace
}  // namespace blush
