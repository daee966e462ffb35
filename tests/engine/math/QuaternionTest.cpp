/*
 * Checks rotations mainly by their effect on vectors or by the angle between two of them, because
 * a quaternion and its negation describe the same turn and their components cannot be compared
 * directly. Angles are in degrees, the frame is left-handed, and products apply the right operand
 * first. Conversions to and from Euler angles, axis and angle, and look directions are tested as
 * round trips or against independently composed rotations. Zero vectors, opposite directions and
 * zero quaternions must still give a usable rotation, often the identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "engine/math/TextForm.h"

namespace blush {
namespace {

// Both represent the same rotation, within a hundredth of a degree.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_LT(Quaternion::Angle(actual, expected), 0.01f) << actual << " vs " << expected;
}

// Inputs here are near unit length, so the default tolerance can be tight. The bound is strict,
// and a NaN component fails it.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance) << actual << " vs " << expected;
}

// Tests the squared length, which avoids a root; an error of 1e-5 there is about 5e-6 in length. A
// zero quaternion fails.
bool IsUnit(const Quaternion& q) {
    return std::fabs(Quaternion::Dot(q, q) - 1.0f) < 1e-5f;
}

// Rows with two angles are the ones that tell orders apart. For (90, 90, 0) x turns Forward to
// Down and y then leaves it there; with y first, Forward would become Right and stay Right.
TEST(Quaternion, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0.0f, 90.0f, 0.0f}, Vector3::Forward, Vector3::Right},
        {{90.0f, 0.0f, 0.0f}, Vector3::Forward, Vector3::Down},
        {{0.0f, 0.0f, 90.0f}, Vector3::Up, Vector3::Left},
        {{90.0f, 90.0f, 0.0f}, Vector3::Forward, Vector3::Down},
        // z first turns Up to Left, then y turns Left to Forward.
        {{0.0f, 90.0f, 90.0f}, Vector3::Up, Vector3::Forward},
        // z first leaves Forward alone, x turns it Down.
        {{90.0f, 0.0f, 90.0f}, Vector3::Forward, Vector3::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler << " on " << c.input);
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
        // Read right to left, this product is z, then x, then y. It ties Euler to AngleAxis
        // independently of the vectors in the table.
        const Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::Up) *
                                    Quaternion::AngleAxis(c.euler.x, Vector3::Right) *
                                    Quaternion::AngleAxis(c.euler.z, Vector3::Forward);
        ExpectSameRotation(Quaternion::Euler(c.euler), composed);
    }
}

struct EulerCase {
    Vector3 input;
    // Left empty close to gimbal lock, where tiny rounding errors shift large amounts between y
    // and z. Such rows check only that the reported angles rebuild the rotation.
    std::optional<Vector3> expected;  // the angles EulerAngles reports, when they are fixed
};

class QuaternionEulerRoundTrip : public testing::TestWithParam<EulerCase> {};

TEST_P(QuaternionEulerRoundTrip, RebuildsTheSameRotation) {
    const EulerCase& c = GetParam();
    const Quaternion rotation = Quaternion::Euler(c.input);
    const Vector3 angles = rotation.EulerAngles();
    // Reported angles are normalised to 0 up to but not including 360, so negative inputs come
    // back positive.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_FALSE(std::isnan(angles[axis]));
        EXPECT_GE(angles[axis], 0.0f);
        EXPECT_LT(angles[axis], 360.0f);
    }
    ExpectSameRotation(Quaternion::Euler(angles), rotation);
    if (c.expected) {
        for (int axis = 0; axis < 3; ++axis) {
            // Compares around the circle: a reported 359.999 is only 0.001 away from an expected
            // 0, although the plain difference is almost 360.
            EXPECT_NEAR(Mathf::DeltaAngle(angles[axis], (*c.expected)[axis]), 0.0f, 0.01f)
                << "axis " << axis << " of " << angles;
        }
    }
}

// Inputs outside one turn are wrapped: 400 becomes 40 and -400 becomes 320. For an x of 120 the
// folded angle is 180 - 120 = 60, with 180 added to y and z. At the lock the surviving angle lands
// in y: 30 - 20 = 10 for x = 90, and 45 + 10 = 55 for x = -90.
INSTANTIATE_TEST_SUITE_P(
    Table, QuaternionEulerRoundTrip,
    testing::Values(EulerCase{{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}},
                    EulerCase{{10.0f, 20.0f, 30.0f}, Vector3{10.0f, 20.0f, 30.0f}},
                    EulerCase{{-10.0f, -20.0f, -30.0f}, Vector3{350.0f, 340.0f, 330.0f}},
                    EulerCase{{45.0f, 180.0f, 270.0f}, Vector3{45.0f, 180.0f, 270.0f}},
                    EulerCase{{0.0f, 360.0f, 720.0f}, Vector3{0.0f, 0.0f, 0.0f}},
                    EulerCase{{-45.0f, 400.0f, -400.0f}, Vector3{315.0f, 40.0f, 320.0f}},
                    // Beyond +-90 on x, the same rotation comes back with x folded.
                    EulerCase{{120.0f, 10.0f, 10.0f}, Vector3{60.0f, 190.0f, 190.0f}},
                    EulerCase{{180.0f, 0.0f, 0.0f}, Vector3{0.0f, 180.0f, 180.0f}},
                    // Gimbal lock: only y - z (x = 90) or y + z (x = -90) survives; z reads 0.
                    EulerCase{{90.0f, 30.0f, 0.0f}, Vector3{90.0f, 30.0f, 0.0f}},
                    EulerCase{{90.0f, 30.0f, 20.0f}, Vector3{90.0f, 10.0f, 0.0f}},
                    EulerCase{{-90.0f, 45.0f, 10.0f}, Vector3{270.0f, 55.0f, 0.0f}},
                    EulerCase{{270.0f, 0.0f, 0.0f}, Vector3{270.0f, 0.0f, 0.0f}},
                    // Near the lock the general branch still holds.
                    EulerCase{{89.9f, 30.0f, 20.0f}, std::nullopt},
                    EulerCase{{-89.99f, 120.0f, 50.0f}, std::nullopt},
                    EulerCase{{89.999f, -60.0f, 5.0f}, std::nullopt}));

// The axis need not be unit length on the way in, but comes out normalised. A negative angle
// returns as a positive one about the opposite axis, so -60 about Forward reads as 60 about Back.
// Angles above 180 are kept, as 270 shows. Without any turn, or with a zero axis, the axis is
// undefined and Right is reported.
TEST(Quaternion, AngleAxisRoundTrips) {
    struct Case {
        float degrees;
        Vector3 axis;
        float expectedDegrees;
        Vector3 expectedAxis;
    };
    const Case cases[] = {
        {90.0f, Vector3::Up, 90.0f, Vector3::Up},
        {30.0f, {2.0f, 2.0f, 0.0f}, 30.0f, Vector3{1.0f, 1.0f, 0.0f}.Normalized()},
        {-60.0f, Vector3::Forward, 60.0f, Vector3::Back},
        {270.0f, Vector3::Right, 270.0f, Vector3::Right},
        {0.0f, Vector3::Up, 0.0f, Vector3::Right},
        {45.0f, Vector3::Zero, 0.0f, Vector3::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " about " << c.axis);
        // Starts at a value that no row expects, so an output left unwritten would be noticed.
        float degrees = -1.0f;
        Vector3 axis;
        Quaternion::AngleAxis(c.degrees, c.axis).ToAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, c.expectedDegrees, 1e-3f);
        ExpectNear(axis, c.expectedAxis);
    }
}

TEST(Quaternion, LookRotationFacesForwardWithUpAsCloseAsPossible) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    const Case cases[] = {
        {Vector3::Forward, Vector3::Up},
        {Vector3::Right, Vector3::Up},
        {{1.0f, 2.0f, 3.0f}, Vector3::Up},
        {Vector3::Right, Vector3::Forward},
        {{0.0f, -1.0f, 1.0f}, {0.0f, 3.0f, 0.0f}},
        // forward parallel (or opposite) to up, or up zero: still facing forward.
        {Vector3::Up, Vector3::Up},
        {Vector3::Down, Vector3::Up},
        {{0.0f, 0.0f, 2.0f}, Vector3::Back},
        {Vector3::Left, Vector3::Zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward << " up " << c.up);
        const Quaternion rotation = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(rotation));
        const Vector3 forward = c.forward.Normalized();
        ExpectNear(rotation * Vector3::Forward, forward);
        const Vector3 up = rotation * Vector3::Up;
        // The up vector is only a hint: its part along forward is removed first. For up (0, 3, 0)
        // and forward (0, -1, 1) this leaves (0, 1.5, 1.5), which is then normalised.
        const Vector3 wantedUp = Vector3::ProjectOnPlane(c.up, forward).Normalized();
        // When up is zero or parallel to forward nothing remains to compare with, and any up at
        // right angles to forward is accepted.
        if (wantedUp.SqrMagnitude() > 0.0f) {
            ExpectNear(up, wantedUp);
        }
        // Left-handed frame: right x up = forward.
        ExpectNear(Vector3::Cross(rotation * Vector3::Right, up), forward);
    }
    ExpectNear(Quaternion::LookRotation(Vector3::Right) * Vector3::Forward, Vector3::Right);
    // A zero forward gives no direction to face, so the identity is returned exactly.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero).ExactlyEquals(Quaternion::Identity));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::Right, Vector3::Up),
                       Quaternion::Euler(0.0f, 90.0f, 0.0f));
}

// Opposite vectors are the hard rows: their cross product is zero, so the turn axis has to come
// from somewhere else. The last row does this with different lengths as well.
TEST(Quaternion, FromToRotationTurnsFromOntoTo) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    const Case cases[] = {
        {Vector3::Forward, Vector3::Right},
        {{1.0f, 2.0f, 3.0f}, {-3.0f, 0.5f, 2.0f}},
        {Vector3::Up, Vector3::Up},
        {Vector3::Forward, Vector3::Back},
        {Vector3::Right, {-5.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const Quaternion rotation = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(IsUnit(rotation));
        // Rotation keeps length, so both vectors are normalised before comparing.
        ExpectNear(rotation * c.from.Normalized(), c.to.Normalized());
        // Many rotations carry one direction onto another. Requiring the turn to equal the angle
        // between the vectors singles out the shortest, with no extra twist.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, rotation), Vector3::Angle(c.from, c.to),
                    1e-2f);
    }
    EXPECT_TRUE(
        Quaternion::FromToRotation(Vector3::Zero, Vector3::Up).ExactlyEquals(Quaternion::Identity));
}

TEST(Quaternion, SlerpHitsEndpointsAndTakesTheShortPath) {
    const Quaternion a = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const Quaternion b = Quaternion::Euler(-40.0f, 100.0f, 5.0f);
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    // Both signs of b are the same rotation, but one lies on the far side of a in four dimensions.
    // Interpolating without flipping the sign would take the long way for one of them, so every
    // result must match for both.
    for (const Quaternion& end : {b, negatedB}) {
        ExpectSameRotation(Quaternion::Slerp(a, end, 0.0f), a);
        ExpectSameRotation(Quaternion::Slerp(a, end, 1.0f), b);
        // Factors outside 0 to 1 are clamped to the end rotations.
        ExpectSameRotation(Quaternion::Slerp(a, end, 2.0f), b);
        ExpectSameRotation(Quaternion::Slerp(a, end, -1.0f), a);
        const Quaternion middle = Quaternion::Slerp(a, end, 0.5f);
        EXPECT_NEAR(Quaternion::Angle(a, middle), Quaternion::Angle(a, b) / 2.0f, 1e-2f);
        EXPECT_NEAR(Quaternion::Angle(middle, b), Quaternion::Angle(a, b) / 2.0f, 1e-2f);
        const Quaternion lerped = Quaternion::Lerp(a, end, 0.5f);
        EXPECT_TRUE(IsUnit(lerped));
        // Halfway, the normalised average and the spherical blend coincide by symmetry, so a small
        // bound is enough. The two may drift apart at other factors.
        EXPECT_LT(Quaternion::Angle(lerped, middle), 0.5f);
    }
    // 270 degrees one way is 90 the other: the middle is at -45.
    const Quaternion longWay = Quaternion::AngleAxis(270.0f, Vector3::Up);
    ExpectSameRotation(Quaternion::Slerp(Quaternion::Identity, longWay, 0.5f),
                       Quaternion::AngleAxis(-45.0f, Vector3::Up));
    ExpectSameRotation(Quaternion::Lerp(Quaternion::Identity, longWay, 0.5f),
                       Quaternion::AngleAxis(-45.0f, Vector3::Up));
}

// Without clamping, a factor of 2 doubles the quarter turn to 180 degrees and -1 runs it backwards
// to -90.
TEST(Quaternion, SlerpUnclampedExtrapolatesAndNearbyInputsStayFinite) {
    const Quaternion quarter = Quaternion::AngleAxis(90.0f, Vector3::Up);
    ExpectSameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity, quarter, 2.0f),
                       Quaternion::AngleAxis(180.0f, Vector3::Up));
    ExpectSameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity, quarter, -1.0f),
                       Quaternion::AngleAxis(-90.0f, Vector3::Up));
    // Half of 0.001 degrees has a cosine that rounds to 1 in float. Dividing by the sine of an
    // angle recovered from it would divide by zero, so nearly equal inputs need another route. The
    // identical pair below is the extreme case.
    const Quaternion tiny = Quaternion::AngleAxis(0.001f, Vector3::Up);
    const Quaternion middle = Quaternion::Slerp(Quaternion::Identity, tiny, 0.5f);
    EXPECT_TRUE(IsUnit(middle));
    ExpectSameRotation(Quaternion::Slerp(quarter, quarter, 0.3f), quarter);
}

// A step of 120 exceeds the 90 degrees available and stops at the target. With nothing left to
// turn, the rotation stays put. A negative step moves away from the target, so -30 ends at -30
// about the same axis.
TEST(Quaternion, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::Up);
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::Identity, to, 30.0f),
                       Quaternion::AngleAxis(30.0f, Vector3::Up));
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::Identity, to, 120.0f), to);
    ExpectSameRotation(Quaternion::RotateTowards(to, to, 5.0f), to);
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::Identity, to, -30.0f),
                       Quaternion::AngleAxis(-30.0f, Vector3::Up));
}

TEST(Quaternion, AngleInverseAndEqualityTreatNegationAsSameRotation) {
    const Quaternion q = Quaternion::Euler(30.0f, -70.0f, 110.0f);
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    // Equality compares rotations and ExactlyEquals compares components, so only the first accepts
    // the negated form. The half degree checked further down must still count as different.
    EXPECT_TRUE(q == negated);
    EXPECT_FALSE(q.ExactlyEquals(negated));
    EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-3f);
    EXPECT_FALSE(q == Quaternion::Euler(30.0f, -70.0f, 110.5f));
    // The angle between rotations is the shorter way round: 360 - 250 = 110.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, Quaternion::AngleAxis(250.0f, Vector3::Up)),
                110.0f, 1e-3f);
    // The cosine of half this angle differs from 1 by about 4e-9, less than a float can hold. An
    // arc cosine of the dot product would report 0 and miss the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, Quaternion::AngleAxis(0.01f, Vector3::Up)),
                0.01f, 1e-4f);

    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::Identity);
    ExpectSameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity);
    // Doubling the components makes the squared length 4, so the true inverse is the conjugate
    // divided by 4.
    const Quaternion doubled{2.0f * q.x, 2.0f * q.y, 2.0f * q.z, 2.0f * q.w};
    ExpectSameRotation(doubled * Quaternion::Inverse(doubled), Quaternion::Identity);
    // A zero quaternion cannot be inverted or normalised by division; both operations fall back to
    // the identity.
    EXPECT_TRUE(Quaternion::Inverse({0.0f, 0.0f, 0.0f, 0.0f}).ExactlyEquals(Quaternion::Identity));
    EXPECT_TRUE(
        (Quaternion{0.0f, 0.0f, 0.0f, 0.0f}.Normalized().ExactlyEquals(Quaternion::Identity)));
}

// Rotating by the product must equal rotating by b and then by a. Rotation about two different
// axes does not commute, so a swapped order would show. The last two checks fix the sign of
// positive angles.
TEST(Quaternion, ProductComposesRotationsRightToLeft) {
    const Quaternion a = Quaternion::Euler(10.0f, 80.0f, -30.0f);
    const Quaternion b = Quaternion::AngleAxis(45.0f, {1.0f, 1.0f, 0.0f});
    const Vector3 v{1.0f, -2.0f, 0.5f};
    ExpectNear((a * b) * v, a * (b * v));
    EXPECT_FLOAT_EQ(((a * b) * v).Magnitude(), v.Magnitude());
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Up) * Vector3::Forward, Vector3::Right);
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Right) * Vector3::Up, Vector3::Forward);
}

}  // namespace
}  // namespace blush
