/*
 * Implements four-component float vector arithmetic in which w is treated like the other
 * components, including in lengths, dot products and equality. The free operators follow the
 * struct, and the members that use them are defined after those. Normalized, MoveTowards and
 * Project each handle a zero or tiny length before dividing. This header also supplies the body of
 * the Vector3 to Vector4 conversion, so code using that conversion must include it.
 */
#pragma once

#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace blush {

// A 4D vector: homogeneous points (w = 1) and directions (w = 0), or four packed values.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // Declared const here and defined constexpr below, once the type is complete.
    static const Vector4 Zero;
    static const Vector4 One;

    // Throws std::out_of_range unless index is 0 to 3.
    constexpr float& operator[](int index) {
        // Indices follow declaration order, x to w. The switch avoids treating the separate
        // members as an array.
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Vector4 index must be 0 to 3");
        }
    }
    // The const form returns a copy, so a component can't be changed through it.
    constexpr float operator[](int index) const {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Vector4 index must be 0 to 3");
        }
    }

    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    // Includes w, so a homogeneous point (3, 4, 0, 1) gives 26, not 25. Convert to Vector3 first
    // when the spatial length is wanted.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit vector in the same direction; Zero when the magnitude is below 1e-5.
    Vector4 Normalized() const;
    // Scales w together with the rest, so a point normalized this way no longer has w = 1 unless
    // x, y and z are zero.
    void Normalize() { *this = Normalized(); }

    // Approximate: true when the squared distance is below 1e-10.
    constexpr bool operator==(const Vector4& other) const;
    // Has no tolerance, unlike operator==, but still takes 0 and -0 as equal and is false for NaN.
    constexpr bool ExactlyEquals(const Vector4& other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }

    // Drops w.
    explicit constexpr operator Vector3() const { return {x, y, z}; }

    constexpr Vector4& operator+=(const Vector4& other) {
        x += other.x;
        y += other.y;
        z += other.z;
        w += other.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& other) {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        w -= other.w;
        return *this;
    }
    constexpr Vector4& operator*=(float factor) {
        x *= factor;
        y *= factor;
        z *= factor;
        w *= factor;
        return *this;
    }
    // A zero divisor is passed through to float division, giving infinities or NaN. Dividing by
    // the vector's own w works, as in v /= v.w, because divisor is a copy taken before the first
    // assignment.
    constexpr Vector4& operator/=(float divisor) {
        x /= divisor;
        y /= divisor;
        z /= divisor;
        w /= divisor;
        return *this;
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Works per component, so the result can mix the two inputs: (1, 5, 0, 0) and (2, 3, 0, 0)
    // give (1, 3, 0, 0).
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                Mathf::Max(a.w, b.w)};
    }
    // The w difference counts too: a point and a direction with equal x, y and z are 1 apart.
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}.Magnitude();
    }
    // t is clamped to [0, 1].
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Blends w as well: halfway between a point (w = 1) and a direction (w = 0), w is 0.5. Values
    // of t outside [0, 1] extrapolate.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    // Moves current towards target by at most maxDistanceDelta, never past it.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target,
                               float maxDistanceDelta);
    // The component of vector along onNormal; Zero when onNormal is zero.
    static constexpr Vector4 Project(const Vector4& vector, const Vector4& onNormal);
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
// Flips w too, so negating a point with w = 1 leaves w = -1.
constexpr Vector4 operator-(const Vector4& v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(const Vector4& v, float factor) {
    return {v.x * factor, v.y * factor, v.z * factor, v.w * factor};
}
// Forwards to the other order so that both give the same result.
constexpr Vector4 operator*(float factor, const Vector4& v) {
    return v * factor;
}
constexpr Vector4 operator/(const Vector4& v, float divisor) {
    return {v.x / divisor, v.y / divisor, v.z / divisor, v.w / divisor};
}

// Defined before the functions below that return Zero, among them the constexpr Project. One has w
// = 1 as well, so its magnitude is 2.
inline constexpr Vector4 Vector4::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::One{1.0f, 1.0f, 1.0f, 1.0f};

// Defined here because Vector3.h only forward-declares Vector4. The result is a direction; for a
// point, the caller must set w to 1 afterwards.
constexpr Vector3::operator Vector4() const {
    return {x, y, z, 0.0f};
}

// Compares the combined difference of the four components, so several small ones add up: a gap of
// 0.000006 in each gives 4 * 3.6e-11 = 1.44e-10, which is not equal, though a single such gap
// would be.
constexpr bool Vector4::operator==(const Vector4& other) const {
    return (*this - other).SqrMagnitude() < 1e-10f;
}

inline Vector4 Vector4::Normalized() const {
    const float magnitude = Magnitude();
    // (1, 1, 1, 1) has magnitude 2 and gives 0.5 in each component. The threshold also keeps a
    // zero vector from being divided by 0.
    return magnitude >= 1e-5f ? *this / magnitude : Zero;
}

inline Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target,
                                    float maxDistanceDelta) {
    const Vector4 toTarget = target - current;
    const float distance = toTarget.Magnitude();
    // Within reach, target is returned as it is, without rounding error from the scaling below.
    // Coinciding vectors stop here too, before a division by zero distance.
    if (distance == 0.0f || (maxDistanceDelta >= 0.0f && distance <= maxDistanceDelta)) {
        return target;
    }
    // From Zero to (2, 2, 2, 2) the distance is 4, so a delta of 1 scales the difference by 0.25
    // and gives 0.5 in each component. A negative delta steps away from target.
    return current + toTarget * (maxDistanceDelta / distance);
}

constexpr Vector4 Vector4::Project(const Vector4& vector, const Vector4& onNormal) {
    const float sqrMagnitude = onNormal.SqrMagnitude();
    // FLT_MIN is the smallest normal float; below it the quotient would lose precision or divide
    // by zero.
    if (sqrMagnitude < FLT_MIN) {
        return Zero;
    }
    // onNormal need not be a unit vector: for (2, 4, 0, 2) on (1, 0, 0, 1), the dot is 4 and the
    // squared length 2, so the result is (2, 0, 0, 2).
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

}  // namespace blush
