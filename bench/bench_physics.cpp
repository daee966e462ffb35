// Ray casts against a mesh collider: 10,000 rays at a bumpy sphere of 20,000 triangles through
// Physics::Raycast (the collider's hierarchy), the hierarchy alone on the same rays in the mesh's
// space, and a loop that tests every triangle for the same rays. The hierarchy should be at least
// 20 times faster than the loop, and a cast about 2 microseconds or less; "per_ray" reports the
// time of one ray for each. Also the time to build the hierarchy, which a mesh edit or a reset of
// sharedMesh costs once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/MeshBvh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

namespace {

using blush::Vector3;

// The grid has kRings + 1 rows of kSegments + 1 vertices, 101 * 101 = 10,201 in all. In the top
// and bottom bands one triangle of each quad has two corners at the pole, so 200 of the 20,000
// triangles have no area.
constexpr int kRings = 100;
constexpr int kSegments = 100;  // 2 * 100 * 100 = 20,000 triangles
constexpr int kRays = 10'000;

blush::EngineOptions Quiet() {
    blush::EngineOptions options;
    options.echoLog = false;
    return options;
}

// A unit sphere with seeded bumps of up to 10 % (shared by seam and pole vertices).
std::unique_ptr<blush::Mesh> BumpySphere() {
    // The fixed seed gives each benchmark the same bumps, so their times and hit counts refer to
    // the same surface.
    blush::Random random(1);
    std::vector<float> bumps((kRings + 1) * kSegments);
    for (float& bump : bumps)
        bump = random.Range(0.9f, 1.1f);
    auto mesh = std::make_unique<blush::Mesh>();
    for (int r = 0; r <= kRings; ++r) {
        const float polar = blush::Mathf::kPi * static_cast<float>(r) / kRings;
        // The loop runs to s == kSegments, so the seam has two vertices at one place: they share a
        // bump but need different u values, 0 and 1.
        for (int s = 0; s <= kSegments; ++s) {
            const bool pole = r == 0 || r == kRings;
            const float azimuth = 2.0f * blush::Mathf::kPi * static_cast<float>(s) / kSegments;
            // The last column wraps to bump 0 of its row, and a pole row uses its first bump
            // throughout. Without this the surface would split open at the seam and the pole
            // vertices would lie at different heights.
            const float length =
                bumps[static_cast<std::size_t>(r * kSegments + (pole ? 0 : s % kSegments))];
            // Set to exact zero because sin(kPi) in floats is not quite zero, which would leave
            // the lower pole as a tiny ring.
            const float ring = pole ? 0.0f : std::sin(polar);
            mesh->vertices.push_back({length * ring * std::cos(azimuth), length * std::cos(polar),
                                      length * ring * std::sin(azimuth)});
            mesh->uv.push_back({static_cast<float>(s) / kSegments, static_cast<float>(r) / kRings});
        }
    }
    std::vector<std::uint32_t> triangles;
    for (std::uint32_t r = 0; r < kRings; ++r) {
        for (std::uint32_t s = 0; s < kSegments; ++s) {
            // A row holds kSegments + 1 vertices, so the next row starts 101 further on. For r =
            // 1, s = 2: a = 103, b = 104, c = 204, d = 205. The largest index, for r = s = 99, is
            // 10,200, the last vertex.
            const std::uint32_t a = r * (kSegments + 1) + s, b = a + 1, c = a + kSegments + 1,
                                d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    }
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

struct Scene {
    Scene() : mesh(BumpySphere()) {
        blush::GameObject* object = blush::GameObject::Create("Face");
        object->transform().SetPosition({0.5f, 1.0f, 8.0f});
        object->transform().SetEulerAngles({10.0f, 30.0f, 0.0f});
        object->transform().SetLocalScale({1.2f, 1.5f, 1.0f});
        collider = object->AddComponent<blush::MeshCollider>();
        collider->SetSharedMesh(mesh.get());
        // From 4 units out towards points within 1.2 of the centre: most hit, some graze or miss.
        blush::Random random(2);
        const blush::Transform& placement = object->transform();
        for (int i = 0; i < kRays; ++i) {
            // Both points are in the mesh's space. They are at least 4.0 - 1.2 = 2.8 apart, so the
            // difference never has zero length when it is normalised.
            const Vector3 from = random.OnUnitSphere() * 4.0f;
            const Vector3 to = random.InsideUnitSphere() * 1.2f;
            origins.push_back(placement.TransformPoint(from));
            // The scale of the object changes the length of the vector, so it is normalised after
            // the transform, not before.
            directions.push_back(placement.TransformVector(to - from).Normalized());
        }
    }

    // Members are built in this order, so the engine exists before the mesh is made and before the
    // constructor's body creates the object.
    blush::Engine engine{Quiet()};
    std::unique_ptr<blush::Mesh> mesh;
    blush::MeshCollider* collider = nullptr;
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;
};

// Call it after the timed loop, when iterations() is final. The inverted rate is the measured time
// divided by the number of rays: an iteration of 20 ms gives 20 ms / 10,000 = 2 microseconds.
void SetPerRay(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RaycastThroughHierarchy(benchmark::State& state) {
    Scene scene;
    blush::RaycastHit hit;
    blush::Physics::Raycast(scene.origins[0], scene.directions[0], hit);  // builds the hierarchy
    int hits = 0;
    for (auto _ : state) {
        // Reset for each pass, so the counter reports the hits among 10,000 rays however many
        // iterations run. It can be compared across the three ray benchmarks.
        hits = 0;
        for (int i = 0; i < kRays; ++i) {
            hits += blush::Physics::Raycast(scene.origins[static_cast<std::size_t>(i)],
                                            scene.directions[static_cast<std::size_t>(i)], hit)
                        ? 1
                        : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    SetPerRay(state);
    state.counters["hits"] = hits;
}
BENCHMARK(RaycastThroughHierarchy)->Unit(benchmark::kMillisecond);

void HierarchyAlone(benchmark::State& state) {
    Scene scene;
    const blush::MeshBvh& bvh = scene.collider->Hierarchy();
    const blush::Matrix4x4 worldToLocal = scene.collider->transform().WorldToLocalMatrix();
    // The rays are converted before the loop, so the transform is not timed here. Directions are
    // not normalised again: distances along the ray then keep their world units.
    std::vector<Vector3> origins, directions;
    for (int i = 0; i < kRays; ++i) {
        origins.push_back(
            worldToLocal.MultiplyPoint3x4(scene.origins[static_cast<std::size_t>(i)]));
        directions.push_back(
            worldToLocal.MultiplyVector(scene.directions[static_cast<std::size_t>(i)]));
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        blush::MeshBvh::Hit hit;
        for (int i = 0; i < kRays; ++i) {
            hits +=
                bvh.Raycast(origins[static_cast<std::size_t>(i)],
                            directions[static_cast<std::size_t>(i)], blush::Mathf::kInfinity, hit);
        }
        benchmark::DoNotOptimize(hits);
    }
    SetPerRay(state);
    state.counters["hits"] = hits;
}
BENCHMARK(HierarchyAlone)->Unit(benchmark::kMillisecond);

void RaycastTestingEveryTriangle(benchmark::State& state) {
    Scene scene;
    struct Triangle {
        Vector3 v0, edge1, edge2;
    };
    std::vector<Triangle> triangles;
    const std::vector<std::uint32_t> indices = scene.mesh->AllTriangles();
    const std::vector<Vector3>& v = scene.mesh->vertices;
    // Each triangle is stored as a corner and two edges from it, worked out before the loop so
    // that only the tests are timed.
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        triangles.push_back(
            {v[indices[t]], v[indices[t + 1]] - v[indices[t]], v[indices[t + 2]] - v[indices[t]]});
    }
    const blush::Matrix4x4 worldToLocal = scene.collider->transform().WorldToLocalMatrix();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kRays; ++i) {
            // The conversion is timed here, but it happens once per ray, beside 20,000 triangle
            // tests.
            const Vector3 origin =
                worldToLocal.MultiplyPoint3x4(scene.origins[static_cast<std::size_t>(i)]);
            const Vector3 direction =
                worldToLocal.MultiplyVector(scene.directions[static_cast<std::size_t>(i)]);
            // Infinity also stands for no hit. The loop can't stop at the first hit, because a
            // later triangle may be nearer, so a pass always makes 10,000 * 20,000 = 200 million
            // tests.
            float best = blush::Mathf::kInfinity;
            for (const Triangle& tri : triangles) {
                float t = 0.0f, u = 0.0f, w = 0.0f;
                if (blush::MeshBvh::RayTriangle(origin, direction, tri.v0, tri.edge1, tri.edge2, t, u, w) &&
                    t < best)
                    best = t;
            }
            hits += best < blush::Mathf::kInfinity ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    SetPerRay(state);
    state.counters["hits"] = hits;
}
BENCHMARK(RaycastTestingEveryTriangle)->Unit(benchmark::kMillisecond);

void BuildHierarchy(benchmark::State& state) {
    const auto mesh = BumpySphere();
    const std::vector<std::uint32_t> indices = mesh->AllTriangles();
    // One object is built again in each iteration, so after the first iteration Build starts from
    // a filled hierarchy. The counters describe the last build.
    blush::MeshBvh bvh;
    for (auto _ : state) {
        bvh.Build(mesh->vertices, indices);
        benchmark::DoNotOptimize(bvh.NodeCount());
    }
    state.counters["nodes"] = bvh.NodeCount();
    state.counters["depth"] = bvh.Depth();
}
BENCHMARK(BuildHierarchy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
