#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace blush {

// A bounding-volume hierarchy over a triangle list, for ray casts in the mesh's own space. Built
// once (binned surface-area heuristic); a cast visits near children first and stops at leaves
// farther than its best hit, so it costs about log(triangles) box tests.
class MeshBvh {
public:
    // The nearest triangle a ray met.
    struct Hit {
        // Ray parameter: origin + direction * distance is the point.
        float distance = 0.0f;
        // Index of the triangle in the indices given to Build (three indices per triangle).
        int triangle = -1;
        // Weights of the triangle's second and third vertices at the point.
        float u = 0.0f;
        float v = 0.0f;
        // The triangle's three vertex indices and its face normal (edge1 x edge2, not unit).
        std::uint32_t vertices[3] = {0, 0, 0};
        Vector3 faceNormal;
    };

    // Replaces the hierarchy with one over `indices` (three per triangle) into `positions`.
    // Triangles with an index past the positions, or with a non-finite corner, are left out
    // (the others keep their numbers).
    void Build(std::span<const Vector3> positions, std::span<const std::uint32_t> indices);
    void Clear();

    // The nearest triangle hit by origin + direction * t for 0 <= t <= maxDistance, from
    // either side. `direction` need not be unit length (t is in its units); false when nothing
    // is hit or the direction is zero.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 Hit& hit) const;

    bool Empty() const { return _nodes.empty(); }
    // Bounds of the triangles kept; zero-sized at the origin when empty.
    Bounds GetBounds() const;
    int TriangleCount() const { return static_cast<int>(_triangles.size()); }
    int NodeCount() const { return static_cast<int>(_nodes.size()); }
    // Levels below the root (0 for a single leaf).
    int Depth() const { return _depth; }

    // Deepest level a build makes, so a cast's fixed-size stack cannot overflow.
    static constexpr int kMaxDepth = 48;

    // Two-sided ray-triangle test (Moller-Trumbore) against the triangle v0, v0 + edge1,
    // v0 + edge2: true with the ray distance `t` and the weights `u` (of edge1) and `v` (of
    // edge2) when the ray meets it at t >= 0.
    static bool RayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& v0, const Vector3& edge1,
                            const Vector3& edge2, float& t, float& u, float& v) {
        const Vector3 p = Vector3::Cross(direction, edge2);
        const float det = Vector3::Dot(edge1, p);
        if (det == 0.0f) return false;
        const float inverseDet = 1.0f / det;
        const Vector3 s = origin - v0;
        u = Vector3::Dot(s, p) * inverseDet;
        if (u < 0.0f || u > 1.0f) return false;
        const Vector3 q = Vector3::Cross(s, edge1);
        v = Vector3::Dot(direction, q) * inverseDet;
        if (v < 0.0f || u + v > 1.0f) return false;
        t = Vector3::Dot(edge2, q) * inverseDet;
        return t >= 0.0f;
    }

private:
    // 32 bytes: an inner node's children are `first` and `first + 1`; a leaf holds `count`
    // triangles from `first`.
    struct Node {
        Vector3 min;
        std::uint32_t first = 0;
        Vector3 max;
        std::uint32_t count = 0;
    };
    // A triangle as its first corner and two edges, with its number in the source list.
    struct Triangle {
        Vector3 v0;
        Vector3 edge1;
        Vector3 edge2;
        std::int32_t index = 0;
    };

    class Builder;

    std::vector<Node> _nodes;
    std::vector<Triangle> _triangles;
    // Vertex indices of each triangle by its source number; read only for the final hit.
    std::vector<std::uint32_t> _corners;
    int _depth = 0;
};

}  // namespace blush
