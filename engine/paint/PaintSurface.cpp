/*
 * Keeps a searchable copy of the triangles to paint and feeds those near a sphere to a stamp.
 * Refresh must succeed before Stamp is called: it compares the source of the stored triangles with
 * the object's present mesh and goes through Rebuild when they differ. Rebuild and Fail between
 * them set the usable flag, which Stamp checks first, so a failed refresh leaves nothing to hit.
 * Stamp searches in the object's space, where the tree lives, then hands over the triangles in
 * world space.
 */
#include "engine/paint/PaintSurface.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/paint/SphereStamp.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace blush {

// Repeated calls with the same text log once; a successful Rebuild clears the text, so the same
// problem is logged again if it returns.
bool PaintSurface::Fail(const std::string& problem) {
    if (problem != _problem) {
        _problem = problem;
        Engine::Current().Log().Error(problem);
    }
    _usable = false;
    _tree.Clear();
    return false;
}

bool PaintSurface::Refresh(const GameObject& object, int subMesh, int uvSet) {
    const std::string where = "Paintable texture on \"" + object.Name() + "\"";
    if (const SkinnedMeshRenderer* skinned = object.GetComponent<SkinnedMeshRenderer>()) {
        const Mesh* mesh = skinned->sharedMesh();
        if (!mesh)
            return Fail(where + ": its skinned mesh renderer has no mesh, so nothing is painted");
        const Source source{mesh, mesh->Version(), subMesh, uvSet};
        const std::int64_t frame = Engine::Current().Clock().FrameCount();
        if (_usable && source == _source && frame == _bakedFrame)
            return true;
        skinned->BakeMesh(_baked);
        _bakedFrame = frame;
        // Same source in a new frame: an unchanged pose bakes to equal positions, so the tree
        // still fits and the rebuild is skipped.
        if (_usable && source == _source && _baked.vertices == _positions)
            return true;
        return Rebuild(_baked, source, where);
    }
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh)
        return Fail(where + ": the object has no mesh (a MeshFilter's or a SkinnedMeshRenderer's), so nothing is painted");
    const Source source{mesh, mesh->Version(), subMesh, uvSet};
    if (_usable && source == _source)
        return true;
    return Rebuild(*mesh, source, where);
}

bool PaintSurface::Rebuild(const Mesh& mesh, const Source& source, const std::string& what) {
    _source = source;
    const std::vector<Vector2>& uv = source.uvSet == 1 ? mesh.uv2 : mesh.uv;
    if (uv.size() != mesh.vertices.size() || uv.empty())
        return Fail(what + ": the mesh \"" + mesh.Name() + "\" has no uv set " + std::to_string(source.uvSet) +
                    " (one per vertex), so nothing is painted");
    if (mesh.SubMeshCount() == 0 || mesh.TriangleCount() == 0)
        return Fail(what + ": the mesh \"" + mesh.Name() + "\" has no triangles, so nothing is painted");
    // A material index past the last sub-mesh paints the last one: index 3 on a mesh of 2
    // sub-meshes gives 1.
    const int subMesh = std::clamp(source.subMesh, 0, mesh.SubMeshCount() - 1);
    _positions = mesh.vertices;
    _uv = uv;
    _indices = mesh.GetTriangles(subMesh);
    _tree.Build(_positions, _indices);
    ++_buildCount;
    _usable = true;
    _problem.clear();
    return true;
}

bool PaintSurface::Stamp(const Matrix4x4& localToWorld, const Vector3& centre, float radius,
                         SphereStamp& stamp) const {
    if (!_usable || _tree.Empty() || !(radius > 0.0f))
        return false;
    if (!(localToWorld == _cachedLocalToWorld)) {
        _cachedLocalToWorld = localToWorld;
        _cachedWorldToLocal = localToWorld.Inverse();
    }
    const Matrix4x4& worldToLocal = _cachedWorldToLocal;
    if (worldToLocal == Matrix4x4::Zero)
        return false;
    // The sphere in the object's space is an ellipsoid; its box spans radius times the length
    // of each row of the inverse's linear part.
    const Vector3 local = worldToLocal.MultiplyPoint3x4(centre);
    // With m indexed column first, an object scaled by 2 along x has 0.5 as row 0 of its inverse,
    // so a radius of 1 spans 0.5 there.
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        const auto r = static_cast<std::size_t>(row);
        const float x = worldToLocal.m[0][r], y = worldToLocal.m[1][r], z = worldToLocal.m[2][r];
        extents[row] = radius * std::sqrt(x * x + y * y + z * z);
    }
    _candidates.clear();
    _tree.Query(local - extents, local + extents, _candidates);

    bool reached = false;
    for (const std::uint32_t triangle : _candidates) {
        const std::uint32_t* corner = &_indices[3 * static_cast<std::size_t>(triangle)];
        const std::array<Vector3, 3> world{localToWorld.MultiplyPoint3x4(_positions[corner[0]]),
                                           localToWorld.MultiplyPoint3x4(_positions[corner[1]]),
                                           localToWorld.MultiplyPoint3x4(_positions[corner[2]])};
        const std::array<Vector2, 3> uv{_uv[corner[0]], _uv[corner[1]], _uv[corner[2]]};
        // The call stands left of ||, so it runs even after a hit; the other way round, triangles
        // after the first hit would stay unpainted.
        reached = stamp.Triangle(world, uv) || reached;
    }
    return reached;
}

}  // namespace blush
