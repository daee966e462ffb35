/*
 * Implements 2D float vector arithmetic, along with lengths, angles, interpolation and projection,
 * almost all of it inline from plain component math. Length-based methods build on SqrMagnitude,
 * and the angle methods on Cross and Dot. The free operators are declared after the struct, so
 * members that use them are defined below those operators. Equality with == is approximate, and
 * ExactlyEquals is the strict form. Converting to Vector3 needs Vector3.h, which holds the body of
 * that conversion.
 */
#pragma once

#include <stdexcept>

#include "engine/math/Mathf.h"

namespace blush {

// A declaration is enough to name the conversion's return type; its body needs the complete type.
struct Vector3;

// A 2D vector or point: x right, y up.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Only declared here because Vector2 is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Vector2 Zero;
    static const Vector2 One;
    static const Vector2 Up;
    static const Vector2 Down;
    static const Vector2 Left;
    static const Vector2 Right;

    // Throws std::out_of_range unless index is 0 or 1.
    constexpr float& operator[](int index) {
        // In a constant expression, reaching the throw makes a bad index a compile error.
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Vector2 index must be 0 or 1");
        }
    }
    constexpr float operator[](int index) const {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Vector2 index must be 0 or 1");
        }
    }

    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    // Enough for comparing lengths without a square root. The squares overflow to infinity once a
    // component passes about 1.8e19, and very small components underflow to 0.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Unit vector in the same direction; Zero when the magnitude is below 1e-5.
    Vector2 Normalized() const;
    // A vector too short to normalize becomes Zero, so the result is not always of unit length.
    void Normalize() { *this = Normalized(); }

    // Approximate: true when the squared distance is below 1e-10.
    constexpr bool operator==(const Vector2& other) const;
    // Follows float comparison: 0 equals -0, and a NaN component makes the result false.
    constexpr bool ExactlyEquals(const Vector2& other) const {
        return x == other.x && y == other.y;
    }

    // Adds z = 0.
    explicit constexpr operator Vector3() const;

    constexpr Vector2& operator+=(const Vector2& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    constexpr Vector2& operator*=(float factor) {
        x *= factor;
        y *= factor;
        return *this;
    }
    // The divisor is passed by value, so v /= v.x divides both components by the old x. A zero
    // divisor is not caught and gives infinities or NaN.
    constexpr Vector2& operator/=(float divisor) {
        x /= divisor;
        y /= divisor;
        return *this;
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    // z of the 3D cross product: positive when b is counter-clockwise from a.
    static constexpr float Cross(const Vector2& a, const Vector2& b) {
        return a.x * b.y - a.y * b.x;
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // The difference is spelled out because the free operator- is declared only after the struct
    // and can't be found here.
    static float Distance(const Vector2& a, const Vector2& b) {
        return Vector2{a.x - b.x, a.y - b.y}.Magnitude();
    }
    // t is clamped to [0, 1].
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A t outside [0, 1] extrapolates: from (0, 0) to (2, 4), t = 1.5 gives (3, 6). At t = 1 the
    // result can differ from b by rounding when the components differ greatly in size.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Moves current towards target by at most maxDistanceDelta, never past it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target,
                               float maxDistanceDelta);
    // Same direction, magnitude at most maxLength.
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    // Unsigned angle in degrees, in [0, 180]; 0 when either vector is zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle in degrees in [-180, 180], positive when to is counter-clockwise from from.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // The component of vector along onNormal; Zero when onNormal is zero.
    static constexpr Vector2 Project(const Vector2& vector, const Vector2& onNormal);
    // Mirrors inDirection about the line whose normal is inNormal (a unit vector).
    static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    // The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& vector) { return {-vector.y, vector.x}; }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(const Vector2& v, float factor) {
    return {v.x * factor, v.y * factor};
}
constexpr Vector2 operator*(float factor, const Vector2& v) {
    return v * factor;
}
constexpr Vector2 operator/(const Vector2& v, float divisor) {
    return {v.x / divisor, v.y / divisor};
}

// Being inline, these can sit in a header included by many sources, and being constexpr, they can
// be returned from constexpr functions such as Project.
inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::One{1.0f, 1.0f};
inline constexpr Vector2 Vector2::Up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::Down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::Left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::Right{1.0f, 0.0f};

// Not transitive: (0, 0) equals (0.000008, 0), which equals (0.000016, 0), but the first and last
// differ. A vector with an infinite or NaN component doesn't even equal itself, since the
// difference is NaN.
constexpr bool Vector2::operator==(const Vector2& other) const {
    return (*this - other).SqrMagnitude() < 1e-10f;
}

inline Vector2 Vector2::Normalized() const {
    const float magnitude = Magnitude();
    // (3, 4) has magnitude 5 and gives (0.6, 0.8). A NaN magnitude fails the comparison and so
    // also gives Zero.
    return magnitude >= 1e-5f ? *this / magnitude : Zero;
}

inline Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                                    float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float distance = toTarget.Magnitude();
    // Returning target itself makes repeated steps land on it exactly, and the zero-distance test
    // keeps the division below from being 0 / 0.
    if (distance == 0.0f || (maxDistanceDelta >= 0.0f && distance <= maxDistanceDelta)) {
        return target;
    }
    // From (0, 0) to (3, 4) with a delta of 2, the factor is 2 / 5 and the result (1.2, 1.6). A
    // negative delta moves away from target.
    return current + toTarget * (maxDistanceDelta / distance);
}

inline Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
    const float sqrMagnitude = vector.SqrMagnitude();
    // Comparing squares leaves the square root to vectors that need shortening, and a zero vector
    // returns here before the division. With maxLength 5, (6, 8) has 100 > 25 and is scaled by 5 /
    // 10 to (3, 4).
    if (sqrMagnitude <= maxLength * maxLength) {
        return vector;
    }
    return vector * (maxLength / Mathf::Sqrt(sqrMagnitude));
}

inline float Vector2::Angle(const Vector2& from, const Vector2& to) {
    return Mathf::Abs(SignedAngle(from, to));
}

inline float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f) {
        return 0.0f;
    }
    // Cross and Dot both carry the product of the two lengths, which cancels in atan2, so the
    // inputs need not be unit vectors. From Up to Right, Cross is -1 and Dot is 0, giving -90.
    return Mathf::Atan2(Cross(from, to), Dot(from, to)) * Mathf::kRad2Deg;
}

constexpr Vector2 Vector2::Project(const Vector2& vector, const Vector2& onNormal) {
    const float sqrMagnitude = onNormal.SqrMagnitude();
    // Covers squares that underflow as well as an exact zero, so the division never sees a zero or
    // subnormal divisor.
    if (sqrMagnitude < FLT_MIN) {
        return Zero;
    }
    // Dividing by the squared length lets onNormal have other lengths than 1: projecting (3, 4) on
    // (2, 0) gives 6 / 4 = 1.5 and so (3, 0).
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

constexpr Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // With direction (1, -1) and normal (0, 1), the dot is -1 and the result (1, 1). Negating the
    // normal changes nothing, but a non-unit one changes the length of the result.
    return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
}

}  // namespace blush
