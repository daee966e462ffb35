#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>
#include <vector>

#include "app/host/AutoplayPalette.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "game/makeup/scoring/ConfirmColor.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The tests refer to these pots by index. The first two share the Red family on purpose, so that
// one pair is ruled out as a mix.
const std::vector<AutoplayPot> kPots = {{{0.90f, 0.10f, 0.15f, 1.0f}, MatchColor::Red},
                                        {{1.00f, 0.40f, 0.60f, 1.0f}, MatchColor::Red},
                                        {{0.95f, 0.55f, 0.10f, 1.0f}, MatchColor::Orange},
                                        {{0.15f, 0.25f, 0.90f, 1.0f}, MatchColor::Blue}};

struct PredictionCase {
    Color painted;
    Color target;
    int accuracy;
};

class Prediction : public ::testing::TestWithParam<PredictionCase> {};

TEST_P(Prediction, ScoresAsTheConfirmDoes) {
    const PredictionCase& c = GetParam();
    // The cast drops the fraction, so a prediction of 95.7 counts as 95.
    EXPECT_EQ(static_cast<int>(AutoplayPalette::PredictedAccuracy(c.painted, c.target)), c.accuracy);
}

INSTANTIATE_TEST_SUITE_P(
    AutoplayPalette, Prediction,
    ::testing::Values(PredictionCase{{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100},              // the target itself
                      PredictionCase{{128 / 255.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50},        // halfway
                      PredictionCase{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0},                 // black
                      PredictionCase{{1.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f}, 0},                 // worse than black
                      PredictionCase{{200 / 255.0f, 60 / 255.0f, 100 / 255.0f}, {0.8f, 0.2f, 0.4f}, 95},
                      PredictionCase{{0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, 0}));               // black target

TEST(AutoplayPalette, PredictsTheWholeNumberTheConfirmComputes) {
    const Engine engine(test::QuietOptions());  // the confirm's score writes its diagnostic lines
    for (const AutoplayPot& pot : kPots) {
        // Eleven colours from green to red are tried against each pot. The confirm gets the colour
        // rounded to bytes while the prediction gets the floats, and both must still give the same
        // whole number.
        for (int step = 0; step <= 10; ++step) {
            const float t = static_cast<float>(step) / 10.0f;
            const Color painted{t, 1.0f - t, t * t, 1.0f};
            EXPECT_EQ(static_cast<int>(AutoplayPalette::PredictedAccuracy(painted, pot.color)),
                      static_cast<int>(ConfirmColor::Accuracy(painted.ToColor32(), pot.color)))
                << step;
        }
    }
}

TEST(AutoplayPalette, OffersEveryPotAndEveryPairOfDifferentFamiliesBestFirst) {
    const AutoplayPalette palette(kPots);
    // The target is exactly the mix of pots 0 and 2, so that pair has to come first with a score
    // of almost 100.
    const Color target = AutoplayPalette::Mix(kPots[0].color, kPots[2].color);
    const std::vector<AutoplayRecipe> recipes = palette.Recipes(target);
    // Four pots alone and five pairs: the two red pots never mix.
    ASSERT_EQ(recipes.size(), 9u);
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(recipes[i - 1].accuracy, recipes[i].accuracy);
        }
        // The insert reports false for a pair already in the set, so this fails if a recipe is
        // offered twice.
        EXPECT_TRUE(seen.insert({recipes[i].first, recipes[i].second}).second);
        // A pot alone has no valid second index, so the families may only be looked up for mixes.
        if (recipes[i].Mixed()) {
            EXPECT_NE(kPots[recipes[i].first].family, kPots[recipes[i].second].family);
        }
    }
    EXPECT_EQ(recipes.front().first, 0);
    EXPECT_EQ(recipes.front().second, 2);
    EXPECT_GE(recipes.front().accuracy, 99.0f);
}

TEST(AutoplayPalette, FullSkillAlwaysTakesTheBestRecipe) {
    const AutoplayPalette palette(kPots);
    Random random(7);
    for (int draw = 0; draw < 50; ++draw) {
        // The target is the blue pot's own colour, so the best recipe is that pot alone, whatever
        // the random numbers are.
        const AutoplayRecipe chosen = palette.Choose(kPots[3].color, 1.0f, random);
        EXPECT_EQ(chosen.first, 3);
        EXPECT_FALSE(chosen.Mixed());
    }
}

struct SkillCase {
    float skill;
    std::size_t singles;  // how many of the best pots alone the skill reaches
    std::size_t recipes;  // how many of the best recipes, mixes included, it reaches
};

class SkillSpread : public ::testing::TestWithParam<SkillCase> {};

TEST_P(SkillSpread, PicksWithinTheBestShareThatTheSkillLeaves) {
    const AutoplayPalette palette(kPots);
    const Color target = kPots[1].color;
    const std::vector<AutoplayRecipe> all = palette.Recipes(target);
    std::vector<AutoplayRecipe> alone;
    // The copy keeps the order of the full list, so the pots alone are also sorted best first.
    std::copy_if(all.begin(), all.end(), std::back_inserter(alone), [](const AutoplayRecipe& r) { return !r.Mixed(); });
    std::set<std::pair<int, int>> allowed;
    // A second index of -1 marks a pot used alone. A recipe reached both ways goes into the set
    // once.
    for (std::size_t i = 0; i < GetParam().singles; ++i) allowed.insert({alone[i].first, -1});
    for (std::size_t i = 0; i < GetParam().recipes; ++i) allowed.insert({all[i].first, all[i].second});

    Random random(3);
    std::set<std::pair<int, int>> chosen;
    // With 400 draws every allowed recipe should turn up, so the sets can be compared for
    // equality: a missing recipe fails the test just like one out of reach. The fixed seed makes
    // the outcome repeatable.
    for (int draw = 0; draw < 400; ++draw) {
        const AutoplayRecipe recipe = palette.Choose(target, GetParam().skill, random);
        chosen.insert({recipe.first, recipe.second});
    }
    EXPECT_EQ(chosen, allowed);
}

// Four pots and five mixes: a skill of 0.5 reaches the best two pots alone (when it does not
// think of mixing) and the best five recipes (when it does).
INSTANTIATE_TEST_SUITE_P(AutoplayPalette, SkillSpread,
                         ::testing::Values(SkillCase{0.0f, 4, 0}, SkillCase{0.5f, 2, 5}, SkillCase{0.8f, 1, 2}));

TEST(AutoplayPalette, RefusesToChooseWithoutPots) {
    Random random;
    // Without pots there is no recipe to return, so even full skill must end in an exception.
    EXPECT_THROW(AutoplayPalette({}).Choose({1.0f, 0.0f, 0.0f, 1.0f}, 1.0f, random), std::invalid_argument);
}

}  // namespace
}  // namespace blush
