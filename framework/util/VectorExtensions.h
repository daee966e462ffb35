#pragma once

#include "engine/math/Vector3.h"

namespace blush {

// Angles and rotations of vectors. Angles are degrees; converting from radians uses the
// single-precision factor 57.29578.
class VectorExtensions {
public:
    VectorExtensions() = delete;

    // (x, 0, z).
    static Vector3 Flattened(const Vector3& vector);
    // The distance between the two points with their y set to 0.
    static float FlatDistance(const Vector3& origin, const Vector3& destination);
    // |dx| + |dy| + |dz|.
    static float ManhattanDistance(const Vector3& startPos, const Vector3& endPos);
    static Vector3 Abs(const Vector3& vector);

    // vec rotated by angle degrees about z ((1, 0, 0) at 90 gives (0, 1, 0)).
    static Vector3 ApplyRotationToVector(const Vector3& vec, float angle);
    // vec rotated about z by GetAngleFromVectorFloat(vecRotation).
    static Vector3 ApplyRotationToVector(const Vector3& vec, const Vector3& vecRotation);
    // vec rotated by angle degrees about y ((1, 0, 0) at 90 gives (0, 0, -1)).
    static Vector3 ApplyRotationToVectorXZ(const Vector3& vec, float angle);

    // The angle of dir in the xy plane from +x towards +y, in [0, 360) (360 itself for a
    // direction a hair below +x); 0 for a zero vector.
    static float GetAngleFromVectorFloat(const Vector3& dir);
    // GetAngleFromVectorFloat rounded to an integer, halves to even.
    static int GetAngleFromVector(const Vector3& dir);
    // The angle of dir in the xz plane from +x towards +z, in [0, 360).
    static float GetAngleFromVectorFloatXZ(const Vector3& dir);
    // The xy angle from +x towards +y in [-180, 180], rounded to an integer, halves to even.
    static int GetAngleFromVector180(const Vector3& dir);
};

}  // namespace blush
