#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/BlendShape.h"
#include "engine/render/Bounds.h"

namespace blush {

// Triangle geometry: positions, normals, two texture-coordinate sets, one or more index lists
// (sub-meshes, one per material) and blend shapes. A mesh counts its changes, so colliders and
// the window can tell when to rebuild what they derived from it.
class Mesh final : public Asset {
public:
    Mesh() = default;
    // A copy of the geometry, sub-meshes, blend shapes and name, as a new object.
    Mesh(const Mesh& other);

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
    // Empties the vertex lists, the sub-meshes and the blend shapes.
    void Clear();

    int BlendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
    // Adds a shape; throws std::invalid_argument naming "deltaVertices" or "deltaNormals" when
    // a list is not one per vertex (deltaNormals may be empty), or "name" when it is taken.
    void AddBlendShape(std::string name, std::vector<Vector3> deltaVertices,
                       std::vector<Vector3> deltaNormals = {});
    // Throws std::out_of_range naming "index".
    const BlendShape& GetBlendShape(int index) const;
    // -1 when no shape has that name.
    int GetBlendShapeIndex(std::string_view name) const;
    void ClearBlendShapes();

    // Call after changing the vertex lists directly; Set*, Recalculate* and Clear call it.
    void MarkChanged() { ++_version; }
    std::uint64_t Version() const { return _version; }

private:
    std::vector<std::vector<std::uint32_t>> _subMeshes{1};
    std::vector<BlendShape> _blendShapes;
    Bounds _bounds;
    std::uint64_t _version = 1;
};

}  // namespace blush
