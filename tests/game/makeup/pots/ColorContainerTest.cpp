#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Haptics.h"
#include "engine/tween/TweenManager.h"
#include "game/makeup/pots/ColorManager.h"
#include "game/makeup/pots/DetectColorManager.h"
#include "game/makeup/pots/Splash.h"
#include "tests/game/makeup/support/PaintingStation.h"
#include "tests/game/makeup/support/SmallScene.h"

namespace blush {
namespace {

using test::station::PaintingStation;

TEST(ColorContainer, KeepsAHiddenCloneOfItsTemplateFarOutsideTheView) {
    PaintingStation station;
    ColorContainer& pot = station.Pot("Blue");
    GameObject* clone = pot.HiddenSplash();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, pot.Splash());
    EXPECT_TRUE(clone->ActiveInHierarchy());
    EXPECT_EQ(clone->transform().Position(), (Vector3{100.0f, 100.0f, 100.0f}));
    EXPECT_EQ(clone->GetComponent<Splash>()->MatchColor, MatchColor::Blue);
    EXPECT_EQ(clone->GetComponent<Splash>()->Color, test::station::kBluePaint);
}

struct PotCase {
    const char* pot;
    const char* splashTemplate;
    Color color;
    MatchColor family;
};

class PotTap : public ::testing::TestWithParam<PotCase> {};

TEST_P(PotTap, PicksThePotsColourTemplateAndFamily) {
    const PotCase& c = GetParam();
    PaintingStation station;
    std::vector<ColorContainer*> picked;
    station.Hub().ColorPicked.Add([&](ColorContainer* pot) { picked.push_back(pot); });

    station.TapPot(c.pot);

    ColorContainer& pot = station.Pot(c.pot);
    EXPECT_EQ(picked, std::vector<ColorContainer*>{&pot});
    EXPECT_EQ(station.Raised({"ColorPicked"}), std::vector<std::string>{std::string("ColorPicked(") + c.pot + ")"});
    EXPECT_EQ(station.InfoLines("Click"), 1);
    EXPECT_EQ(Haptics::PlayedTypes(), std::vector<std::string>{"LightImpact"});
    EXPECT_TRUE(pot.Color().ExactlyEquals(c.color));  // alpha below 1 is kept
    EXPECT_EQ(pot.MatchColor(), c.family);

    ColorManager& colors = *ColorManager::Instance();
    EXPECT_TRUE(colors.CurrentColor().ExactlyEquals(c.color));
    EXPECT_EQ(colors.CurrentSplash(), station.Object(std::string("/Templates/") + c.splashTemplate));
    EXPECT_EQ(colors.CurrentMatchColor(), c.family);
    EXPECT_TRUE(DetectColorManager::Instance()->DetectedColor().ExactlyEquals(c.color));
    EXPECT_EQ(station.Painter().ColorAmount(), InstantiateColor::kColorAmount);
}

INSTANTIATE_TEST_SUITE_P(ColorContainer, PotTap,
                         ::testing::Values(PotCase{"Red", "RedSplash", test::station::kRedPaint, MatchColor::Red},
                                           PotCase{"Pink", "PinkSplash", test::station::kPinkPaint, MatchColor::Red},
                                           PotCase{"Blue", "BlueSplash", test::station::kBluePaint, MatchColor::Blue}));

TEST(ColorContainer, TwoTapsRaiseTwoPicksAndTheShakeNeverGrowsThePot) {
    PaintingStation station;
    int picks = 0;
    station.Hub().ColorPicked.Add([&](ColorContainer*) { ++picks; });
    Transform& pot = station.Object("/Pots/Red")->transform();

    station.TapPot("Red");
    station.Frames(8);  // mid-shake
    EXPECT_NE(pot.LocalScale(), Vector3::One);
    station.TapPot("Red");
    EXPECT_EQ(picks, 2);

    float largest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        station.Frames(1);
        const Vector3 scale = pot.LocalScale();
        largest = std::max({largest, scale.x, scale.y, scale.z});
    }
    EXPECT_LE(largest, 1.0f + ColorContainer::kShakeStrength + 1e-4f);
    EXPECT_FALSE(TweenManager::Current().IsTweening(pot));
    EXPECT_EQ(pot.LocalScale(), Vector3::One);  // the second shake started from 1, not mid-shake
    EXPECT_EQ(station.InfoLines("Click"), 2);
}

TEST(ColorContainer, APotMadeSmallerThanOneShakesAroundItsOwnSizeAndSettlesBackToIt) {
    test::station::SmallScene scene(R"(
      {"name": "Hub", "components": [{"type": "EventManager"}]},
      {"name": "Templates", "active": false, "children": [
        {"name": "Blob", "components": [{"type": "MeshFilter", "fields": {"mesh": "Sphere"}}, {"type": "MeshRenderer"},
          {"type": "Splash", "fields": {"MatchColor": "Blue"}}]}]},
      {"name": "Pot", "scale": [0.85, 0.85, 0.85], "components": [{"type": "ColorContainer", "fields": {"_splash": "/Templates/Blob"}}]})");
    scene.Load();
    ColorContainer& pot = scene.Get<ColorContainer>("/Pot");
    const Vector3 own{0.85f, 0.85f, 0.85f};
    EXPECT_EQ(pot.RestScale(), own);
    pot.MouseDown();
    scene.engine->RunFrames(8);
    pot.MouseDown();  // again, mid-shake
    float largest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        scene.engine->RunFrames(1);
        largest = std::max(largest, pot.transform().LocalScale().x);
    }
    EXPECT_GT(largest, own.x);
    EXPECT_LE(largest, own.x + ColorContainer::kShakeStrength + 1e-4f);
    EXPECT_EQ(pot.transform().LocalScale(), own);
}

}  // namespace
}  // namespace blush
