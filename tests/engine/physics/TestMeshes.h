#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Random.h"
#include "engine/render/Mesh.h"

namespace blush::test {

// A closed, bumpy sphere of `rings` x `segments` quads (two triangles each) around the origin:
// each surface point's radius is `radius` times a seeded factor within 1 +- jitter, shared by
// the duplicated seam and pole vertices. uv runs over the sphere; uv2 is a different mapping.
inline std::unique_ptr<Mesh> BumpySphere(int rings, int segments, float radius, float jitter,
                                         int seed) {
    Random random(seed);
    std::vector<float> factors(static_cast<std::size_t>((rings + 1) * segments));
    for (float& factor : factors)
        factor = random.Range(1.0f - jitter, 1.0f + jitter);
    auto mesh = std::make_unique<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        const float polar = Mathf::kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float azimuth =
                2.0f * Mathf::kPi * static_cast<float>(s) / static_cast<float>(segments);
            const int column = (r == 0 || r == rings) ? 0 : s % segments;
            const float length = radius * factors[static_cast<std::size_t>(r * segments + column)];
            const float sinPolar = (r == 0 || r == rings) ? 0.0f : std::sin(polar);
            mesh->vertices.push_back({length * sinPolar * std::cos(azimuth),
                                      length * std::cos(polar),
                                      length * sinPolar * std::sin(azimuth)});
            const Vector2 uv{static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(r) / static_cast<float>(rings)};
            mesh->uv.push_back(uv);
            mesh->uv2.push_back({0.25f + 0.5f * uv.y, 1.0f - uv.x});
        }
    }
    std::vector<std::uint32_t> triangles;
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    }
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

// The nearest hit of a ray on one triangle list, testing every triangle with the same two-sided
// Moller-Trumbore arithmetic as the hierarchy (corner, then the two edges from it).
struct BruteForceHit {
    bool hit = false;
    float distance = 0.0f;
    int triangle = -1;
};

inline BruteForceHit BruteForce(const std::vector<Vector3>& positions,
                                const std::vector<std::uint32_t>& indices, const Vector3& origin,
                                const Vector3& direction, float maxDistance = Mathf::kInfinity) {
    BruteForceHit best;
    float reach = maxDistance;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vector3 v0 = positions[indices[t]];
        const Vector3 edge1 = positions[indices[t + 1]] - v0;
        const Vector3 edge2 = positions[indices[t + 2]] - v0;
        const Vector3 p = Vector3::Cross(direction, edge2);
        const float det = Vector3::Dot(edge1, p);
        if (det == 0.0f)
            continue;
        const float inverseDet = 1.0f / det;
        const Vector3 s = origin - v0;
        const float u = Vector3::Dot(s, p) * inverseDet;
        if (u < 0.0f || u > 1.0f)
            continue;
        const Vector3 q = Vector3::Cross(s, edge1);
        const float v = Vector3::Dot(direction, q) * inverseDet;
        if (v < 0.0f || u + v > 1.0f)
            continue;
        const float distance = Vector3::Dot(edge2, q) * inverseDet;
        if (distance < 0.0f || (best.hit ? distance >= reach : distance > reach))
            continue;
        best = {true, distance, static_cast<int>(t / 3)};
        reach = distance;
    }
    return best;
}

// Whether two triangles of a list share a corner position (neighbours on the surface).
inline bool ShareCorner(const std::vector<Vector3>& positions,
                        const std::vector<std::uint32_t>& indices, int a, int b) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const Vector3 pa = positions[indices[static_cast<std::size_t>(3 * a + i)]];
            const Vector3 pb = positions[indices[static_cast<std::size_t>(3 * b + j)]];
            if ((pa - pb).SqrMagnitude() < 1e-12f)
                return true;
        }
    }
    return false;
}

}  // namespace blush::test
