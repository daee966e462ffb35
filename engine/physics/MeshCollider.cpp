/*
 * Answers physics queries for a mesh from two values cached in the mesh's own space: the triangle
 * hierarchy and the local bounds. CastShape goes through Hierarchy, GetBounds and Volume go
 * through LocalBounds, and either cache is remade only by a query that finds it stale. The caches
 * are written inside const methods without a lock, so queries on one collider must not run at the
 * same time.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace blush {

namespace {

// Blends three entries of a coordinate set by the hit's weights. An index past the set, as with a
// mesh that has no such coordinates, gives zero instead of a read out of range.
Vector2 Interpolate(const std::vector<Vector2>& set, std::uint32_t a, std::uint32_t b,
                    std::uint32_t c, const Vector3& weights) {
    if (a >= set.size() || b >= set.size() || c >= set.size())
        return Vector2::Zero;
    return set[a] * weights.x + set[b] * weights.y + set[c] * weights.z;
}

}  // namespace

void MeshCollider::SetSharedMesh(Ref<Mesh> mesh) {
    _sharedMesh = std::move(mesh);
    _bvhSource.stale = true;
    _boundsSource.stale = true;
}

const MeshBvh& MeshCollider::Hierarchy() const {
    const Mesh* mesh = _sharedMesh.Get();
    if (_bvhSource.Matches(mesh))
        return _bvh;
    if (mesh) {
        const std::vector<std::uint32_t> indices = mesh->AllTriangles();
        _bvh.Build(mesh->vertices, indices);
        ++_buildCount;
    } else {
        _bvh.Clear();
    }
    // Recorded for a null mesh too, so later queries return the cleared hierarchy at once.
    _bvhSource.Set(mesh);
    return _bvh;
}

bool MeshCollider::LocalBounds(Bounds& bounds) const {
    const Mesh* mesh = _sharedMesh.Get();
    if (!_boundsSource.Matches(mesh)) {
        // Reset first, so a mesh that is null, has no triangles or has no finite vertex reports
        // false. `_localBounds` may then keep old values, which is why callers must check the
        // result.
        _hasBounds = false;
        if (mesh && mesh->TriangleCount() > 0) {
            Vector3 min{Mathf::kInfinity, Mathf::kInfinity, Mathf::kInfinity};
            Vector3 max = -min;
            for (const Vector3& v : mesh->vertices) {
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                    continue;
                min = Vector3::Min(min, v);
                max = Vector3::Max(max, v);
            }
            // The box starts inverted (infinity to -infinity) and one finite vertex sets all three
            // axes, so testing x alone tells whether there was one.
            _hasBounds = min.x <= max.x;
            if (_hasBounds)
                _localBounds = Bounds::FromMinMax(min, max);
        }
        _boundsSource.Set(mesh);
    }
    bounds = _localBounds;
    return _hasBounds;
}

Bounds MeshCollider::GetBounds() const {
    const Matrix4x4& localToWorld = transform().LocalToWorldMatrix();
    Bounds local;
    if (!LocalBounds(local))
        return Bounds{localToWorld.GetPosition(), Vector3::Zero};
    const auto& m = localToWorld.m;
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // Absolute matrix entries give the box around the rotated box: a quarter turn about z
        // takes extents (2, 1, 3) to (1, 2, 3).
        extents[row] = std::fabs(m[0][r]) * local.extents.x + std::fabs(m[1][r]) * local.extents.y +
                       std::fabs(m[2][r]) * local.extents.z;
    }
    return Bounds{localToWorld.MultiplyPoint3x4(local.center), extents};
}

OverlapVolume MeshCollider::Volume() const {
    Bounds local;
    if (!LocalBounds(local))
        return OverlapVolume{};
    return OverlapVolume::AxisAligned(GetBounds());
}

bool MeshCollider::CastShape(const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                             RaycastHit& hit) const {
    const MeshBvh& bvh = Hierarchy();
    Matrix4x4 worldToLocal;
    if (bvh.Empty() || !WorldToLocal(worldToLocal))
        return false;
    // The local ray keeps the world parameter, so local distances are world distances.
    const Vector3 localOrigin = worldToLocal.MultiplyPoint3x4(origin);
    // Not normalised: under a scale of 2 this is 0.5 long, so t = 10 covers 5 local units and
    // still means 10 world units.
    const Vector3 localDirection = worldToLocal.MultiplyVector(unitDirection);
    MeshBvh::Hit found;
    if (!bvh.Raycast(localOrigin, localDirection, maxDistance, found))
        return false;

    // A non-empty hierarchy was built from this mesh, so the reference is not null here.
    const Mesh& mesh = *_sharedMesh;
    const std::uint32_t a = found.vertices[0], b = found.vertices[1], c = found.vertices[2];
    const Vector3 weights{1.0f - found.u - found.v, found.u, found.v};
    Vector3 normal = NormalToWorld(worldToLocal, found.faceNormal);
    // Triangles are hit from either side, so the normal is turned to face back along the ray.
    if (Vector3::Dot(normal, unitDirection) > 0.0f)
        normal = -normal;

    hit.distance = found.distance;
    hit.point = origin + unitDirection * found.distance;
    hit.normal = normal;
    hit.triangleIndex = found.triangle;
    hit.barycentricCoordinate = weights;
    hit.textureCoord = Interpolate(mesh.uv, a, b, c, weights);
    hit.textureCoord2 = Interpolate(mesh.uv2, a, b, c, weights);
    return true;
}

void MeshCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields.Field("sharedMesh", _sharedMesh);
    if (fields.Reading()) {
        _bvhSource.stale = true;
        _boundsSource.stale = true;
    }
}

}  // namespace blush
