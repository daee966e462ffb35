#pragma once

#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace blush {

struct Vector4;

// A 3D vector or point in the left-handed world frame: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vector3 Zero;
    static const Vector3 One;
    static const Vector3 Up;
    static const Vector3 Down;
    static const Vector3 Left;
    static const Vector3 Right;
    static const Vector3 Forward;
    static const Vector3 Back;

    // Throws std::out_of_range unless index is 0, 1 or 2.
    constexpr float& operator[](int index) {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            default:
                throw std::out_of_range("Vector3 index must be 0, 1 or 2");
        }
    }
    constexpr float operator[](int index) const {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            default:
                throw std::out_of_range("Vector3 index must be 0, 1 or 2");
        }
    }

    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; Zero when the magnitude is below 1e-5.
    Vector3 Normalized() const;
    void Normalize() { *this = Normalized(); }

    // Approximate: true when the squared distance is below 1e-10.
    constexpr bool operator==(const Vector3& other) const;
    constexpr bool ExactlyEquals(const Vector3& other) const {
        return x == other.x && y == other.y && z == other.z;
    }

    // Drops z.
    explicit constexpr operator Vector2() const { return {x, y}; }
    // Adds w = 0.
    explicit constexpr operator Vector4() const;

    constexpr Vector3& operator+=(const Vector3& other) {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& other) {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }
    constexpr Vector3& operator*=(float factor) {
        x *= factor;
        y *= factor;
        z *= factor;
        return *this;
    }
    constexpr Vector3& operator/=(float divisor) {
        x /= divisor;
        y /= divisor;
        z /= divisor;
        return *this;
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Cross(Right, Up) = Forward in the left-handed frame.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude();
    }
    // t is clamped to [0, 1].
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Moves current towards target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                               float maxDistanceDelta);
    // Same direction, magnitude at most maxLength.
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
    // Unsigned angle in degrees, in [0, 180]; 0 when either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees in [-180, 180], positive when turning from onto to is a positive rotation
    // about axis (clockwise when looking along axis, as Quaternion::AngleAxis turns).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // The component of vector along onNormal; Zero when onNormal is zero.
    static constexpr Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    // vector minus its component along planeNormal.
    static constexpr Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    // Mirrors inDirection about the plane whose normal is inNormal (a unit vector).
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(const Vector3& v, float factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}
constexpr Vector3 operator*(float factor, const Vector3& v) {
    return v * factor;
}
constexpr Vector3 operator/(const Vector3& v, float divisor) {
    return {v.x / divisor, v.y / divisor, v.z / divisor};
}

inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::Back{0.0f, 0.0f, -1.0f};

constexpr Vector2::operator Vector3() const {
    return {x, y, 0.0f};
}

constexpr bool Vector3::operator==(const Vector3& other) const {
    return (*this - other).SqrMagnitude() < 1e-10f;
}

inline Vector3 Vector3::Normalized() const {
    const float magnitude = Magnitude();
    return magnitude >= 1e-5f ? *this / magnitude : Zero;
}

inline Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                                    float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float distance = toTarget.Magnitude();
    if (distance == 0.0f || (maxDistanceDelta >= 0.0f && distance <= maxDistanceDelta)) {
        return target;
    }
    return current + toTarget * (maxDistanceDelta / distance);
}

inline Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    const float sqrMagnitude = vector.SqrMagnitude();
    if (sqrMagnitude <= maxLength * maxLength) {
        return vector;
    }
    return vector * (maxLength / Mathf::Sqrt(sqrMagnitude));
}

inline float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f) {
        return 0.0f;
    }
    // atan2 keeps its precision near 0 and 180 degrees, where acos of the dot loses it.
    return Mathf::Atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::kRad2Deg;
}

inline float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

constexpr Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrMagnitude = onNormal.SqrMagnitude();
    if (sqrMagnitude < FLT_MIN) {
        return Zero;
    }
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

constexpr Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    return vector - Project(vector, planeNormal);
}

constexpr Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
}

}  // namespace blush
