/*
 * Builds, applies and takes apart 4x4 transforms, writing m[column][row] directly; only the
 * accessors that take an index from the caller check it. The affine builders start from Identity
 * or from Rotate, so their bottom row stays 0 0 0 1, with translation in m[3][0] to m[3][2].
 * LookAt goes through TRS, which scales the columns of Rotate. Point transforms are layered:
 * MultiplyPoint adds the divide to MultiplyPoint3x4, which adds translation to MultiplyVector.
 * Inverse and Determinant both rest on Minors. GetRotation and GetLossyScale must agree on which
 * axis carries a mirror, or TRS could not rebuild the matrix.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace blush {

namespace {

// Callers run this before touching m, so a failed Set, SetRow or SetColumn leaves the matrix
// unchanged. The name goes into the message, as in "Matrix4x4 row must be 0 to 3".
void CheckIndex(int index, const char* name) {
    if (index < 0 || index > 3) {
        throw std::out_of_range(std::string("Matrix4x4 ") + name + " must be 0 to 3");
    }
}

// The 2x2 minors of the top two rows (top) and of the bottom two rows (bottom), from which the
// determinant and the adjugate follow by Laplace expansion.
struct Minors {
    // Both arrays list column pairs in the order 01, 02, 03, 12, 13, 23. The pair that complements
    // entry i is therefore entry 5 - i, which the determinant relies on.
    float top[6];
    float bottom[6];
    float determinant;

    explicit Minors(const Matrix4x4& matrix) {
        // Swaps the indices so that the formulas can be written in the usual row, column order.
        const auto a = [&matrix](int row, int column) { return matrix.m[column][row]; };
        top[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
        top[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
        top[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
        top[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
        top[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
        top[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
        bottom[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
        bottom[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
        bottom[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
        bottom[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
        bottom[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
        bottom[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
        // Each top minor meets the bottom minor of the other two columns, with signs + - + + - +.
        // For a diagonal of 2, 3, 4, 1 only top[0] = 6 and bottom[5] = 4 are non-zero, giving 24.
        determinant = top[0] * bottom[5] - top[1] * bottom[4] + top[2] * bottom[3] +
                      top[3] * bottom[2] - top[4] * bottom[1] + top[5] * bottom[0];
    }
};

}  // namespace

float Matrix4x4::Get(int row, int column) const {
    CheckIndex(row, "row");
    CheckIndex(column, "column");
    // The arguments come row first but storage is column first, so the order flips here.
    return m[column][row];
}

void Matrix4x4::Set(int row, int column, float value) {
    CheckIndex(row, "row");
    CheckIndex(column, "column");
    m[column][row] = value;
}

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index, "column index");
    return {m[index][0], m[index][1], m[index][2], m[index][3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index, "row index");
    // A row is spread over the four column arrays, so the first index varies and the second stays
    // fixed.
    return {m[0][index], m[1][index], m[2][index], m[3][index]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    CheckIndex(index, "column index");
    m[index][0] = column.x;
    m[index][1] = column.y;
    m[index][2] = column.z;
    m[index][3] = column.w;
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    CheckIndex(index, "row index");
    m[0][index] = row.x;
    m[1][index] = row.y;
    m[2][index] = row.z;
    m[3][index] = row.w;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 result = Identity;
    result.m[3][0] = offset.x;
    result.m[3][1] = offset.y;
    result.m[3][2] = offset.z;
    return result;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    // The formulas below hold only for a unit quaternion. One with a norm near zero becomes
    // Identity here, and so does the matrix.
    const Quaternion q = rotation.Normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 result = Identity;
    // Each group of three is one column, the image of an axis. For 90 degrees about y, yy and wy
    // are 0.5, so column 0 becomes (0, 0, -1) and column 2 becomes (1, 0, 0): forward turns onto
    // right.
    result.m[0][0] = 1.0f - 2.0f * (yy + zz);
    result.m[0][1] = 2.0f * (xy + wz);
    result.m[0][2] = 2.0f * (xz - wy);
    result.m[1][0] = 2.0f * (xy - wz);
    result.m[1][1] = 1.0f - 2.0f * (xx + zz);
    result.m[1][2] = 2.0f * (yz + wx);
    result.m[2][0] = 2.0f * (xz + wy);
    result.m[2][1] = 2.0f * (yz - wx);
    result.m[2][2] = 1.0f - 2.0f * (xx + yy);
    return result;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& factors) {
    Matrix4x4 result = Identity;
    result.m[0][0] = factors.x;
    result.m[1][1] = factors.y;
    result.m[2][2] = factors.z;
    return result;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
    Matrix4x4 result = Rotate(rotation);
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // Scaling whole columns equals multiplying by Scale on the right, without a full
            // matrix product. Scaling rows instead would apply the factors after the rotation.
            result.m[column][row] *= factors[column];
        }
    }
    result.m[3][0] = position.x;
    result.m[3][1] = position.y;
    result.m[3][2] = position.z;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Written as negated comparisons so that a NaN field of view or zNear also ends in Zero.
    if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f) || aspect == 0.0f || !(zNear > 0.0f) ||
        zNear == zFar) {
        return Zero;
    }
    // The cotangent of half the angle: 90 degrees gives about 1, and a narrower view gives a
    // larger value, which magnifies.
    const float focal = 1.0f / std::tan(fovYDegrees * Mathf::kDeg2Rad * 0.5f);
    const float depth = zFar - zNear;
    // Starts from zero, not Identity, because m[3][3] must stay 0 for w to be the view depth
    // alone.
    Matrix4x4 result;
    result.m[0][0] = focal / aspect;
    result.m[1][1] = focal;
    // These two terms fix the depth range after the divide. With zNear 1 and zFar 3 they are 2 and
    // -3: depth 1 gives (2 - 3) / 1 = -1 and depth 3 gives (6 - 3) / 3 = 1.
    result.m[2][2] = (zFar + zNear) / depth;
    result.m[3][2] = -2.0f * zFar * zNear / depth;
    result.m[2][3] = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    // Only equal ends are rejected, as they would divide by zero. Reversed ends are accepted and
    // flip that axis.
    if (left == right || bottom == top || zNear == zFar) {
        return Zero;
    }
    Matrix4x4 result = Identity;
    result.m[0][0] = 2.0f / (right - left);
    result.m[1][1] = 2.0f / (top - bottom);
    result.m[2][2] = 2.0f / (zFar - zNear);
    // The offsets move the centre of the box to the origin. For left 0 and right 10 the scale is
    // 0.2 and the offset -1, so 0 maps to -1 and 10 to 1.
    result.m[3][0] = -(right + left) / (right - left);
    result.m[3][1] = -(top + bottom) / (top - bottom);
    result.m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return result;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // The direction needs no normalising, since LookRotation does that itself. The unit scale
    // keeps the upper 3x3 a pure rotation.
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    const Vector3 affine = MultiplyPoint3x4(point);
    // The bottom row gives w. For an affine matrix it is 1, so the result matches
    // MultiplyPoint3x4.
    const float w = m[0][3] * point.x + m[1][3] * point.y + m[2][3] * point.z + m[3][3];
    return w == 0.0f ? affine : affine / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    return MultiplyVector(point) + Vector3{m[3][0], m[3][1], m[3][2]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const {
    // The result is not normalised, so any scale in the matrix changes the vector's length.
    return {m[0][0] * vector.x + m[1][0] * vector.y + m[2][0] * vector.z,
            m[0][1] * vector.x + m[1][1] * vector.y + m[2][1] * vector.z,
            m[0][2] * vector.x + m[1][2] * vector.y + m[2][2] * vector.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    const Minors minors(*this);
    // Dividing before the test lets one check catch reciprocals that overflow. A uniform scale of
    // 1e-13 has a determinant near 1e-39, which is not 0 but has no finite reciprocal. A NaN
    // determinant also ends in Zero.
    const float scale = 1.0f / minors.determinant;
    if (minors.determinant == 0.0f || !std::isfinite(scale)) {
        return Zero;
    }
    const auto a = [this](int row, int column) { return m[column][row]; };
    // The first two columns of the adjugate use the bottom minors c, the last two the top minors
    // s.
    const float* s = minors.top;
    const float* c = minors.bottom;
    // The adjugate, indexed [row][column].
    const float adjugate[4][4] = {{a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3],
                                   -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3],
                                   a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3],
                                   -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]},
                                  {-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1],
                                   a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1],
                                   -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1],
                                   a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]},
                                  {a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0],
                                   -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0],
                                   a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0],
                                   -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]},
                                  {-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0],
                                   a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0],
                                   -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0],
                                   a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]}};
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The adjugate is already the transposed cofactor matrix. The index swap only converts
            // to column-major storage and must not be taken for another transpose.
            result.m[column][row] = adjugate[row][column] * scale;
        }
    }
    return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            result.m[column][row] = m[row][column];
        }
    }
    return result;
}

// A non-zero result does not guarantee that Inverse succeeds, because the reciprocal may still
// overflow.
float Matrix4x4::Determinant() const {
    return Minors(*this).determinant;
}

Vector3 Matrix4x4::GetPosition() const {
    return {m[3][0], m[3][1], m[3][2]};
}

Quaternion Matrix4x4::GetRotation() const {
    // LookRotation normalises forward and rebuilds right from up and forward, so scale drops out
    // and column 0 is never read. A mirror is therefore lost here and has to appear in
    // GetLossyScale. A zero forward column gives Identity.
    return Quaternion::LookRotation({m[2][0], m[2][1], m[2][2]}, {m[1][0], m[1][1], m[1][2]});
}

Vector3 Matrix4x4::GetLossyScale() const {
    const Vector3 right{m[0][0], m[0][1], m[0][2]};
    const Vector3 up{m[1][0], m[1][1], m[1][2]};
    const Vector3 forward{m[2][0], m[2][1], m[2][2]};
    // The triple product is the determinant of the upper 3x3. The sign always goes to x, whichever
    // axis was negative: a scale of (1, -1, 1) reads back as (-1, 1, 1), with GetRotation
    // returning a half turn about z.
    const float mirror = Vector3::Dot(Vector3::Cross(right, up), forward) < 0.0f ? -1.0f : 1.0f;
    return {mirror * right.Magnitude(), up.Magnitude(), forward.Magnitude()};
}

// Order matters: Translate by 1 times Scale by 2 takes x = 1 to 3, while the reverse order takes
// it to 4. The separate result lets a caller assign back to either operand.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[k][row] * b.m[column][k];
            }
            result.m[column][row] = sum;
        }
    }
    return result;
}

// Keeps w and does not divide, unlike MultiplyPoint. A vector with w = 0 ignores the translation
// column; one with w = 1 receives it in full.
Vector4 operator*(const Matrix4x4& matrix, const Vector4& vector) {
    Vector4 result;
    for (int row = 0; row < 4; ++row) {
        result[row] = matrix.m[0][row] * vector.x + matrix.m[1][row] * vector.y +
                      matrix.m[2][row] * vector.z + matrix.m[3][row] * vector.w;
    }
    return result;
}

}  // namespace blush
