/*
 * Builds matrices from positions, rotations, scales and projection settings, then checks them by
 * what they do to points or by multiplying them back to a known result. Vectors are columns, so a
 * product applies its right operand first, and TRS scales, then rotates, then translates. One
 * table of transforms feeds the inverse, point and decomposition tests, so a row added there is
 * exercised by all three. Degenerate input is expected to yield the zero matrix rather than an
 * exception or infinities.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/math/TextForm.h"

namespace blush {
namespace {

void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual.Get(row, column), expected.Get(row, column), tolerance)
                << "row " << row << " column " << column;
        }
    }
}

// The distance must be strictly below the tolerance, which also makes a NaN component fail, since
// comparisons with NaN are false.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance) << actual << " vs " << expected;
}

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows add difficulty step by step: identity, rotation with translation, uneven scale, a 90
// degree pitch with a tiny scale, and two mirrored transforms with one negative scale axis. A row
// with a zero scale would have no inverse and does not belong here.
const TrsCase kTrsCases[] = {
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{1.0f, -2.0f, 3.0f}, {10.0f, 20.0f, 30.0f}, {1.0f, 1.0f, 1.0f}},
    {{-5.0f, 0.5f, 100.0f}, {-80.0f, 170.0f, 45.0f}, {2.0f, 0.5f, 3.0f}},
    {{0.0f, 10.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, {0.01f, 0.01f, 0.01f}},
    {{3.0f, 3.0f, 3.0f}, {0.0f, 45.0f, 0.0f}, {-1.0f, 2.0f, 1.0f}},
    {{3.0f, 3.0f, 3.0f}, {20.0f, -45.0f, 5.0f}, {1.0f, -2.0f, 4.0f}},
};

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::Message() << c.position << c.euler << c.scale);
        const Matrix4x4 trs = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        ExpectNear(trs * trs.Inverse(), Matrix4x4::Identity, 1e-4f);
        ExpectNear(trs.Inverse() * trs, Matrix4x4::Identity, 1e-4f);
        // Rotation and translation leave the determinant alone, so it equals the product of the
        // scales. The last row gives 1 * -2 * 4 = -8, negative because the transform mirrors.
        EXPECT_NEAR(trs.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    }
}

// A perspective matrix does not end in the row 0, 0, 0, 1, so an inverse that assumes a plain
// transform would fail here. The round trip also relies on MultiplyPoint dividing by w both ways.
TEST(Matrix4x4, InverseOfAProjectionUndoesIt) {
    const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 100.0f);
    ExpectNear(projection * projection.Inverse(), Matrix4x4::Identity, 1e-4f);
    const Vector3 point{1.0f, -2.0f, 7.0f};
    ExpectNear(projection.Inverse().MultiplyPoint(projection.MultiplyPoint(point)), point, 1e-3f);
}

// Singularity shows in different ways: a zero axis, two equal rows without any zero row, and a
// scale of 1e-20 whose cube, 1e-60, underflows to 0 in float. Callers can recognise failure by
// comparing the result with Zero.
TEST(Matrix4x4, InverseOfSingularMatrixIsZero) {
    Matrix4x4 repeatedRow = Matrix4x4::Identity;
    repeatedRow.SetRow(2, repeatedRow.GetRow(1));
    const Matrix4x4 singular[] = {
        Matrix4x4::Zero,
        Matrix4x4::Scale({1.0f, 0.0f, 1.0f}),
        repeatedRow,
        Matrix4x4::Scale({1e-20f, 1e-20f, 1e-20f}),
        // Determinant 1e-39: not zero, but its reciprocal overflows a float.
        Matrix4x4::Scale({1e-13f, 1e-13f, 1e-13f}),
    };
    for (const Matrix4x4& matrix : singular) {
        EXPECT_EQ(matrix.Inverse(), Matrix4x4::Zero);
    }
}

TEST(Matrix4x4, MultiplyPointMatchesTransformingAPoint) {
    const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, {-4.0f, 0.5f, -0.25f}};
    for (const TrsCase& c : kTrsCases) {
        const Quaternion rotation = Quaternion::Euler(c.euler);
        const Matrix4x4 trs = Matrix4x4::TRS(c.position, rotation, c.scale);
        for (const Vector3& point : points) {
            SCOPED_TRACE(testing::Message() << c.position << c.euler << c.scale << " on " << point);
            // The expected point is built without any matrix: scale first, then rotate, then
            // translate.
            const Vector3 expected = c.position + rotation * Vector3::Scale(c.scale, point);
            ExpectNear(trs.MultiplyPoint3x4(point), expected);
            ExpectNear(trs.MultiplyPoint(point), expected);
            // With w = 1 the translation column takes effect, so the plain product must agree with
            // the point methods.
            ExpectNear(static_cast<Vector3>(trs * Vector4{point.x, point.y, point.z, 1.0f}),
                       expected);
            // Directions take scale and rotation but no translation, hence no position in the
            // expected value.
            ExpectNear(trs.MultiplyVector(point), rotation * Vector3::Scale(c.scale, point));
        }
    }
}

// Turning first takes Forward to (1, 0, 0), and moving then gives (11, 0, 0). Moving first gives
// (10, 0, 1), which the turn carries to (1, 0, -10).
TEST(Matrix4x4, ProductAppliesTheRightOperandFirst) {
    const Matrix4x4 move = Matrix4x4::Translate({10.0f, 0.0f, 0.0f});
    const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::AngleAxis(90.0f, Vector3::Up));
    const Vector3 point = Vector3::Forward;
    ExpectNear((move * turn).MultiplyPoint(point), {11.0f, 0.0f, 0.0f});
    ExpectNear((turn * move).MultiplyPoint(point), {1.0f, 0.0f, -10.0f});
    ExpectNear(Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, Quaternion::Euler(0.0f, 30.0f, 0.0f),
                              {2.0f, 2.0f, 2.0f}),
               Matrix4x4::Translate({1.0f, 2.0f, 3.0f}) *
                   Matrix4x4::Rotate(Quaternion::Euler(0.0f, 30.0f, 0.0f)) *
                   Matrix4x4::Scale({2.0f, 2.0f, 2.0f}),
               1e-6f);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToClipDepthEnds) {
    struct Case {
        float fov;
        float aspect;
        float zNear;
        float zFar;
    };
    const Case cases[] = {{60.0f, 1.0f, 0.3f, 1000.0f},
                          {90.0f, 16.0f / 9.0f, 1.0f, 10.0f},
                          {30.0f, 0.5f, 0.01f, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fov " << c.fov << " near " << c.zNear);
        const Matrix4x4 projection = Matrix4x4::Perspective(c.fov, c.aspect, c.zNear, c.zFar);
        // The camera looks along +z, and after the division by w the near plane lands on -1 and
        // the far plane on +1.
        EXPECT_NEAR(projection.MultiplyPoint({0.0f, 0.0f, c.zNear}).z, -1.0f, 1e-4f);
        EXPECT_NEAR(projection.MultiplyPoint({0.0f, 0.0f, c.zFar}).z, 1.0f, 1e-3f);
        const Vector4 clip = projection * Vector4{0.0f, 0.0f, c.zFar, 1.0f};
        // Clip w carries the depth of the point, which is what makes distant things shrink after
        // the division.
        EXPECT_FLOAT_EQ(clip.w, c.zFar);
        // The top and right edges of the frustum land on the clip edges.
        const float halfHeight = c.zNear * std::tan(c.fov * Mathf::kDeg2Rad / 2.0f);
        const Vector3 corner =
            projection.MultiplyPoint({halfHeight * c.aspect, halfHeight, c.zNear});
        EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
        EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
    }
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheClipCube) {
    const Matrix4x4 ortho = Matrix4x4::Ortho(-4.0f, 2.0f, -1.0f, 3.0f, 0.5f, 20.0f);
    ExpectNear(ortho.MultiplyPoint({-4.0f, -1.0f, 0.5f}), {-1.0f, -1.0f, -1.0f});
    ExpectNear(ortho.MultiplyPoint({2.0f, 3.0f, 20.0f}), {1.0f, 1.0f, 1.0f});
    // The centre of the box maps to the origin: (-4 + 2) / 2 = -1, (-1 + 3) / 2 = 1 and (0.5 + 20)
    // / 2 = 10.25.
    ExpectNear(ortho.MultiplyPoint({-1.0f, 1.0f, 10.25f}), {0.0f, 0.0f, 0.0f});
}

// Each entry breaks one requirement: a field of view strictly between 0 and 180, a non-zero
// aspect, a non-zero near distance, and distinct opposite planes.
TEST(Matrix4x4, DegenerateProjectionsAreZero) {
    const Matrix4x4 degenerate[] = {
        Matrix4x4::Perspective(0.0f, 1.0f, 0.1f, 10.0f),
        Matrix4x4::Perspective(180.0f, 1.0f, 0.1f, 10.0f),
        Matrix4x4::Perspective(60.0f, 0.0f, 0.1f, 10.0f),
        Matrix4x4::Perspective(60.0f, 1.0f, 0.0f, 10.0f),
        Matrix4x4::Perspective(60.0f, 1.0f, 5.0f, 5.0f),
        Matrix4x4::Ortho(1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f),
        Matrix4x4::Ortho(0.0f, 1.0f, 0.0f, 1.0f, 2.0f, 2.0f),
    };
    for (const Matrix4x4& matrix : degenerate) {
        EXPECT_EQ(matrix, Matrix4x4::Zero);
    }
}

TEST(Matrix4x4, LookAtIsCameraToWorld) {
    const Vector3 eye{1.0f, 5.0f, -3.0f};
    const Vector3 target{4.0f, 1.0f, -3.0f};
    const Matrix4x4 cameraToWorld = Matrix4x4::LookAt(eye, target);
    ExpectNear(cameraToWorld.GetPosition(), eye);
    // The target lies (3, -4, 0) from the eye, a distance of 5, so in camera space it sits 5 units
    // straight ahead.
    ExpectNear(cameraToWorld.MultiplyPoint({0.0f, 0.0f, 5.0f}), target);
    ExpectNear(cameraToWorld.Inverse().MultiplyPoint(target), {0.0f, 0.0f, 5.0f});
    // Up stays in the plane of the view direction and world up, on the upper side.
    const Vector3 up = cameraToWorld.MultiplyVector(Vector3::Up);
    EXPECT_NEAR(up.z, 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    // With eye and target equal there is no view direction, and Forward must come through
    // unturned.
    ExpectNear(Matrix4x4::LookAt(eye, eye).MultiplyVector(Vector3::Forward), Vector3::Forward);
}

TEST(Matrix4x4, DecomposesTrsBackIntoItsParts) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::Message() << c.position << c.euler << c.scale);
        const Quaternion rotation = Quaternion::Euler(c.euler);
        const Matrix4x4 trs = Matrix4x4::TRS(c.position, rotation, c.scale);
        ExpectNear(trs.GetPosition(), c.position);
        const Vector3 scale = trs.GetLossyScale();
        const Vector3 magnitudes{std::fabs(c.scale.x), std::fabs(c.scale.y), std::fabs(c.scale.z)};
        // A mirrored matrix does not reveal which axis was negative, so the sign is reported on x
        // while y and z come back positive. A scale of (1, -2, 4) therefore reads as (-1, 2, 4).
        ExpectNear({std::fabs(scale.x), scale.y, scale.z}, magnitudes);
        // Even when scale and rotation differ from the originals, together they must rebuild the
        // same matrix.
        ExpectNear(Matrix4x4::TRS(trs.GetPosition(), trs.GetRotation(), scale), trs, 1e-4f);
        // Moving a negative sign from y to x changes the rotation too, so the original rotation is
        // compared only when no axis is mirrored.
        if (c.scale.x > 0.0f && c.scale.y > 0.0f && c.scale.z > 0.0f) {
            EXPECT_LT(Quaternion::Angle(trs.GetRotation(), rotation), 0.01f);
        }
    }
}

TEST(Matrix4x4, AccessIsRowColumnAndBoundsChecked) {
    Matrix4x4 matrix = Matrix4x4::Translate({7.0f, 8.0f, 9.0f});
    EXPECT_EQ(matrix.Get(0, 3), 7.0f);
    // Storage is column first: Get(row, column) reads m[column][row]. Code that touches m directly
    // has to swap the indices.
    EXPECT_EQ(matrix.m[3][0], 7.0f);
    EXPECT_EQ(matrix.Transpose().Get(3, 0), 7.0f);
    EXPECT_TRUE(matrix.GetColumn(3).ExactlyEquals({7.0f, 8.0f, 9.0f, 1.0f}));
    EXPECT_TRUE(matrix.GetRow(1).ExactlyEquals({0.0f, 1.0f, 0.0f, 8.0f}));
    matrix.Set(2, 1, 5.0f);
    EXPECT_EQ(matrix.m[1][2], 5.0f);
    // The cast discards the return value on purpose, since only the exception matters.
    EXPECT_THROW(static_cast<void>(matrix.Get(4, 0)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(matrix.Get(0, -1)), std::out_of_range);
    EXPECT_THROW(matrix.Set(-1, 0, 1.0f), std::out_of_range);
    EXPECT_THROW(static_cast<void>(matrix.GetColumn(4)), std::out_of_range);
}

}  // namespace
}  // namespace blush
