#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/paint/TriangleTree.h"
#include "engine/render/Mesh.h"

namespace blush {

class GameObject;
class SphereStamp;

// The triangles a paintable texture paints on: one sub-mesh of its object's mesh as it is drawn
// (the MeshFilter's mesh, or the SkinnedMeshRenderer's mesh baked with its blend shapes and
// pose), with one uv set, and a TriangleTree over them in the object's space. The tree is built
// again only when the mesh, its Version(), the sub-mesh or the uv set changes, or when a skinned
// mesh bakes to other positions (it is baked at most once per frame).
class PaintSurface {
public:
    // Brings the triangles up to date with `object`'s renderer; false, with one error line per
    // new cause, when there is nothing to paint on (no mesh, no such uv set).
    bool Refresh(const GameObject& object, int subMesh, int uvSet);

    // Feeds `stamp` every triangle near the sphere (world centre and radius), placed in the world
    // by `localToWorld`; true when the sphere reaches one of them.
    bool Stamp(const Matrix4x4& localToWorld, const Vector3& centre, float radius,
               SphereStamp& stamp) const;

    // How many times the tree was built.
    int BuildCount() const { return _buildCount; }

private:
    // What the triangles were made from.
    struct Source {
        const Mesh* mesh = nullptr;
        std::uint64_t version = 0;
        int subMesh = -1;
        int uvSet = -1;
        bool operator==(const Source&) const = default;
    };

    bool Rebuild(const Mesh& mesh, const Source& source, const std::string& what);
    bool Fail(const std::string& problem);

    Source _source;
    bool _usable = false;
    std::vector<Vector3> _positions;
    std::vector<Vector2> _uv;
    std::vector<std::uint32_t> _indices;
    TriangleTree _tree;
    int _buildCount = 0;
    std::string _problem;

    Mesh _baked;
    std::int64_t _bakedFrame = -1;

    mutable std::vector<std::uint32_t> _candidates;
    mutable Matrix4x4 _cachedLocalToWorld = Matrix4x4::Zero;
    mutable Matrix4x4 _cachedWorldToLocal = Matrix4x4::Zero;
};

}  // namespace blush
