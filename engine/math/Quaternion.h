#pragma once

#include "engine/math/Vector3.h"

namespace blush {

// A rotation as a unit quaternion (x, y, z imaginary, w real). A default Quaternion is the
// identity. Angles are degrees; a positive angle about an axis turns clockwise when looking
// along the axis (left-handed frame), so AngleAxis(90, Up) turns Forward onto Right.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static const Quaternion Identity;

    // Rotation about z by zDegrees, then about x by xDegrees, then about y by yDegrees
    // (q = qy * qx * qz).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) {
        return Euler(degrees.x, degrees.y, degrees.z);
    }
    // The Euler angles (degrees, each in [0, 360)) that Euler turns back into this rotation. At
    // x = +-90 only the difference of y and z is defined: z is reported as 0.
    Vector3 EulerAngles() const;

    // Rotation by degrees about axis (need not be unit length); Identity when axis is zero.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Angle in degrees in [0, 360] and unit axis; the axis is Right when the angle is 0.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // Rotation that turns Forward onto forward and Up as close to up as possible. Identity when
    // forward is zero; when forward is parallel to up the result still faces forward, its up
    // chosen by FromToRotation(Forward, forward).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up);
    // Smallest rotation that turns the direction from onto the direction to; Identity when
    // either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Rotation that turns Right, Up and Forward onto the given axes, which must be orthonormal
    // and left-handed (right x up = forward).
    static Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward);

    // The opposite rotation: the conjugate over the squared norm; Identity for a zero quaternion.
    static Quaternion Inverse(const Quaternion& rotation);
    // Unit quaternion; Identity when the norm is below 1e-6.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees, in [0, 180], of the rotation that turns a into b.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Spherical interpolation along the shorter arc; t outside [0, 1] extrapolates.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegrees, never past to; a negative maxDegrees turns
    // away from to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    // Approximate, on rotations: true when |Dot| > 1 - 1e-6, so q and -q are equal.
    bool operator==(const Quaternion& other) const;
    constexpr bool ExactlyEquals(const Quaternion& other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

// Composition: (a * b) * v == a * (b * v), that is b is applied first.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates point by rotation (a unit quaternion).
constexpr Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
    const Vector3 axis{rotation.x, rotation.y, rotation.z};
    const Vector3 twice = 2.0f * Vector3::Cross(axis, point);
    return point + rotation.w * twice + Vector3::Cross(axis, twice);
}

}  // namespace blush
