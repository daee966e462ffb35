#include "game/leaderboard/FlagSO.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// A seeded engine and a catalogue whose flags are small sprites of one texture.
class FlagSOTest : public ::testing::Test {
protected:
    static EngineOptions Seeded() {
        EngineOptions options = test::QuietOptions();
        options.seed = 4242;
        return options;
    }

    // The catalogue's flags, one per weight, in order.
    void SetWeights(const std::vector<int>& weights) {
        catalogue.flags.clear();
        while (sprites.size() < weights.size())
            sprites.push_back(std::make_unique<Sprite>(&texture, Rect{0.0f, 0.0f, 4.0f, 4.0f}));
        for (std::size_t i = 0; i < weights.size(); ++i)
            catalogue.flags.push_back(Flag{weights[i], sprites[i].get()});
    }

    // How often each flag is drawn in `draws` picks (the last entry counts the picks of none).
    std::vector<int> Counts(int draws) {
        std::vector<int> counts(catalogue.flags.size() + 1, 0);
        for (int i = 0; i < draws; ++i) {
            Sprite* drawn = catalogue.GetRandomFlag();
            std::size_t slot = catalogue.flags.size();
            for (std::size_t f = 0; f < catalogue.flags.size(); ++f) {
                if (catalogue.flags[f].flagSprite == drawn)
                    slot = f;
            }
            ++counts[slot];
        }
        return counts;
    }

    Engine engine{Seeded()};
    Texture2D texture{4, 4};
    std::vector<std::unique_ptr<Sprite>> sprites;
    FlagSO catalogue;
};

TEST_F(FlagSOTest, DrawsInProportionToTheWeights) {
    SetWeights({1, 1, 2});
    const std::vector<int> counts = Counts(4000);
    EXPECT_NEAR(counts[2], 2000, 150);
    EXPECT_NEAR(counts[0], 1000, 120);
    EXPECT_NEAR(counts[1], 1000, 120);
    EXPECT_EQ(counts[3], 0) << "a positive total always gives a flag";
}

TEST_F(FlagSOTest, OneDrawOverTheRunningTotals) {
    SetWeights({3, 0, 5});
    Random replay;
    replay.SetState(engine.Rng().GetState());
    for (int i = 0; i < 200; ++i) {
        const int r = replay.Range(0, 8);
        ASSERT_EQ(catalogue.GetRandomFlag(), sprites[r < 3 ? 0 : 2].get()) << r;
    }
    EXPECT_EQ(engine.Rng().GetState(), replay.GetState());
}

TEST_F(FlagSOTest, RunningTotalsAreKeptInFlagPowersWithNegativeWeightsAsZero) {
    struct Case {
        std::vector<int> weights;
        std::vector<int> powers;
        std::vector<bool> reachable;
    };
    const Case cases[] = {
        {{1, 1, 2}, {1, 2, 4}, {true, true, true}},
        {{-4, 2, 0, 3}, {0, 2, 2, 5}, {false, true, false, true}},
        {{2, -1, 1}, {2, 2, 3}, {true, false, true}},
    };
    for (const Case& c : cases) {
        SetWeights(c.weights);
        catalogue.flagPowers = {99, 99, 99, 99, 99, 99};
        const std::vector<int> counts = Counts(400);
        EXPECT_EQ(catalogue.flagPowers, c.powers);
        for (std::size_t f = 0; f < c.reachable.size(); ++f)
            EXPECT_EQ(counts[f] > 0, c.reachable[f])
                << "flag " << f << " of case " << c.powers.back();
        EXPECT_EQ(counts.back(), 0);
    }
}

TEST_F(FlagSOTest, NoTotalGivesNoFlagWithoutADraw) {
    const Random::State before = engine.Rng().GetState();
    for (const std::vector<int>& weights :
         {std::vector<int>{}, std::vector<int>{0, 0, 0}, std::vector<int>{-3, 0}}) {
        SetWeights(weights);
        EXPECT_EQ(catalogue.GetRandomFlag(), nullptr) << weights.size();
        EXPECT_EQ(catalogue.flagPowers, std::vector<int>(weights.size(), 0));
    }
    EXPECT_EQ(engine.Rng().GetState(), before);
}

}  // namespace
}  // namespace blush
