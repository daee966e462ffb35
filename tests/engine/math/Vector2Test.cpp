/*
 * Checks Vector2's comparison, indexing, angles and geometric helpers on values that can be worked
 * out by hand. Most results are compared with the approximate ==, and ExactlyEquals is used where
 * the result must be an untouched input or a true zero.
 */
#include "engine/math/Vector2.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/math/TextForm.h"

namespace blush {
namespace {

TEST(Vector2, EqualityIsApproximateAndExactlyEqualsIsNot) {
    const Vector2 v{1.0f, 2.0f};
    EXPECT_TRUE(v == (v + Vector2{1e-6f, -1e-6f}));
    // Together with the line above this brackets the tolerance: a difference of 1e-6 passes and
    // 2e-5 does not.
    EXPECT_FALSE(v == (v + Vector2{2e-5f, 0.0f}));
    EXPECT_FALSE(v.ExactlyEquals(v + Vector2{1e-6f, 0.0f}));
}

TEST(Vector2, IndexRejectsOutOfRange) {
    Vector2 v{1.0f, 2.0f};
    v[0] = 5.0f;
    EXPECT_EQ(v.x, 5.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_THROW(static_cast<void>(v[2]), std::out_of_range);
    EXPECT_THROW(static_cast<void>(v[-1]), std::out_of_range);
}

TEST(Vector2, SignedAngleIsPositiveCounterClockwise) {
    struct Case {
        Vector2 from;
        Vector2 to;
        float signedDegrees;
    };
    // Opposite directions give +180 rather than -180, and a zero vector gives 0 since it has no
    // direction.
    const Case cases[] = {
        {Vector2::Right, Vector2::Up, 90.0f},    {Vector2::Up, Vector2::Right, -90.0f},
        {Vector2::Right, {1.0f, 1.0f}, 45.0f},   {Vector2::Right, {-1.0f, -1.0f}, -135.0f},
        {Vector2::Right, Vector2::Left, 180.0f}, {Vector2::Zero, Vector2::Up, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.signedDegrees, 1e-4f);
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), std::fabs(c.signedDegrees), 1e-4f);
    }
}

TEST(Vector2, NormalizedMoveTowardsAndClampMagnitude) {
    EXPECT_EQ((Vector2{0.0f, -3.0f}.Normalized()), Vector2::Down);
    // A length of 9e-6 is too short to normalize, so the result is zero and not a unit vector.
    EXPECT_TRUE((Vector2{0.0f, 9e-6f}.Normalized().ExactlyEquals(Vector2::Zero)));
    // The target is 10 away, so a step of 5 goes half the way.
    EXPECT_EQ(Vector2::MoveTowards(Vector2::Zero, {6.0f, 8.0f}, 5.0f), (Vector2{3.0f, 4.0f}));
    EXPECT_TRUE(
        Vector2::MoveTowards(Vector2::Zero, {6.0f, 8.0f}, 50.0f).ExactlyEquals({6.0f, 8.0f}));
    EXPECT_EQ(Vector2::ClampMagnitude({6.0f, 8.0f}, 5.0f), (Vector2{3.0f, 4.0f}));
}

TEST(Vector2, ProjectReflectAndPerpendicular) {
    // The axis need not be a unit vector: 6 / 4 = 1.5, times (2, 0), gives (3, 0).
    EXPECT_EQ(Vector2::Project({3.0f, 4.0f}, {2.0f, 0.0f}), (Vector2{3.0f, 0.0f}));
    EXPECT_EQ(Vector2::Project({3.0f, 4.0f}, Vector2::Zero), Vector2::Zero);
    // The dot product is -1, so twice the normal is added to (1, -1).
    EXPECT_EQ(Vector2::Reflect({1.0f, -1.0f}, Vector2::Up), (Vector2{1.0f, 1.0f}));
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right), Vector2::Up);
}

}  // namespace
}  // namespace blush
