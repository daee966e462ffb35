#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace blush {

// A 4x4 float matrix stored column-major: m[column][row]. Vectors are columns, multiplied on
// the right (M * v), so in A * B the transform B applies first. A default Matrix4x4 is all zero.
struct Matrix4x4 {
    float m[4][4] = {};

    static const Matrix4x4 Identity;
    static const Matrix4x4 Zero;

    // Throws std::out_of_range unless row and column are 0 to 3.
    float Get(int row, int column) const;
    // Throws std::out_of_range unless row and column are 0 to 3.
    void Set(int row, int column, float value);
    // Throws std::out_of_range unless index is 0 to 3.
    Vector4 GetColumn(int index) const;
    // Throws std::out_of_range unless index is 0 to 3.
    Vector4 GetRow(int index) const;
    // Throws std::out_of_range unless index is 0 to 3.
    void SetColumn(int index, const Vector4& column);
    // Throws std::out_of_range unless index is 0 to 3.
    void SetRow(int index, const Vector4& row);

    static Matrix4x4 Translate(const Vector3& offset);
    // The rotation matrix of rotation (normalised first).
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& factors);
    // Translate(position) * Rotate(rotation) * Scale(scale): scales, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    // Projection for a camera looking along +z of its own left-handed space (the space of
    // LookAt(...).Inverse()): view depth zNear maps to clip depth -1 and zFar to +1 after the
    // divide by w = view z; the field of view is vertical, in degrees. Zero unless
    // 0 < fovYDegrees < 180, aspect != 0, zNear > 0 and zNear != zFar.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // Orthographic projection of the box [left, right] x [bottom, top] x [zNear, zFar] of view
    // space onto clip space -1..1 on every axis (zNear at -1). Zero when an extent is empty.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // Camera-to-world (object-to-world) matrix of an object at eye facing target, its up as close
    // to up as possible; the view matrix is its Inverse(). Faces +z when eye == target.
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target,
                            const Vector3& up = Vector3::Up);

    // Transforms a point, including the projective divide by the resulting w (skipped when w is
    // 0).
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Transforms a point by the top three rows only (affine matrices): faster, no divide.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Transforms a direction: the upper 3x3 only, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    // The general inverse; Zero when the matrix is singular (determinant 0 or too small to
    // invert in float).
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;

    // Translation part: the last column.
    Vector3 GetPosition() const;
    // Rotation of a TRS matrix without shear, read from its forward and up columns.
    Quaternion GetRotation() const;
    // Lengths of the first three columns; x is negative when the matrix mirrors (negative
    // determinant), so TRS(GetPosition(), GetRotation(), GetLossyScale()) rebuilds the matrix.
    Vector3 GetLossyScale() const;

    // Exact comparison of all entries.
    bool operator==(const Matrix4x4& other) const = default;
};

inline constexpr Matrix4x4 Matrix4x4::Identity{{{1.0f, 0.0f, 0.0f, 0.0f},
                                                {0.0f, 1.0f, 0.0f, 0.0f},
                                                {0.0f, 0.0f, 1.0f, 0.0f},
                                                {0.0f, 0.0f, 0.0f, 1.0f}}};
inline constexpr Matrix4x4 Matrix4x4::Zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& matrix, const Vector4& vector);

}  // namespace blush
