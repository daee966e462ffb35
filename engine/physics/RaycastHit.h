#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace blush {

class Collider;

// What a ray cast found: where, on what, and for mesh colliders on which triangle.
struct RaycastHit {
    // World-space impact point and unit surface normal (facing the ray).
    Vector3 point;
    Vector3 normal;
    // World distance from the ray origin to the point.
    float distance = 0.0f;
    // Mesh colliders only: index over all sub-meshes' triangles (AllTriangles() / 3), the
    // weights of the triangle's three vertices at the point, and its interpolated uv and uv2
    // (zero when the mesh lacks that set). Other colliders report -1 and zeros.
    int triangleIndex = -1;
    Vector3 barycentricCoordinate;
    Vector2 textureCoord;
    Vector2 textureCoord2;
    Ref<Collider> collider;
    // The collider's attached body (on its object or an ancestor); none when it has none.
    Ref<Rigidbody> rigidbody;
    // The collider's object.
    Ref<GameObject> gameObject;
};

}  // namespace blush
