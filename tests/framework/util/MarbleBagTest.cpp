/*
 * Checks drawing without replacement: each pick removes one item from the list the bag was built
 * on. The bag works on the caller's own vector, so changes on either side show on the other, and
 * the vector must live as long as the bag. An empty list gives no value and takes no random draw.
 */
#include "framework/util/MarbleBag.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

TEST(MarbleBag, DrawsEachItemOnceFromTheCallersListThenNone) {
    Engine engine(test::QuietOptions());
    std::vector<std::string> marbles{"red", "green", "blue"};
    MarbleBag<std::string> bag(marbles);
    std::vector<std::string> drawn;
    for (int i = 0; i < 3; ++i) {
        const std::optional<std::string> item = bag.PickRandom();
        ASSERT_TRUE(item.has_value());
        drawn.push_back(*item);
        EXPECT_EQ(marbles.size(),
                  static_cast<std::size_t>(2 - i));  // the caller's own list shrinks
    }
    // Sorted because the order of the draws is random; only the set of items is fixed.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"blue", "green", "red"}));
    const Random::State before = engine.Rng().GetState();
    EXPECT_FALSE(bag.PickRandom().has_value());
    EXPECT_EQ(engine.Rng().GetState(), before);  // no draw from an empty bag

    marbles.push_back("late");  // the bag sees the list as it is now
    EXPECT_EQ(bag.PickRandom(), std::optional<std::string>("late"));
}

TEST(MarbleBag, EqualItemsAreRemovedOneAtATime) {
    Engine engine(test::QuietOptions());
    std::vector<int> marbles{1, 2, 1};
    MarbleBag<int> bag(marbles);
    std::vector<int> drawn;
    // Ends at the first empty result, so the bag has to run dry for this loop to finish.
    while (const std::optional<int> item = bag.PickRandom())
        drawn.push_back(*item);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 1, 2}));
}

}  // namespace
}  // namespace blush
