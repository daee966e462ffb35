/*
 * Holds triangle geometry and keeps its index lists consistent with the vertices at the time they
 * are set. The vertex lists are public and can change without notice, so vertices must be filled
 * before SetTriangles, and code that reads indices later checks them again. The member functions
 * that alter the mesh finish with MarkChanged(), which moves the version on. Bounds and normals
 * are not refreshed by themselves; they follow only when the matching Recalculate function is
 * called.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>

namespace blush {

// The version is left out and starts at 1 again, so an equal version on two meshes says nothing
// about equal content.
Mesh::Mesh(const Mesh& other)
    : Asset(),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      uv2(other.uv2),
      _subMeshes(other._subMeshes),
      _blendShapes(other._blendShapes),
      _bounds(other._bounds) {
    SetName(other.Name());
}

void Mesh::SetSubMeshCount(int count) {
    // At least one sub-mesh remains. Shrinking discards the index lists at the end, and growing
    // adds empty ones.
    _subMeshes.resize(static_cast<std::size_t>(count < 1 ? 1 : count));
    MarkChanged();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) throw std::out_of_range("subMesh");
    return _subMeshes[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles, int subMesh) {
    if (subMesh < 0) throw std::out_of_range("subMesh");
    if (triangles.size() % 3 != 0) throw std::invalid_argument("triangles");
    // The checks come before the first change, so a throw leaves the mesh as it was.
    for (const std::uint32_t index : triangles) {
        if (index >= vertices.size()) throw std::invalid_argument("triangles");
    }
    // Skipped sub-meshes are created empty: setting sub-mesh 2 on a mesh that has one gives three,
    // with number 1 empty.
    if (subMesh >= SubMeshCount()) _subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    _subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    MarkChanged();
}

// Indices need no offset when joined, since the sub-meshes share one vertex list.
std::vector<std::uint32_t> Mesh::AllTriangles() const {
    std::vector<std::uint32_t> all;
    for (const auto& subMesh : _subMeshes) all.insert(all.end(), subMesh.begin(), subMesh.end());
    return all;
}

int Mesh::TriangleCount() const {
    std::size_t count = 0;
    for (const auto& subMesh : _subMeshes) count += subMesh.size() / 3;
    return static_cast<int>(count);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (const auto& subMesh : _subMeshes) {
        for (std::size_t i = 0; i + 2 < subMesh.size(); i += 3) {
            const std::uint32_t a = subMesh[i], b = subMesh[i + 1], c = subMesh[i + 2];
            // The vertex list may have shrunk since the indices were set, so such triangles are
            // passed over.
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Left-handed, clockwise front faces: (b - a) x (c - a) points out of the front.
            const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product's length is twice the triangle's area, so adding it unnormalised
            // lets large triangles count for more.
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    for (Vector3& normal : normals) normal = normal.Normalized();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = Bounds{};
    } else {
        Vector3 min = vertices.front(), max = vertices.front();
        for (const Vector3& v : vertices) {
            min = Vector3::Min(min, v);
            max = Vector3::Max(max, v);
        }
        _bounds = Bounds::FromMinMax(min, max);
    }
    MarkChanged();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    uv2.clear();
    _subMeshes.assign(1, {});
    _blendShapes.clear();
    _bounds = Bounds{};
    MarkChanged();
}

void Mesh::AddBlendShape(std::string name, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals) {
    if (deltaVertices.size() != vertices.size()) throw std::invalid_argument("deltaVertices");
    if (!deltaNormals.empty() && deltaNormals.size() != vertices.size()) throw std::invalid_argument("deltaNormals");
    // Names stay unique because GetBlendShapeIndex returns the first match and could not reach a
    // second.
    if (GetBlendShapeIndex(name) >= 0) throw std::invalid_argument("name");
    _blendShapes.push_back(BlendShape{std::move(name), std::move(deltaVertices), std::move(deltaNormals)});
    MarkChanged();
}

const BlendShape& Mesh::GetBlendShape(int index) const {
    if (index < 0 || index >= BlendShapeCount()) throw std::out_of_range("index");
    return _blendShapes[static_cast<std::size_t>(index)];
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _blendShapes.size(); ++i) {
        if (_blendShapes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Mesh::ClearBlendShapes() {
    _blendShapes.clear();
    MarkChanged();
}

}  // namespace blush
