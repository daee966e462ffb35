/*
 * Checks weighted picks, percentage chances and random positions, colours and directions, which
 * draw from the current engine's generator. Results that are certain are compared exactly, such as
 * an item of weight 0 or a chance of 0. Proportions are counted over 4000 tries and held to a
 * tolerance, and geometric results are only checked against their bounds. The generator's state is
 * compared where a call must not draw.
 */
#include "framework/util/RandomExtensions.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class RandomExtensionsTest : public ::testing::Test {
protected:
    Engine engine{test::QuietOptions()};
};

TEST_F(RandomExtensionsTest, WeightedPickFollowsTheRunningTotals) {
    const std::vector<std::string> items{"a", "b", "c"};
    struct Case {
        std::vector<int> weights;
        std::vector<std::string> possible;
    };
    // An item of weight 0 must not come up. In the last case counting the 99 would send most draws
    // past "c".
    const Case cases[] = {
        {{0, 3, 0}, {"b"}},
        {{1, 0, 1}, {"a", "c"}},
        {{0, 0, 5, 99}, {"c"}},  // entries beyond the items are ignored
    };
    for (const Case& c : cases) {
        // Repeated because a single draw could land on an allowed item by luck.
        for (int i = 0; i < 50; ++i) {
            const std::optional<std::string> item =
                RandomExtensions::GetWeightedRandomItem(items, c.weights);
            ASSERT_TRUE(item.has_value());
            EXPECT_NE(std::find(c.possible.begin(), c.possible.end(), *item), c.possible.end())
                << *item;
        }
    }
    // Proportional: weights 1 and 3 over 4000 picks.
    const std::vector<int> twoItems{10, 20};
    const std::vector<int> oneToThree{1, 3};
    int heavy = 0;
    for (int i = 0; i < 4000; ++i)
        heavy += RandomExtensions::GetWeightedRandomItem(twoItems, oneToThree) == 20;
    // Three quarters of 4000 is 3000. The standard deviation is about 27, so 150 leaves more than
    // five of them.
    EXPECT_NEAR(heavy, 3000, 150);
}

TEST_F(RandomExtensionsTest, WeightedPickWithoutPositiveTotalDoesNotDraw) {
    const std::vector<std::string> items{"first", "second"};
    const Random::State before = engine.Rng().GetState();
    // The totals are 0, -3 and -1. Without a positive total the first item is returned, even where
    // its own weight is negative.
    for (const std::vector<int>& weights :
         {std::vector<int>{0, 0}, std::vector<int>{-5, 2}, std::vector<int>{3, -4}}) {
        EXPECT_EQ(RandomExtensions::GetWeightedRandomItem(items, weights),
                  std::optional<std::string>("first"));
    }
    EXPECT_FALSE(
        RandomExtensions::GetWeightedRandomItem(std::vector<std::string>{}, std::vector<int>{})
            .has_value());
    EXPECT_EQ(engine.Rng().GetState(), before);
    // Fewer weights than items is an error, while surplus weights are merely ignored.
    EXPECT_THROW(RandomExtensions::GetWeightedRandomItem(items, std::vector<int>{1}),
                 std::invalid_argument);
}

TEST_F(RandomExtensionsTest, ChanceIsADrawBelowTheThreshold) {
    for (int i = 0; i < 100; ++i) {
        // The draw is below 100 and never below 0, which makes both ends certain. With a range of
        // 1 the only draw is 0, below the threshold 1.
        EXPECT_FALSE(RandomExtensions::TestChance(0));
        EXPECT_TRUE(RandomExtensions::TestChance(100));
        EXPECT_TRUE(RandomExtensions::TestChance(1, 1));
    }
    int hits = 0;
    for (int i = 0; i < 4000; ++i)
        hits += RandomExtensions::TestChance(25) ? 1 : 0;
    EXPECT_NEAR(hits, 1000, 100);
}

TEST_F(RandomExtensionsTest, PositionsColoursAndDirectionsStayInTheirRanges) {
    for (int i = 0; i < 200; ++i) {
        const Vector3 p =
            RandomExtensions::GetRandomPositionWithinRectangle(-1.0f, 1.0f, 5.0f, 6.0f);
        EXPECT_TRUE(p.x >= -1.0f && p.x <= 1.0f && p.y >= 5.0f && p.y <= 6.0f && p.z == 0.0f);
        const Vector3 q =
            RandomExtensions::GetRandomPositionWithinRectangle(Vector2{2, 2}, Vector2{3, 2});
        // The corners share y = 2, so the rectangle has no height and y must be exact.
        EXPECT_TRUE(q.x >= 2.0f && q.x <= 3.0f && q.y == 2.0f);
        // The end lies lower in y than the start, so that coordinate runs from -2 to 0. Only the
        // box around the line is checked.
        const Vector3 l = RandomExtensions::GetRandomPositionInLine({0, 0, 0}, {1, -2, 4});
        EXPECT_TRUE(l.x >= 0.0f && l.x <= 1.0f && l.y >= -2.0f && l.y <= 0.0f && l.z >= 0.0f &&
                    l.z <= 4.0f);
        const Color c = RandomExtensions::GetRandomColor();
        EXPECT_TRUE(c.r >= 0.0f && c.r <= 1.0f && c.g >= 0.0f && c.g <= 1.0f && c.b >= 0.0f &&
                    c.b <= 1.0f);
        EXPECT_EQ(c.a, 1.0f);
        const Vector3 d = RandomExtensions::GetRandomDir();
        EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-5f);
        EXPECT_EQ(d.z, 0.0f);
        const Vector3 e = RandomExtensions::GetRandomDirXZ();
        EXPECT_NEAR(e.Magnitude(), 1.0f, 1e-5f);
        EXPECT_EQ(e.y, 0.0f);
    }
}

}  // namespace
}  // namespace blush
