#include "engine/math/Quaternion.h"

namespace blush {

namespace {

// Below this cosine of the x angle, EulerAngles treats the rotation as gimbal locked: about the
// square root of the float error of the matrix entries, which balances the two error sources.
constexpr float kGimbalCosine = 5e-4f;
// Above this cosine between two rotations, slerp falls back to normalised lerp.
constexpr float kSlerpLinearCosine = 0.9995f;

Quaternion Combine(const Quaternion& a, float weightA, const Quaternion& b, float weightB) {
    return {a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB,
            a.z * weightA + b.z * weightB, a.w * weightA + b.w * weightB};
}

Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

Quaternion Conjugate(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, q.w};
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float halfX = xDegrees * Mathf::kDeg2Rad * 0.5f;
    const float halfY = yDegrees * Mathf::kDeg2Rad * 0.5f;
    const float halfZ = zDegrees * Mathf::kDeg2Rad * 0.5f;
    const Quaternion aboutX{Mathf::Sin(halfX), 0.0f, 0.0f, Mathf::Cos(halfX)};
    const Quaternion aboutY{0.0f, Mathf::Sin(halfY), 0.0f, Mathf::Cos(halfY)};
    const Quaternion aboutZ{0.0f, 0.0f, Mathf::Sin(halfZ), Mathf::Cos(halfZ)};
    return aboutY * aboutX * aboutZ;
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalized();
    // Entries (row, column) of R = Ry * Rx * Rz; with angles a (x), b (y), c (z):
    // r12 = -sin a, r10 = cos a sin c, r11 = cos a cos c, r02 = sin b cos a, r22 = cos b cos a.
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r01 = 2.0f * (q.x * q.y - q.w * q.z);
    const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);

    const float sinX = Mathf::Clamp(-r12, -1.0f, 1.0f);
    const float cosX = Mathf::Sqrt(r10 * r10 + r11 * r11);
    const float angleX = Mathf::Atan2(sinX, cosX);
    float angleY = 0.0f;
    float angleZ = 0.0f;
    if (cosX > kGimbalCosine) {
        angleY = Mathf::Atan2(r02, r22);
        angleZ = Mathf::Atan2(r10, r11);
    } else {
        // Only y - z (x = 90) or y + z (x = -90) is defined; the first row holds its cosine and
        // sine, and z is taken as 0.
        angleY = sinX > 0.0f ? Mathf::Atan2(r01, r00) : Mathf::Atan2(-r01, r00);
    }
    return {Mathf::Repeat(angleX * Mathf::kRad2Deg, 360.0f),
            Mathf::Repeat(angleY * Mathf::kRad2Deg, 360.0f),
            Mathf::Repeat(angleZ * Mathf::kRad2Deg, 360.0f)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = axis.Normalized();
    if (unit.ExactlyEquals(Vector3::Zero)) {
        return Identity;
    }
    const float half = degrees * Mathf::kDeg2Rad * 0.5f;
    const float sine = Mathf::Sin(half);
    return {unit.x * sine, unit.y * sine, unit.z * sine, Mathf::Cos(half)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = Normalized();
    const float sine = Mathf::Sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    degrees = 2.0f * Mathf::Atan2(sine, q.w) * Mathf::kRad2Deg;
    axis = sine > 1e-7f ? Vector3{q.x / sine, q.y / sine, q.z / sine} : Vector3::Right;
}

Quaternion Quaternion::FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
    // Rotation matrix with columns right, up, forward: m[row][column].
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Divides by the largest of the four candidate terms to stay well conditioned.
    if (trace > 0.0f) {
        const float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 unitForward = forward.Normalized();
    if (unitForward.ExactlyEquals(Vector3::Zero)) {
        return Identity;
    }
    const Vector3 right = Vector3::Cross(up, unitForward);
    const float rightSqr = right.SqrMagnitude();
    // Parallel within about 1e-5 radians (or up is zero): up gives no usable roll.
    if (!(rightSqr > 1e-10f * up.SqrMagnitude())) {
        return FromToRotation(Vector3::Forward, unitForward);
    }
    const Vector3 unitRight = right / Mathf::Sqrt(rightSqr);
    return FromAxes(unitRight, Vector3::Cross(unitForward, unitRight), unitForward);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.ExactlyEquals(Vector3::Zero) || b.ExactlyEquals(Vector3::Zero)) {
        return Identity;
    }
    const float cosine = Vector3::Dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::Right, a);
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::Up, a);
        }
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // (a x b, 1 + a.b) is the rotation by twice the wanted half angle, up to its norm.
    const Vector3 axis = Vector3::Cross(a, b);
    return Quaternion{axis.x, axis.y, axis.z, 1.0f + cosine}.Normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
    const float sqrNorm = Dot(rotation, rotation);
    if (sqrNorm < FLT_MIN) {
        return Identity;
    }
    return {-rotation.x / sqrNorm, -rotation.y / sqrNorm, -rotation.z / sqrNorm,
            rotation.w / sqrNorm};
}

Quaternion Quaternion::Normalized() const {
    const float norm = Mathf::Sqrt(Dot(*this, *this));
    if (norm < 1e-6f) {
        return Identity;
    }
    return {x / norm, y / norm, z / norm, w / norm};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The rotation from a to b; atan2 keeps precision where acos of the dot would not.
    const Quaternion relative = Conjugate(a) * b;
    const float sine =
        Mathf::Sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
    return 2.0f * Mathf::Atan2(sine, Mathf::Abs(relative.w)) * Mathf::kRad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    Quaternion target = b;
    if (cosine < 0.0f) {
        cosine = -cosine;
        target = Negated(b);
    }
    if (cosine > kSlerpLinearCosine) {
        return Combine(a, 1.0f - t, target, t).Normalized();
    }
    const float theta = Mathf::Acos(Mathf::Min(cosine, 1.0f));
    const float sine = Mathf::Sin(theta);
    return Combine(a, Mathf::Sin((1.0f - t) * theta) / sine, target, Mathf::Sin(t * theta) / sine)
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const Quaternion target = Dot(a, b) < 0.0f ? Negated(b) : b;
    return Combine(a, 1.0f - t, target, t).Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

bool Quaternion::operator==(const Quaternion& other) const {
    return Mathf::Abs(Dot(*this, other)) > 1.0f - 1e-6f;
}

}  // namespace blush
