/*
 * Evaluates each listed ease at five points in time and compares the results with a table of
 * precomputed values. A second test varies the optional third argument, the overshoot, which
 * shapes the Back eases and has a default when left out.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Easing.h"

namespace blush {
namespace {

// One row of the table. The entries of expected pair by index with kTimes in the test below, so
// the two arrays must keep the same length and order.
struct EaseCase {
    Ease ease;
    std::array<float, 5> expected;  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Values of the standard formulas (Back with overshoot 1.70158).
constexpr EaseCase kCases[] = {
    {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
    {Ease::InQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Ease::InOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
    {Ease::InCubic, {0, 0.015625f, 0.125f, 0.421875f, 1}},
    {Ease::OutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
    {Ease::InOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}},
    {Ease::InQuart, {0, 0.00390625f, 0.0625f, 0.31640625f, 1}},
    {Ease::OutQuart, {0, 0.68359375f, 0.9375f, 0.99609375f, 1}},
    {Ease::InOutQuart, {0, 0.03125f, 0.5f, 0.96875f, 1}},
    {Ease::InBack, {0, -0.0641365625f, -0.0876975f, 0.1825903125f, 1}},
    {Ease::OutBack, {0, 0.8174096875f, 1.0876975f, 1.0641365625f, 1}},
    {Ease::InOutBack, {0, -0.0996818437f, 0.5f, 1.0996818437f, 1}},
    {Ease::InBounce, {0, 0.02734375f, 0.234375f, 0.52734375f, 1}},
    {Ease::OutBounce, {0, 0.47265625f, 0.765625f, 0.97265625f, 1}},
    {Ease::InOutBounce, {0, 0.1171875f, 0.5f, 0.8828125f, 1}},
};

TEST(Easing, MatchesTheStandardFormulas) {
    constexpr float kTimes[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseCase& c : kCases) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(Easing::Evaluate(c.ease, kTimes[i]), c.expected[i], 1e-6f)
                << "ease " << static_cast<int>(c.ease) << " at t = " << kTimes[i];
        }
    }
}

TEST(Easing, OvershootShapesTheBackEases) {
    // With overshoot 0 the curve is plain t cubed: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f);  // no overshoot: a cubic
    // A larger overshoot dips further below zero: 3.0 gives 0.25 * (4 * 0.5 - 3) = -0.25, against
    // about -0.088 with the default.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.5f, 3.0f), Easing::Evaluate(Ease::InBack, 0.5f));
}

}  // namespace
}  // namespace blush
