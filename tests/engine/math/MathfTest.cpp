/*
 * Runs the scalar helpers over tables of inputs with hand-worked results, concentrating on halves,
 * negative values, zero lengths, reversed bounds and values beyond the int range. The rounding and
 * angle tables pin conventions that callers can depend on, such as ties going to even and a half
 * turn reading as +180. The smoothing tests differ from the rest: they feed position and velocity
 * back in frame after frame, because SmoothDamp keeps its state in the caller's variables.
 */
#include "engine/math/Mathf.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace blush {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {
        {0.5f, 0},        {1.5f, 2},
        {2.5f, 2},        {3.5f, 4},
        {-0.5f, 0},       {-1.5f, -2},
        {-2.5f, -2},      {1.4f, 1},
        {1.6f, 2},        {-1.6f, -2},
        {0.49999997f, 0}, {2.5000002f, 3},
        {-0.0f, 0},       {8388609.0f, 8388609},
        {1e10f, INT_MAX}, {-1e10f, INT_MIN},
        {kNaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected);
        // Round returns a float and does not saturate to int limits, so the rows with clamped or
        // NaN inputs have no matching float result here.
        if (!std::isnan(c.value) && std::fabs(c.value) < 1e9f) {
            EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected));
        }
    }
}

// 3e9 exceeds INT_MAX, so both directions saturate to the same value. For -0.1 the floor is -1 but
// the ceiling is 0.
TEST(Mathf, FloorAndCeilToIntGoTowardsTheirSide) {
    struct Case {
        float value;
        int floor;
        int ceil;
    };
    const Case cases[] = {
        {1.5f, 1, 2}, {-1.5f, -2, -1}, {2.0f, 2, 2}, {-0.1f, -1, 0}, {3e9f, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
    }
}

// Negative inputs wrap upwards: -4.5 with length 3 gains two lengths and becomes 1.5. With -1e-8
// and length 1, adding the length rounds to exactly 1, which lies outside the half-open range, so
// 0 is required. Zero or negative lengths give 0.
TEST(Mathf, RepeatWrapsIntoHalfOpenRange) {
    struct Case {
        float t;
        float length;
        float expected;
    };
    const Case cases[] = {
        {7.0f, 3.0f, 1.0f},   {-1.0f, 3.0f, 2.0f}, {3.0f, 3.0f, 0.0f},
        {-3.0f, 3.0f, 0.0f},  {-4.5f, 3.0f, 1.5f}, {0.0f, 3.0f, 0.0f},
        {-1e-8f, 1.0f, 0.0f}, {5.0f, 0.0f, 0.0f},  {5.0f, -2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " length=" << c.length);
        const float wrapped = Mathf::Repeat(c.t, c.length);
        EXPECT_FLOAT_EQ(wrapped, c.expected);
        // The float comparison treats -0 and +0 as equal, so the sign bit needs its own check.
        EXPECT_FALSE(std::signbit(wrapped));
    }
}

// One full bounce is twice the length, here 6. So 4 comes back as 2, 7.5 has already started again
// at 1.5, and negative times mirror positive ones.
TEST(Mathf, PingPongBouncesSymmetrically) {
    struct Case {
        float t;
        float expected;
    };
    // length 3
    const Case cases[] = {
        {0.0f, 0.0f}, {1.0f, 1.0f},  {3.0f, 3.0f},  {4.0f, 2.0f},  {6.0f, 0.0f},
        {7.5f, 1.5f}, {-1.0f, 1.0f}, {-4.0f, 2.0f}, {-6.0f, 0.0f}, {-7.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, 3.0f), c.expected);
    }
    EXPECT_EQ(Mathf::PingPong(2.0f, 0.0f), 0.0f);
}

TEST(Mathf, ClampSwapsReversedBounds) {
    struct Case {
        float value;
        float min;
        float max;
        float expected;
    };
    const Case cases[] = {
        {5.0f, 0.0f, 1.0f, 1.0f}, {-5.0f, 0.0f, 1.0f, 0.0f}, {0.5f, 0.0f, 1.0f, 0.5f},
        {5.0f, 1.0f, 0.0f, 1.0f}, {-5.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.min << ".." << c.max);
        EXPECT_EQ(Mathf::Clamp(c.value, c.min, c.max), c.expected);
        // The int overload gets the same table doubled, which turns 0.5 into 1 so that the casts
        // lose nothing.
        EXPECT_EQ(Mathf::Clamp(static_cast<int>(c.value * 2), static_cast<int>(c.min * 2),
                               static_cast<int>(c.max * 2)),
                  static_cast<int>(c.expected * 2));
    }
}

TEST(Mathf, LerpClampsAndInverseLerpUndoesIt) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // The range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Equal ends would divide zero by zero; the result is 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 0.5f), 3.0f);
    // The curve is t * t * (3 - 2t), so 0.25 gives 0.0625 * 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 7.0f), 4.0f);
}

// The allowed gap grows with the size of the inputs: 0.5 is close enough at a million, while
// 0.00001 is too much at 1. Near zero an absolute floor takes over, somewhere between 5e-7 and
// 2e-6. Swapping the arguments must not change the answer.
TEST(Mathf, ApproximatelyUsesRelativeTolerance) {
    struct Case {
        float a;
        float b;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},   {0.0f, 5e-7f, true},
        {0.0f, 2e-6f, false},       {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.0f, false},
        {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " ~ " << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected);
    }
    // Infinity minus infinity is NaN, so a test on the difference alone would reject equal
    // infinities.
    EXPECT_TRUE(Mathf::Approximately(Mathf::kInfinity, Mathf::kInfinity));
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
}

TEST(Mathf, MoveTowardsStopsAtTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

// The difference is reduced to the half turn either side of zero: 350 - 10 = 340 becomes -20.
// Exact half turns come out as +180, even from 90 to -90, where the raw difference is -180.
TEST(Mathf, AnglesTakeTheShortWayRound) {
    struct Case {
        float current;
        float target;
        float delta;
    };
    const Case cases[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},  {0.0f, 180.0f, 180.0f},
        {0.0f, 540.0f, 180.0f},  {-720.0f, 30.0f, 30.0f}, {90.0f, -90.0f, 180.0f},
        {45.0f, 45.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        const float delta = Mathf::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(delta, c.delta, 1e-4f);
        EXPECT_GE(delta, -180.0f);
        EXPECT_LE(delta, 180.0f);
    }
    // The result continues from the start angle without being wrapped: 350 plus half of 20 is 360,
    // not 0. A factor of 2 is clamped to 1, giving 370.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // Once the step covers the remaining 20 degrees, the target is returned as passed in, so this
    // gives 10 rather than 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, SmoothDampSettlesWithoutOvershoot) {
    float position = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        const float next = Mathf::SmoothDamp(position, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        // Simulates five seconds at 60 frames per second. Each step may neither move back nor pass
        // the target.
        ASSERT_GE(next, position);
        ASSERT_LE(next, 10.0f);
        position = next;
    }
    EXPECT_NEAR(position, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeedOvershootAndZeroDelta) {
    float position = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        position = Mathf::SmoothDamp(position, 100.0f, velocity, 0.3f, 1.0f / 60.0f, 2.0f);
    }
    // Sixty steps of 1/60 add up to one second, so a speed limit of 2 allows at most 2 units of
    // travel. The lower bound shows that the limit slows the motion without stalling it.
    EXPECT_GT(position, 1.0f);
    EXPECT_LE(position, 2.0f + 1e-4f);

    // A fast approach would carry past the target within one step: it lands on it instead.
    float fast = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, fast, 1.0f, 0.1f), 1.0f);
    // The velocity is cleared on landing, or the next call would start by pushing past the target.
    EXPECT_EQ(fast, 0.0f);

    float still = 0.0f;
    // Deriving a velocity from a zero time step would divide by zero, so position and velocity
    // must both stay as they were.
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 10.0f, still, 0.3f, 0.0f), 5.0f);
    EXPECT_EQ(still, 0.0f);
}

}  // namespace
}  // namespace blush
