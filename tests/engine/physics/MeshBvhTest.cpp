/*
 * Checks ray casts through a bounding volume hierarchy against a loop that tests every triangle,
 * and then against small cases worked out by hand. The random test compares whether a ray hits,
 * how far away and on which triangle, and rebuilds the hit point from the reported weights. The
 * other tests cover the distance limit, unusable and missing triangles, and the depth of the tree
 * for identical triangles and for a large mesh. Distances are measured in lengths of the ray's
 * direction, which need not be a unit vector.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/MeshBvh.h"
#include "tests/engine/physics/TestMeshes.h"

namespace blush {
namespace {

// Random triangles of many sizes, overlapping one another: hard on the hierarchy's bounds.
void TriangleSoup(int count, Random& random, std::vector<Vector3>& positions,
                  std::vector<std::uint32_t>& indices) {
    for (int t = 0; t < count; ++t) {
        const Vector3 centre = random.InsideUnitSphere() * 5.0f;
        const float size = random.Range(0.05f, 1.5f);
        for (int corner = 0; corner < 3; ++corner) {
            // Taken before the push, so the size is the index that the new corner is about to get.
            indices.push_back(static_cast<std::uint32_t>(positions.size()));
            positions.push_back(centre + random.InsideUnitSphere() * size);
        }
    }
}

TEST(MeshBvh, AgreesWithTestingEveryTriangleForRandomRays) {
    Random random(7);
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;
    TriangleSoup(3000, random, positions, indices);
    MeshBvh bvh;
    bvh.Build(positions, indices);
    ASSERT_EQ(bvh.TriangleCount(), 3000);
    EXPECT_LE(bvh.Depth(), MeshBvh::kMaxDepth);

    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const Vector3 origin = random.InsideUnitSphere() * 9.0f;
        // Some rays are axis-aligned, which tests the slab arithmetic's zero components; most aim
        // into the soup; the others have assorted lengths.
        const Vector3 axes[] = {Vector3::Right, Vector3::Down, Vector3::Forward};
        // Aims at a random point in the ball of radius 5 that holds the triangles' centres.
        const Vector3 aim = random.InsideUnitSphere() * 5.0f - origin;
        // Of every five rays one follows an axis, one goes in any direction and three aim at the
        // soup; ray 5, for example, takes axes[2], Forward. The random lengths check that
        // distances scale with the direction.
        const Vector3 direction = i % 5 == 0   ? axes[i % 3]
                                  : i % 5 == 1 ? random.OnUnitSphere() * random.Range(0.1f, 4.0f)
                                               : aim * random.Range(0.1f, 4.0f);
        // Every third ray gets a finite limit, so hits beyond the limit have to be turned down as
        // well.
        const float maxDistance = i % 3 == 0 ? random.Range(0.5f, 6.0f) : Mathf::kInfinity;
        const test::BruteForceHit expected =
            test::BruteForce(positions, indices, origin, direction, maxDistance);
        MeshBvh::Hit hit;
        const bool found = bvh.Raycast(origin, direction, maxDistance, hit);
        // An assertion, because the comparisons below mean nothing if only one side found a hit.
        ASSERT_EQ(found, expected.hit) << "ray " << i;
        if (!found)
            continue;
        ++hits;
        EXPECT_FLOAT_EQ(hit.distance, expected.distance) << "ray " << i;
        // Two triangles met at the very same distance may be reported either way.
        if (hit.triangle != expected.triangle) {
            // Stricter than the check above, which forgives a few units in the last place: another
            // triangle is accepted only at an identical distance.
            EXPECT_EQ(hit.distance, expected.distance) << "ray " << i;
        }
        const std::size_t first = static_cast<std::size_t>(hit.triangle) * 3;
        const Vector3 p0 = positions[indices[first]], p1 = positions[indices[first + 1]],
                      p2 = positions[indices[first + 2]];
        // u weighs the second corner, v the third, and the first gets the rest. The point they
        // give has to lie on the ray at the reported distance, which ties weights, triangle and
        // distance together.
        const Vector3 fromWeights = p0 * (1.0f - hit.u - hit.v) + p1 * hit.u + p2 * hit.v;
        EXPECT_LT((fromWeights - (origin + direction * hit.distance)).Magnitude(), 1e-4f)
            << "ray " << i;
        // The hit names the mesh's own vertices and keeps their corner order, as the weights need.
        EXPECT_EQ(hit.vertices[0], indices[first]);
    }
    EXPECT_GT(hits, 1000);  // the rays do test the hierarchy
}

TEST(MeshBvh, MaximumDistanceIsInclusiveAndEitherSideIsHit) {
    const std::vector<Vector3> positions{{-1, -1, 2}, {-1, 1, 2}, {1, -1, 2}};
    const std::vector<std::uint32_t> indices{0, 1, 2};
    MeshBvh bvh;
    bvh.Build(positions, indices);
    MeshBvh::Hit hit;
    // The plane z = 2 is one direction length of 2 away, so the hit lies exactly on the limit of
    // 1.
    ASSERT_TRUE(bvh.Raycast({-0.5f, -0.5f, 0.0f}, {0.0f, 0.0f, 2.0f}, 1.0f, hit));
    EXPECT_FLOAT_EQ(hit.distance, 1.0f);  // in units of the direction's length
    // From the first corner the hit is 0.5 along each of two edges of length 2, hence a weight of
    // 0.25 for both.
    EXPECT_FLOAT_EQ(hit.u, 0.25f);
    EXPECT_FLOAT_EQ(hit.v, 0.25f);
    EXPECT_FALSE(bvh.Raycast({-0.5f, -0.5f, 0.0f}, {0.0f, 0.0f, 2.0f}, 0.999f, hit));
    ASSERT_TRUE(bvh.Raycast({-0.5f, -0.5f, 5.0f}, Vector3::Back, Mathf::kInfinity, hit));
    EXPECT_FLOAT_EQ(hit.distance, 3.0f);
    // The triangle lies behind this ray; the two casts below have no direction and a negative
    // limit, and all three have to report a miss.
    EXPECT_FALSE(bvh.Raycast({-0.5f, -0.5f, 5.0f}, Vector3::Forward, Mathf::kInfinity, hit));
    EXPECT_FALSE(bvh.Raycast({-0.5f, -0.5f, 0.0f}, Vector3::Zero, Mathf::kInfinity, hit));
    EXPECT_FALSE(bvh.Raycast({-0.5f, -0.5f, 0.0f}, Vector3::Forward, -1.0f, hit));
}

TEST(MeshBvh, BadTrianglesAreLeftOutAndTheOthersKeepTheirNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vector3> positions{{-1, -1, 2}, {-1, 1, 2}, {1, -1, 2}, {nan, 0, 0}};
    // Triangle 0 points past the positions, 1 has a NaN corner, 2 is fine.
    const std::vector<std::uint32_t> indices{0, 1, 9, 0, 1, 3, 0, 1, 2};
    MeshBvh bvh;
    bvh.Build(positions, indices);
    EXPECT_EQ(bvh.TriangleCount(), 1);
    MeshBvh::Hit hit;
    ASSERT_TRUE(bvh.Raycast({-0.5f, -0.5f, 0.0f}, Vector3::Forward, Mathf::kInfinity, hit));
    // The only triangle kept still goes by its place in the index list.
    EXPECT_EQ(hit.triangle, 2);
    // Had the skipped corner at z = 0 been counted, the minimum z would be 0 instead of 2.
    EXPECT_EQ(bvh.GetBounds().Min(), (Vector3{-1, -1, 2}));

    bvh.Build(positions, {});
    EXPECT_TRUE(bvh.Empty());
    EXPECT_FALSE(bvh.Raycast({-0.5f, -0.5f, 0.0f}, Vector3::Forward, Mathf::kInfinity, hit));
}

// Identical triangles have the same box and centre, so no dividing plane can separate them; the
// build has to stay within its depth limit all the same.
TEST(MeshBvh, StacksOfIdenticalTrianglesStayWithinTheDepthLimit) {
    const std::vector<Vector3> positions{{-1, -1, 2}, {-1, 1, 2}, {1, -1, 2}};
    std::vector<std::uint32_t> indices;
    for (int i = 0; i < 5000; ++i)
        indices.insert(indices.end(), {0, 1, 2});
    MeshBvh bvh;
    bvh.Build(positions, indices);
    EXPECT_EQ(bvh.TriangleCount(), 5000);
    EXPECT_LE(bvh.Depth(), MeshBvh::kMaxDepth);
    MeshBvh::Hit hit;
    ASSERT_TRUE(bvh.Raycast({-0.5f, -0.5f, 0.0f}, Vector3::Forward, Mathf::kInfinity, hit));
    EXPECT_FLOAT_EQ(hit.distance, 2.0f);
}

// Halving 20000 triangles evenly down to single ones takes about 15 levels, so a limit of 24
// leaves room for uneven splits.
TEST(MeshBvh, ASphereOfTwentyThousandTrianglesBuildsABalancedTree) {
    const auto mesh = test::BumpySphere(100, 100, 1.0f, 0.05f, 3);
    MeshBvh bvh;
    const std::vector<std::uint32_t> indices = mesh->AllTriangles();
    bvh.Build(mesh->vertices, indices);
    EXPECT_EQ(bvh.TriangleCount(), 20000);
    // A well split tree is about log2(20000 / leaf size) deep; a chain would be thousands.
    EXPECT_LE(bvh.Depth(), 24);
}

}  // namespace
}  // namespace blush
