/*
 * Checks the helpers that shuffle lists, pick random items, split strings and parse numbers. The
 * random ones draw a number from the engine's generator and use it to seed a second generator,
 * which makes the actual choices. The tests copy the engine's generator before a call, replay the
 * same two stages on the copy and compare the results, so the order and number of draws are part
 * of what is checked. The string helpers need no engine and are run from tables of inputs and
 * results.
 */
#include "framework/util/EnumerableExtensions.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

EngineOptions Seeded(std::uint32_t seed) {
    EngineOptions options = test::QuietOptions();
    options.seed = seed;
    return options;
}

std::vector<int> Iota(int count) {
    std::vector<int> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// The documented shuffle, step by step, from the engine generator's next draw.
std::vector<int> ReferenceShuffle(Random engineRandom, std::vector<int> values) {
    // The generator arrives by value, so this draw leaves the engine's own untouched and the
    // replay can't disturb what it is compared with.
    Random seeded(engineRandom.Range(0, 1000));
    for (int n = static_cast<int>(values.size()); n > 1;) {
        // The upper bound is exclusive: k runs from 0 to n - 1, so an item may be swapped with
        // itself and stay in place.
        const int k = seeded.Range(0, n);
        --n;
        std::swap(values[static_cast<std::size_t>(k)], values[static_cast<std::size_t>(n)]);
    }
    return values;
}

TEST(EnumerableExtensions, ShuffleIsAPermutationFixedByTheEngineSeed) {
    for (const std::uint32_t seed : {0u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        Engine engine(Seeded(seed));
        // Copied before the shuffle, because the call itself advances the engine's generator.
        const Random before = engine.Rng();
        std::vector<int> list = Iota(10);
        EnumerableExtensions::Shuffle(list);
        EXPECT_EQ(list, ReferenceShuffle(before, Iota(10)));
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Iota(10));

        // Arrays shuffle the same way; the next call starts from the next engine draw.
        const Random next = engine.Rng();
        std::array<int, 10> array{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        EnumerableExtensions::Shuffle(array);
        const std::vector<int> expected = ReferenceShuffle(next, Iota(10));
        EXPECT_TRUE(std::equal(array.begin(), array.end(), expected.begin()));
    }
}

TEST(EnumerableExtensions, ShuffleOfOneOrNoElementsOnlyTakesTheSeed) {
    Engine engine(Seeded(3));
    Random expected = engine.Rng();
    // One draw for each Shuffle call, even where there is nothing to swap; the second one follows
    // below for the empty list.
    expected.Range(0, 1000);
    std::vector<std::string> one{"only"};
    EnumerableExtensions::Shuffle(one);
    std::vector<std::string> none;
    EnumerableExtensions::Shuffle(none);
    expected.Range(0, 1000);
    EXPECT_EQ(one, std::vector<std::string>{"only"});
    EXPECT_EQ(engine.Rng().GetState(), expected.GetState());
}

TEST(EnumerableExtensions, RandomItemPicksWithTheSeededGenerator) {
    Engine engine(Seeded(11));
    const std::vector<std::string> list{"a", "b", "c", "d", "e"};
    for (int i = 0; i < 20; ++i) {
        // The inner Random is a copy, so working out the expected item takes no draw from the
        // engine.
        Random seeded(Random(engine.Rng()).Range(0, 1000));
        const std::string& expected = list[static_cast<std::size_t>(seeded.Range(0, 5))];
        EXPECT_EQ(EnumerableExtensions::RandomItem(list), expected);
    }
    const std::array<int, 3> array{4, 5, 6};
    const int picked = EnumerableExtensions::RandomItem(array);
    EXPECT_TRUE(picked >= 4 && picked <= 6);
}

TEST(EnumerableExtensions, RandomItemOfNothingRaisesWithItsMessage) {
    Engine engine(test::QuietOptions());
    // Fails when the call returns normally or the text differs. Only std::out_of_range is caught
    // here, so an exception of another type isn't accepted in its place.
    const auto expectError = [](auto call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "no error for: " << message;
        } catch (const std::out_of_range& error) {
            EXPECT_EQ(error.what(), message);
        }
    };
    expectError([] { EnumerableExtensions::RandomItem(std::vector<int>{}); },
                "Cannot select a random item from an empty list");
    expectError([] { EnumerableExtensions::RandomItem(std::array<int, 0>{}); },
                "Cannot select a random item from an empty array");
    // A span counts as an array in the message, not as a list.
    expectError([] { EnumerableExtensions::RandomItem(std::span<int>{}); },
                "Cannot select a random item from an empty array");
}

TEST(EnumerableExtensions, SplitStringKeepsEmptyParts) {
    struct Case {
        const char* save;
        const char* separator;
        std::vector<std::string> parts;
    };
    // Each separator found ends one part, so two give three: "1--2--" is cut after 1 and after 2,
    // leaving an empty last part. An empty separator cuts nothing, and an empty text is still one
    // empty part.
    const Case cases[] = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {"1--2--", "--", {"1", "2", ""}},
        {"", ",", {""}},
        {",", ",", {"", ""}},
        {"abc", "", {"abc"}},
        {"a-b", "--", {"a-b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnumerableExtensions::SplitString(c.save, c.separator), c.parts)
            << c.save << " / " << c.separator;
    }
}

TEST(EnumerableExtensions, ParseFallsBackToTheDefault) {
    struct FloatCase {
        const char* txt;
        float value;
    };
    // Surrounding blanks, one sign and an exponent are accepted, but the whole text has to be a
    // number: "1.5x" gives the default -1, not 1.5. A comma isn't a decimal point.
    const FloatCase floats[] = {{"1.5", 1.5f},  {" -2 ", -2.0f}, {"+3", 3.0f}, {"1e3", 1000.0f},
                                {".25", 0.25f}, {"abc", -1.0f},  {"", -1.0f},  {"1.5x", -1.0f},
                                {"+-1", -1.0f}, {"1,5", -1.0f}};
    for (const FloatCase& c : floats)
        EXPECT_EQ(EnumerableExtensions::Parse_Float(c.txt), c.value) << c.txt;
    EXPECT_EQ(EnumerableExtensions::Parse_Float("nope", 7.5f), 7.5f);

    struct IntCase {
        const char* txt;
        int value;
    };
    // The largest int still parses, and a number beyond it gives the default instead of wrapping.
    // "4.2" isn't cut down to 4.
    const IntCase ints[] = {
        {"42", 42},   {"-7", -7},          {" +5\n", 5}, {"4.2", -1},
        {"0x10", -1}, {"99999999999", -1}, {"", -1},     {"2147483647", 2147483647}};
    for (const IntCase& c : ints)
        EXPECT_EQ(EnumerableExtensions::Parse_Int(c.txt), c.value) << c.txt;
    EXPECT_EQ(EnumerableExtensions::Parse_Int("x", 0), 0);
}

}  // namespace
}  // namespace blush
