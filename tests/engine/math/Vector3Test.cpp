/*
 * Checks Vector3's comparison, indexing, products, angles, projections and conversions, including
 * how it behaves for zero and very short vectors. The signed angle is tested against
 * Quaternion::AngleAxis, so the two must agree on the direction of a turn. Where a function has to
 * hand back its input or target unchanged, ExactlyEquals is used, because the approximate == would
 * hide rounding.
 */
#include "engine/math/Vector3.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/TextForm.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace blush {
namespace {

TEST(Vector3, EqualityIsApproximateAndExactlyEqualsIsNot) {
    const Vector3 v{1.0f, 2.0f, 3.0f};
    // The tolerance lies between 1e-6, which counts as equal, and 2e-5, which does not.
    EXPECT_TRUE(v == (v + Vector3{1e-6f, 0.0f, -1e-6f}));
    EXPECT_FALSE(v == (v + Vector3{0.0f, 2e-5f, 0.0f}));
    EXPECT_TRUE(v != (v + Vector3{0.0f, 2e-5f, 0.0f}));
    EXPECT_FALSE(v.ExactlyEquals(v + Vector3{1e-6f, 0.0f, 0.0f}));
    EXPECT_TRUE(v.ExactlyEquals(Vector3{1.0f, 2.0f, 3.0f}));
}

TEST(Vector3, IndexReadsWritesAndRejectsOutOfRange) {
    Vector3 v{1.0f, 2.0f, 3.0f};
    v[2] = 7.0f;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_EQ(v.z, 7.0f);
    // These are the nearest invalid indices on either side of 0..2.
    for (const int index : {-1, 3}) {
        SCOPED_TRACE(index);
        try {
            static_cast<void>(v[index]);
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& error) {
            // The message has to mention the index, not just be of the right type.
            EXPECT_NE(std::string(error.what()).find("index"), std::string::npos);
        }
        // Reading through a const reference picks the const operator, which needs its own range
        // check.
        const Vector3& constant = v;
        EXPECT_THROW(static_cast<void>(constant[index]), std::out_of_range);
    }
}

TEST(Vector3, NormalizedIsUnitOrZeroForTinyVectors) {
    EXPECT_EQ((Vector3{3.0f, 0.0f, 4.0f}.Normalized()), (Vector3{0.6f, 0.0f, 0.8f}));
    // The cutoff for a zero result lies between 5e-6 here and 2e-5 on the next line, which must
    // still come out with length 1.
    EXPECT_TRUE((Vector3{5e-6f, 0.0f, 0.0f}.Normalized().ExactlyEquals(Vector3::Zero)));
    EXPECT_FLOAT_EQ((Vector3{2e-5f, 0.0f, 0.0f}.Normalized().Magnitude()), 1.0f);
    Vector3 v{0.0f, -2.0f, 0.0f};
    v.Normalize();
    EXPECT_EQ(v, Vector3::Down);
}

TEST(Vector3, CrossFollowsTheLeftHandedBasis) {
    // With Forward as +z, each pair taken in the cyclic order right, up, forward gives the third.
    // Swapping the operands negates the result, as the last line shows.
    EXPECT_EQ(Vector3::Cross(Vector3::Right, Vector3::Up), Vector3::Forward);
    EXPECT_EQ(Vector3::Cross(Vector3::Up, Vector3::Forward), Vector3::Right);
    EXPECT_EQ(Vector3::Cross(Vector3::Forward, Vector3::Right), Vector3::Up);
    EXPECT_EQ(Vector3::Cross(Vector3::Up, Vector3::Right), Vector3::Back);
}

TEST(Vector3, AngleIsUnsignedDegrees) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float degrees;
    };
    // The last case is 0.0001745329 radians, or 0.01 degrees. Its cosine differs from 1 by about
    // 1.5e-8, which a float cannot hold, so an angle taken from the arc cosine of a float dot
    // product would come out as 0 and miss the tolerance.
    const Case cases[] = {
        {Vector3::Forward, Vector3::Right, 90.0f},
        {Vector3::Forward, {0.0f, 0.0f, 5.0f}, 0.0f},
        {Vector3::Forward, Vector3::Back, 180.0f},
        {Vector3::Forward, {1.0f, 0.0f, 1.0f}, 45.0f},
        {Vector3::Zero, Vector3::Up, 0.0f},
        // Small angles keep their precision.
        {Vector3::Forward, {0.0001745329f, 0.0f, 1.0f}, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-4f);
        EXPECT_NEAR(Vector3::Angle(c.to, c.from), c.degrees, 1e-4f);
    }
}

TEST(Vector3, SignedAngleAgreesWithAngleAxis) {
    // The values stay short of 180 at both ends, where the sign of the angle would be ambiguous.
    for (const float degrees : {-170.0f, -90.0f, -10.0f, 0.0f, 30.0f, 90.0f, 150.0f}) {
        SCOPED_TRACE(degrees);
        const Vector3 turned = Quaternion::AngleAxis(degrees, Vector3::Up) * Vector3::Forward;
        EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward, turned, Vector3::Up), degrees, 1e-3f);
        // Seen along the opposite axis the same turn has the opposite sign.
        EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward, turned, Vector3::Down), -degrees, 1e-3f);
    }
}

TEST(Vector3, MoveTowardsAndClampMagnitudeNeverOvershoot) {
    const Vector3 target{0.0f, 0.0f, 10.0f};
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero, target, 4.0f), (Vector3{0.0f, 0.0f, 4.0f}));
    // When the step is longer than the distance the target itself is returned, free of rounding.
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::Zero, target, 40.0f).ExactlyEquals(target));
    // The distance is zero here, so a division by it would give NaN.
    EXPECT_TRUE(Vector3::MoveTowards(target, target, 1.0f).ExactlyEquals(target));
    // The length is 5, so a limit of 2.5 halves the vector, while the limit of 6 below leaves it
    // as it is.
    EXPECT_EQ(Vector3::ClampMagnitude({3.0f, 0.0f, 4.0f}, 2.5f), (Vector3{1.5f, 0.0f, 2.0f}));
    EXPECT_TRUE(
        Vector3::ClampMagnitude({3.0f, 0.0f, 4.0f}, 6.0f).ExactlyEquals({3.0f, 0.0f, 4.0f}));
}

TEST(Vector3, ProjectionsAndReflection) {
    struct Case {
        Vector3 vector;
        Vector3 normal;
        Vector3 projected;
        Vector3 onPlane;
        Vector3 reflected;  // about a unit normal only
    };
    // The second normal has length 5, so projecting must divide by its squared length: 10 / 25
    // times 5 gives 2. A zero normal projects to zero, and the other two functions return the
    // vector unchanged.
    const Case cases[] = {
        {{1.0f, 2.0f, 3.0f},
         Vector3::Up,
         {0.0f, 2.0f, 0.0f},
         {1.0f, 0.0f, 3.0f},
         {1.0f, -2.0f, 3.0f}},
        {{1.0f, 2.0f, 3.0f}, {0.0f, 5.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 3.0f}, {}},
        {{1.0f, -1.0f, 0.0f}, Vector3::Right, Vector3::Right, Vector3::Down, {-1.0f, -1.0f, 0.0f}},
        {{1.0f, 2.0f, 3.0f}, Vector3::Zero, Vector3::Zero, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vector << " on " << c.normal);
        EXPECT_EQ(Vector3::Project(c.vector, c.normal), c.projected);
        EXPECT_EQ(Vector3::ProjectOnPlane(c.vector, c.normal), c.onPlane);
        // Reflection is compared only for unit and zero normals, so the empty value in the row
        // with length 5 is not used. The exact comparison with 1 works because Up and Right have
        // components of 0 and 1.
        if (c.normal.SqrMagnitude() == 1.0f || c.normal.SqrMagnitude() == 0.0f) {
            EXPECT_EQ(Vector3::Reflect(c.vector, c.normal), c.reflected);
        }
    }
}

TEST(Vector3, LerpClampsUnlessUnclamped) {
    const Vector3 a{0.0f, 0.0f, 0.0f};
    const Vector3 b{2.0f, 4.0f, -2.0f};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), (Vector3{1.0f, 2.0f, -1.0f}));
    // A factor of 3 is clamped to 1 and ends at b, while LerpUnclamped with -1 goes backwards past
    // a.
    EXPECT_EQ(Vector3::Lerp(a, b, 3.0f), b);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, -1.0f), (Vector3{-2.0f, -4.0f, 2.0f}));
}

TEST(Vector3, ConvertsToAndFromVector2AndVector4) {
    const Vector3 v{1.0f, 2.0f, 3.0f};
    // Going to fewer components drops the last ones, and going to more fills them with 0,
    // including w.
    EXPECT_TRUE(static_cast<Vector2>(v).ExactlyEquals({1.0f, 2.0f}));
    EXPECT_TRUE(static_cast<Vector3>(Vector2{4.0f, 5.0f}).ExactlyEquals({4.0f, 5.0f, 0.0f}));
    EXPECT_TRUE(static_cast<Vector4>(v).ExactlyEquals({1.0f, 2.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(static_cast<Vector3>(Vector4{1.0f, 2.0f, 3.0f, 4.0f}).ExactlyEquals(v));
}

}  // namespace
}  // namespace blush
