#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <vector>

#include "engine/math/Random.h"
#include "engine/paint/TriangleTree.h"

namespace blush {
namespace {

// The comparisons are inclusive, so boxes that only touch count as overlapping, and the tree is
// held to the same rule.
bool BoxesOverlap(const Vector3& aMin, const Vector3& aMax, const Vector3& bMin, const Vector3& bMax) {
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

TEST(TriangleTree, AQueryFindsExactlyTheTrianglesWhoseBoxesOverlapEachOnce) {
    Random random(7);
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t t = 0; t < 2000; ++t) {
        const Vector3 centre{random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f)};
        for (int corner = 0; corner < 3; ++corner) {
            positions.push_back(centre + Vector3{random.Range(-0.2f, 0.2f), random.Range(-0.2f, 0.2f),
                                                 random.Range(-0.2f, 0.2f)});
            // Corners are not shared, so triangle t owns positions 3t to 3t + 2; the check below
            // relies on this and reads the positions without the indices.
            indices.push_back(static_cast<std::uint32_t>(positions.size() - 1));
        }
    }
    TriangleTree tree;
    tree.Build(positions, indices);
    ASSERT_EQ(tree.TriangleCount(), 2000);

    for (int query = 0; query < 50; ++query) {
        const Vector3 centre{random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f)};
        const Vector3 half{random.Range(0.05f, 1.0f), random.Range(0.05f, 1.0f), random.Range(0.05f, 1.0f)};
        std::vector<std::uint32_t> found;
        tree.Query(centre - half, centre + half, found);
        const std::set<std::uint32_t> unique(found.begin(), found.end());
        // The set drops repeats, so equal sizes mean that no triangle came back twice.
        ASSERT_EQ(unique.size(), found.size()) << "a triangle was reported twice";
        for (std::uint32_t t = 0; t < 2000; ++t) {
            const Vector3 &a = positions[3 * t], &b = positions[3 * t + 1], &c = positions[3 * t + 2];
            const Vector3 min = Vector3::Min(a, Vector3::Min(b, c)), max = Vector3::Max(a, Vector3::Max(b, c));
            ASSERT_EQ(unique.count(t) == 1, BoxesOverlap(min, max, centre - half, centre + half))
                << "triangle " << t << " in query " << query;
        }
    }
}

TEST(TriangleTree, AWalkThatTakesSmallNodesWholeMeetsWhatAQueryFinds) {
    Random random(11);
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t t = 0; t < 1000; ++t) {
        const Vector3 centre{random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), random.Range(-1.0f, 1.0f)};
        for (int corner = 0; corner < 3; ++corner) {
            positions.push_back(centre + Vector3{random.Range(-0.3f, 0.3f), random.Range(-0.3f, 0.3f), 0.0f});
            indices.push_back(static_cast<std::uint32_t>(positions.size() - 1));
        }
    }
    TriangleTree tree;
    tree.Build(positions, indices);
    for (int query = 0; query < 30; ++query) {
        const Vector3 centre{random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), 0.0f};
        const Vector3 half{random.Range(0.5f, 4.0f), random.Range(0.5f, 4.0f), 2.0f};
        std::vector<std::uint32_t> found;
        tree.Query(centre - half, centre + half, found);
        std::vector<std::uint32_t> walked;
        int wholeNodes = 0;
        tree.Walk(
            centre - half, centre + half,
            [&](std::uint32_t node) {
                EXPECT_LT(node, tree.NodeCount());
                const std::span<const std::uint32_t> triangles = tree.NodeTriangles(node);
                if (triangles.size() > 16)
                    return false;
                walked.insert(walked.end(), triangles.begin(), triangles.end());
                ++wholeNodes;
                return true;
            },
            [&](std::uint32_t triangle) { walked.push_back(triangle); });
        std::sort(found.begin(), found.end());
        std::sort(walked.begin(), walked.end());
        EXPECT_EQ(walked, found) << "query " << query;
        if (found.size() > 100) {
            EXPECT_GT(wholeNodes, 0) << "query " << query;
        }
    }
}

TEST(TriangleTree, BadTrianglesAreLeftOutAndTheOthersKeepTheirNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vector3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {nan, 0, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
    // Triangle 0 is good, 1 has an index past the positions, 2 a NaN corner, 3 is good.
    const std::vector<std::uint32_t> indices{0, 1, 2, 0, 1, 99, 0, 3, 2, 4, 5, 6};
    TriangleTree tree;
    tree.Build(positions, indices);
    EXPECT_EQ(tree.TriangleCount(), 2);
    std::vector<std::uint32_t> found;
    tree.Query({-10, -10, -10}, {10, 10, 10}, found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::uint32_t>{0, 3}));
    found.clear();
    // Triangle 3 starts at 5 on each axis and so reaches into this box, while triangle 0 ends at
    // 1.
    tree.Query({4.5f, 4.5f, 4.5f}, {5.5f, 5.5f, 5.5f}, found);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{3}));

    tree.Build(positions, {});
    EXPECT_TRUE(tree.Empty());
    found.clear();
    // The same wide box found two triangles before, so an empty result shows that the rebuild
    // dropped them.
    tree.Query({-10, -10, -10}, {10, 10, 10}, found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace blush
