/*
 * Checks a seeded generator in two ways: exact values for fixed seeds, and statistics over many
 * draws. The exact values pin the sequence itself, so changing the seeding, the generator or the
 * mapping to a range breaks them. Every draw advances the state held in the object, which is why
 * several tests build a fresh generator or restore a saved state before comparing. Statistical
 * tests also use fixed seeds, so their outcome does not vary between runs.
 */
#include "engine/math/Random.h"

#include <array>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/math/TextForm.h"

namespace blush {
namespace {

// Shared sample size; the bucket tolerances and the one percent margins below depend on it being
// large.
constexpr int kDraws = 20000;

TEST(Random, KnownSeedsGiveKnownSequences) {
    struct Case {
        int seed;
        std::array<std::uint32_t, 4> raw;
        float value;
        int range;
        float floatRange;
    };
    const Case cases[] = {
        {0, {4221392575u, 471550101u, 1994856487u, 3703984991u}, 0.982869625f, 98, 0.96573925f},
        {42, {1543815037u, 1481044185u, 3710778427u, 2324458198u}, 0.35944739f, 35, -0.28110525f},
        {-1, {1123823968u, 3093986998u, 2913126268u, 3472458150u}, 0.261660606f, 26, -0.476678818f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Random random(c.seed);
        for (const std::uint32_t expected : c.raw) {
            EXPECT_EQ(random.NextUInt(), expected);
        }
        // Each call gets a new generator, so all three see the first raw draw. For seed 0 that
        // draw is about 0.98287 of the full range, giving 98 in 0 to 100 and -1 + 2 * 0.98287 =
        // 0.96574 in -1 to 1.
        EXPECT_EQ(Random(c.seed).Value(), c.value);
        EXPECT_EQ(Random(c.seed).Range(0, 100), c.range);
        EXPECT_EQ(Random(c.seed).Range(-1.0f, 1.0f), c.floatRange);
    }
}

TEST(Random, SameSeedSameSequenceAndReseedingRestarts) {
    Random a(1234);
    Random b(1234);
    Random other(1235);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t value = a.NextUInt();
        ASSERT_EQ(value, b.NextUInt());
        differences += value != other.NextUInt() ? 1 : 0;
    }
    // Neighbouring seeds may agree now and then by chance, so up to four matches in a hundred are
    // allowed.
    EXPECT_GT(differences, 95);
    a.InitState(1234);
    EXPECT_EQ(a.NextUInt(), Random(1234).NextUInt());
    EXPECT_EQ(Random().GetState(), Random(0).GetState());
}

TEST(Random, StateRestoresARunAndRejectsAllZero) {
    Random random(99);
    for (int i = 0; i < 10; ++i) {
        random.NextUInt();
    }
    // Saved after some draws, so restoring has to resume mid-run instead of restarting from the
    // seed.
    const Random::State saved = random.GetState();
    const float first = random.Value();
    const int second = random.Range(-50, 50);
    Random restored(7);
    restored.SetState(saved);
    EXPECT_EQ(restored.Value(), first);
    EXPECT_EQ(restored.Range(-50, 50), second);
    EXPECT_THROW(restored.SetState(Random::State{}), std::invalid_argument);
    // Seeding must not produce the state that SetState refuses, even for 0 and the int limits.
    for (const int seed : {0, 1, -1, INT_MIN, INT_MAX}) {
        EXPECT_NE(Random(seed).GetState(), Random::State{}) << seed;
    }
}

TEST(Random, IntRangeExcludesMaxAndCoversEveryValue) {
    struct Case {
        int min;
        int max;
        int lowest;
        int highest;
    };
    const Case cases[] = {
        {0, 10, 0, 9},
        {-5, -2, -5, -3},
        {-3, 4, -3, 3},
        // Reversed bounds: max + 1 up to min.
        {10, 0, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Random random(5);
        std::array<int, 16> counts{};
        for (int i = 0; i < kDraws; ++i) {
            const int value = random.Range(c.min, c.max);
            // These bounds must hold before the value is used as an index, or the count would land
            // outside the array. Its 16 slots cover the widest row, which needs 10.
            ASSERT_GE(value, c.lowest);
            ASSERT_LE(value, c.highest);
            ++counts[static_cast<std::size_t>(value - c.lowest)];
        }
        const int buckets = c.highest - c.lowest + 1;
        for (int bucket = 0; bucket < buckets; ++bucket) {
            // Each count may stray by a fifth of the even share: with ten values, 2000 plus or
            // minus 400.
            EXPECT_NEAR(counts[static_cast<std::size_t>(bucket)], kDraws / buckets,
                        kDraws / buckets / 5)
                << "value " << c.lowest + bucket;
        }
    }
}

TEST(Random, IntRangeEdgeCases) {
    Random random(3);
    const Random::State before = random.GetState();
    EXPECT_EQ(random.Range(5, 5), 5);
    // Equal bounds leave nothing to choose, so no draw is consumed and later results are
    // unaffected.
    EXPECT_EQ(random.GetState(), before);
    EXPECT_EQ(random.Range(7, 8), 7);
    // The reversed range runs from max + 1 to min, which is 8 to 8 here.
    EXPECT_EQ(random.Range(8, 7), 8);
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, too large for an int, so computing it with signed subtraction
        // would overflow. Both directions are covered.
        const int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        const int reversed = random.Range(INT_MAX, INT_MIN);
        ASSERT_GT(reversed, INT_MIN);
    }
}

TEST(Random, FloatRangeIncludesBothEnds) {
    // States whose next raw draw is 0 and 0xFFFFFFFF, the two extremes.
    const Random::State lowest{0, 1, 1, 0};
    const Random::State highest{0, 1, 1, 0xFFFFE000u};
    struct Case {
        float min;
        float max;
    };
    const Case cases[] = {{0.0f, 1.0f}, {-0.1f, 0.3f}, {5.0f, -2.5f}, {1e-3f, 1e6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Random random;
        random.SetState(lowest);
        // The lowest draw must give the first bound and the highest draw the second, exactly and
        // also when they are reversed. Computing min + (max - min) can round to a value just off
        // max, which the row -0.1 to 0.3 probes.
        EXPECT_EQ(random.Range(c.min, c.max), c.min);
        random.SetState(highest);
        EXPECT_EQ(random.Range(c.min, c.max), c.max);

        const float low = Mathf::Min(c.min, c.max);
        const float high = Mathf::Max(c.min, c.max);
        random.InitState(11);
        // Starting at the opposite ends lets the first draw replace both.
        float smallest = high;
        float largest = low;
        for (int i = 0; i < kDraws; ++i) {
            const float value = random.Range(c.min, c.max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            smallest = Mathf::Min(smallest, value);
            largest = Mathf::Max(largest, value);
        }
        EXPECT_LT(smallest, low + (high - low) * 0.01f);
        EXPECT_GT(largest, high - (high - low) * 0.01f);
    }
    Random random;
    random.SetState(highest);
    EXPECT_EQ(random.Value(), 1.0f);
    random.SetState(lowest);
    EXPECT_EQ(random.Value(), 0.0f);
}

TEST(Random, ValueIsUniformOnTheUnitInterval) {
    Random random(8);
    double sum = 0.0;
    std::array<int, 10> counts{};
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
        // Value can return exactly 1, which would give index 10, so it is folded into the last
        // bucket.
        ++counts[static_cast<std::size_t>(Mathf::Min(static_cast<int>(value * 10.0f), 9))];
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    for (const int count : counts) {
        EXPECT_NEAR(count, kDraws / 10, kDraws / 50);
    }
}

TEST(Random, GeometricDrawsStayInTheirShapes) {
    Random random(21);
    Vector3 sphereMean;
    float circleMax = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        const Vector2 inCircle = random.InsideUnitCircle();
        ASSERT_LE(inCircle.SqrMagnitude(), 1.0f);
        // Tracks the largest radius: about 2 percent of a uniform disc lies beyond 0.99, so
        // thousands of draws must reach it. Points bunched towards the centre would fail.
        circleMax = Mathf::Max(circleMax, inCircle.Magnitude());
        ASSERT_LE(random.InsideUnitSphere().SqrMagnitude(), 1.0f);
        const Vector3 onSphere = random.OnUnitSphere();
        ASSERT_NEAR(onSphere.Magnitude(), 1.0f, 1e-5f);
        // Averages the points as it goes. Directions spread evenly cancel out, so a mean far from
        // zero would reveal a bias towards one side.
        sphereMean += onSphere / static_cast<float>(kDraws);
        const Quaternion rotation = random.RotationUniform();
        ASSERT_NEAR(Quaternion::Dot(rotation, rotation), 1.0f, 1e-5f);
    }
    EXPECT_GT(circleMax, 0.99f);
    EXPECT_LT(sphereMean.Magnitude(), 0.03f);
}

// The colour is converted back to HSV, hence the small margin for rounding. Alpha skips that
// conversion and must stay within its range exactly. Hue spans its full range here and is not
// checked.
TEST(Random, ColorHsvStaysInItsRanges) {
    Random random(4);
    for (int i = 0; i < 1000; ++i) {
        const Color color = random.ColorHSV(0.0f, 1.0f, 0.5f, 1.0f, 0.25f, 0.75f, 0.2f, 0.4f);
        float hue = 0.0f;
        float saturation = 0.0f;
        float value = 0.0f;
        Color::RGBToHSV(color, hue, saturation, value);
        ASSERT_GE(saturation, 0.5f - 1e-5f);
        ASSERT_GE(value, 0.25f - 1e-5f);
        ASSERT_LE(value, 0.75f + 1e-5f);
        ASSERT_GE(color.a, 0.2f);
        ASSERT_LE(color.a, 0.4f);
    }
    EXPECT_EQ(Random(1).ColorHSV().a, 1.0f);
}

}  // namespace
}  // namespace blush
