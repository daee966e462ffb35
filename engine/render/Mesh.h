#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace blush {

// Triangle geometry: positions, normals, two texture-coordinate sets and one or more index lists
// (sub-meshes, one per material). A mesh counts its changes, so colliders and the window can
// tell when to rebuild what they derived from it.
class Mesh final : public Asset {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;

    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    void SetSubMeshCount(int count);
    // Indices of one sub-mesh, three per triangle. Throws std::out_of_range naming "subMesh".
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;
    // Sets one sub-mesh's indices; indices past the vertices are refused (std::invalid_argument
    // naming "triangles") so no later reader goes out of bounds.
    void SetTriangles(std::vector<std::uint32_t> triangles, int subMesh = 0);
    // Every sub-mesh's indices, one after another.
    std::vector<std::uint32_t> AllTriangles() const;
    int TriangleCount() const;

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return _bounds; }
    void Clear();

    // Call after changing the vertex lists directly; Set*, Recalculate* and Clear call it.
    void MarkChanged() { ++_version; }
    std::uint64_t Version() const { return _version; }

private:
    std::vector<std::vector<std::uint32_t>> _subMeshes{1};
    Bounds _bounds;
    std::uint64_t _version = 1;
};

}  // namespace blush
