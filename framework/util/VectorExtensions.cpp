/*
 * Flattens, measures and rotates vectors and finds their angles, keeping no state. The angle
 * functions normalize the vector, take Atan2 of two components and scale the result to degrees;
 * all but GetAngleFromVector180 then move negative angles up by a full turn. Rotating by a vector
 * first turns that vector into an angle and then rotates about z.
 */
#include "framework/util/VectorExtensions.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace blush {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// Atan2 gives negative angles for the lower half plane, so -90 becomes 270 here. Adding 360 to a
// tiny negative angle can round to 360 itself.
float PositiveDegrees(float radians) {
    const float degrees = radians * kRadiansToDegrees;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

}  // namespace

Vector3 VectorExtensions::Flattened(const Vector3& vector) {
    return Vector3{vector.x, 0.0f, vector.z};
}

float VectorExtensions::FlatDistance(const Vector3& origin, const Vector3& destination) {
    return Vector3::Distance(Flattened(origin), Flattened(destination));
}

float VectorExtensions::ManhattanDistance(const Vector3& startPos, const Vector3& endPos) {
    const Vector3 delta = Abs(endPos - startPos);
    return delta.x + delta.y + delta.z;
}

Vector3 VectorExtensions::Abs(const Vector3& vector) {
    return Vector3{Mathf::Abs(vector.x), Mathf::Abs(vector.y), Mathf::Abs(vector.z)};
}

Vector3 VectorExtensions::ApplyRotationToVector(const Vector3& vec, float angle) {
    return Quaternion::Euler(0.0f, 0.0f, angle) * vec;
}

Vector3 VectorExtensions::ApplyRotationToVector(const Vector3& vec, const Vector3& vecRotation) {
    return ApplyRotationToVector(vec, GetAngleFromVectorFloat(vecRotation));
}

Vector3 VectorExtensions::ApplyRotationToVectorXZ(const Vector3& vec, float angle) {
    // A positive angle turns +x towards -z, the opposite sense to GetAngleFromVectorFloatXZ, so an
    // angle from that function must be negated before it is used here.
    return Quaternion::Euler(0.0f, angle, 0.0f) * vec;
}

float VectorExtensions::GetAngleFromVectorFloat(const Vector3& dir) {
    const Vector3 n = dir.Normalized();
    return PositiveDegrees(Mathf::Atan2(n.y, n.x));
}

int VectorExtensions::GetAngleFromVector(const Vector3& dir) {
    // Rounding can reach the full turn: 359.7 gives 360, not 0.
    return Mathf::RoundToInt(GetAngleFromVectorFloat(dir));
}

float VectorExtensions::GetAngleFromVectorFloatXZ(const Vector3& dir) {
    const Vector3 n = dir.Normalized();
    return PositiveDegrees(Mathf::Atan2(n.z, n.x));
}

int VectorExtensions::GetAngleFromVector180(const Vector3& dir) {
    const Vector3 n = dir.Normalized();
    return Mathf::RoundToInt(Mathf::Atan2(n.y, n.x) * kRadiansToDegrees);
}

}  // namespace blush
