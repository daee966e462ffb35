/*
 * Checks the vector helpers for angles, rotations and distances against values worked out by hand.
 * One table feeds each direction to four angle functions, which shows how their ranges and
 * rounding differ. Vector results are compared by distance, since sines and cosines leave small
 * rounding errors.
 */
#include "framework/util/VectorExtensions.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/TextForm.h"

namespace blush {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    // A NaN component makes the comparison false, so it fails the test instead of slipping
    // through.
    EXPECT_TRUE(Vector3::Distance(actual, expected) < 1e-5f)
        << ToText(actual) << " vs " << ToText(expected);
}

TEST(VectorExtensions, AnglesOfDirections) {
    struct Case {
        Vector3 dir;
        float xy;   // GetAngleFromVectorFloat
        int xy180;  // GetAngleFromVector180
        float xz;   // GetAngleFromVectorFloatXZ
    };
    // (3, -3, 0) is 45 degrees below the x axis: 315 in the 0..360 form and -45 in the signed one.
    // The XZ angle ignores y, so the same vector reads 0 there. The zero vector has no direction
    // and is expected to read 0.
    const Case cases[] = {
        {{1, 0, 0}, 0.0f, 0, 0.0f},        {{0, 1, 0}, 90.0f, 90, 0.0f},
        {{-1, 0, 0}, 180.0f, 180, 180.0f}, {{0, -1, 0}, 270.0f, -90, 0.0f},
        {{3, -3, 0}, 315.0f, -45, 0.0f},   {{0, 0, 1}, 0.0f, 0, 90.0f},
        {{0, 0, -2}, 0.0f, 0, 270.0f},     {{-1, 1, -1}, 135.0f, 135, 225.0f},
        {{0, 0, 0}, 0.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToText(c.dir));
        EXPECT_NEAR(VectorExtensions::GetAngleFromVectorFloat(c.dir), c.xy, 1e-4f);
        // The angles in the table are whole numbers, so the cast loses nothing.
        EXPECT_EQ(VectorExtensions::GetAngleFromVector(c.dir), static_cast<int>(c.xy));
        EXPECT_EQ(VectorExtensions::GetAngleFromVector180(c.dir), c.xy180);
        EXPECT_NEAR(VectorExtensions::GetAngleFromVectorFloatXZ(c.dir), c.xz, 1e-4f);
    }
    // Rounded, not truncated: 29.7 degrees reads 30.
    const float radians = 29.7f * Mathf::kDeg2Rad;
    EXPECT_EQ(VectorExtensions::GetAngleFromVector({std::cos(radians), std::sin(radians), 0.0f}),
              30);
}

TEST(VectorExtensions, RotationsAboutZAndY) {
    ExpectNear(VectorExtensions::ApplyRotationToVector(Vector3{1, 0, 0}, 90.0f), {0, 1, 0});
    // A turn about Z leaves the z component, here 5, as it was.
    ExpectNear(VectorExtensions::ApplyRotationToVector(Vector3{0, 2, 5}, 90.0f), {-2, 0, 5});
    // By the angle of another vector: (0, -1, 0) is 270 degrees.
    ExpectNear(VectorExtensions::ApplyRotationToVector(Vector3{1, 0, 0}, Vector3{0, -4, 0}),
               {0, -1, 0});
    // A positive turn takes +x to -z, against the sense in which the XZ angle above grows, where
    // +z reads 90.
    ExpectNear(VectorExtensions::ApplyRotationToVectorXZ(Vector3{1, 0, 0}, 90.0f), {0, 0, -1});
    ExpectNear(VectorExtensions::ApplyRotationToVectorXZ(Vector3{0, 0, 1}, 90.0f), {1, 0, 0});
}

TEST(VectorExtensions, FlatAndManhattanDistances) {
    ExpectNear(VectorExtensions::Flattened({1, 2, 3}), {1, 0, 3});
    ExpectNear(VectorExtensions::Abs({-1, 2, -3}), {1, 2, 3});
    // The height difference of 7 is left out: sqrt(3 * 3 + 4 * 4) = 5.
    EXPECT_FLOAT_EQ(VectorExtensions::FlatDistance({0, 5, 0}, {3, -2, 4}), 5.0f);
    // All three axes count here: 2 + 2 + 4 = 8.
    EXPECT_FLOAT_EQ(VectorExtensions::ManhattanDistance({1, 2, 3}, {-1, 0, 7}), 8.0f);
}

}  // namespace
}  // namespace blush
