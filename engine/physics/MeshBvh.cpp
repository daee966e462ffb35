/*
 * Builds a bounding-volume tree over a mesh's triangles and finds the nearest one a ray hits.
 * Build filters the triangles, boxes each one and hands them to Builder, which splits the list
 * top-down and reorders it so that a node covers one contiguous run. Raycast walks the nodes
 * nearer child first and shortens its range at each accepted hit, so farther boxes drop out. The
 * two share a rule: Builder stops splitting at kMaxDepth, and Raycast sizes its fixed stack by it.
 */
#include "engine/physics/MeshBvh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace blush {

namespace {

// Centroids are sorted into this many slices per axis, which gives 15 candidate planes between
// them.
constexpr int kBins = 16;
// Nodes up to this size are never split.
constexpr std::uint32_t kMaxLeafSize = 4;
// Leaves at most this large are kept when splitting would not pay by the surface-area cost.
constexpr std::uint32_t kCheapLeafSize = 8;
// Cost of visiting a node, relative to one triangle test.
constexpr float kTraversalCost = 1.0f;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Half the surface is enough, since areas are only compared with or divided by each other. A box
// of 1 by 2 by 3 gives 2 + 6 + 3 = 11.
float HalfArea(const Vector3& min, const Vector3& max) {
    const Vector3 e = max - min;
    return e.x * e.y + e.y * e.z + e.z * e.x;
}

// The ray's reciprocal direction for slab tests, with zero components made tiny instead, so a
// slab test never multiplies zero by infinity.
Vector3 SafeInverse(const Vector3& direction) {
    // The sign is kept, even that of a negative zero, and 1 / 1e-30 still fits in a float.
    auto inverse = [](float d) {
        constexpr float kTiny = 1e-30f;
        if (std::fabs(d) < kTiny)
            d = std::signbit(d) ? -kTiny : kTiny;
        return 1.0f / d;
    };
    return {inverse(direction.x), inverse(direction.y), inverse(direction.z)};
}

// Where the ray enters the box, when it does so before `limit`.
inline bool EnterBox(const Vector3& min, const Vector3& max, const Vector3& origin,
                     const Vector3& inverse, float limit, float& enter) {
    // The ray's parameter at the two planes of each axis; a negative direction swaps their order,
    // which the min and max below sort out.
    const float x1 = (min.x - origin.x) * inverse.x, x2 = (max.x - origin.x) * inverse.x;
    const float y1 = (min.y - origin.y) * inverse.y, y2 = (max.y - origin.y) * inverse.y;
    const float z1 = (min.z - origin.z) * inverse.z, z2 = (max.z - origin.z) * inverse.z;
    // The 0 makes a ray that starts inside the box enter at once, and rules out boxes behind the
    // origin, whose exit is negative.
    const float entry = std::max({std::min(x1, x2), std::min(y1, y2), std::min(z1, z2), 0.0f});
    // Widened by a few float roundings, so a ray grazing a box's face is not lost.
    constexpr float kRounding = 1.0f + 4.0f * 1.2e-7f;
    const float exit = std::min({std::max(x1, x2), std::max(y1, y2), std::max(z1, z2)}) * kRounding;
    enter = entry;
    if (entry > limit)
        return false;
    return entry <= exit;
}

}  // namespace

// Builds the node list top-down from one work stack, so a deep tree cannot exhaust the call
// stack.
class MeshBvh::Builder {
public:
    // The boxes must be in the same order as the tree's triangles, because one index serves all
    // the arrays.
    Builder(MeshBvh& bvh, std::vector<Vector3> mins, std::vector<Vector3> maxs)
        : _bvh(bvh), _mins(std::move(mins)), _maxs(std::move(maxs)) {
        _centroids.reserve(_mins.size());
        for (std::size_t i = 0; i < _mins.size(); ++i)
            _centroids.push_back((_mins[i] + _maxs[i]) * 0.5f);
    }

    void Run() {
        const auto count = static_cast<std::uint32_t>(_bvh._triangles.size());
        // Only an estimate, 51 nodes for 100 triangles; the vector grows past it when needed.
        _bvh._nodes.reserve(count * 2 / kMaxLeafSize + 1);
        _bvh._nodes.push_back(Node{});
        _bvh._nodes[0].first = 0;
        _bvh._nodes[0].count = count;
        struct Work {
            std::uint32_t node;
            int depth;
        };
        std::vector<Work> work{{0, 0}};
        while (!work.empty()) {
            const Work item = work.back();
            work.pop_back();
            _bvh._depth = std::max(_bvh._depth, item.depth);
            FitBounds(item.node);
            std::uint32_t leftCount = 0;
            // At the depth limit a node stays a leaf however many triangles it holds.
            if (item.depth >= kMaxDepth || !ChooseSplit(item.node, leftCount))
                continue;
            // A copy, because the two push_back calls may move the nodes and leave a reference
            // dangling.
            const Node node = _bvh._nodes[item.node];
            const auto left = static_cast<std::uint32_t>(_bvh._nodes.size());
            _bvh._nodes.push_back(Node{{}, node.first, {}, leftCount});
            _bvh._nodes.push_back(Node{{}, node.first + leftCount, {}, node.count - leftCount});
            // From here `first` means the left child's node index instead of a triangle, and the
            // zero count below marks the node as inner. Leaves always hold triangles, so the two
            // cannot be confused.
            _bvh._nodes[item.node].first = left;
            _bvh._nodes[item.node].count = 0;
            work.push_back({left + 1, item.depth + 1});
            work.push_back({left, item.depth + 1});
        }
    }

private:
    // Must run before ChooseSplit, which divides by this box's area. The inverted infinite box
    // makes the first triangle set both corners.
    void FitBounds(std::uint32_t nodeIndex) {
        Node& node = _bvh._nodes[nodeIndex];
        Vector3 min{Mathf::kInfinity, Mathf::kInfinity, Mathf::kInfinity};
        Vector3 max = -min;
        for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
            min = Vector3::Min(min, _mins[i]);
            max = Vector3::Max(max, _maxs[i]);
        }
        node.min = min;
        node.max = max;
    }

    // Partitions the node's triangles by the cheapest binned split; false when it stays a leaf.
    bool ChooseSplit(std::uint32_t nodeIndex, std::uint32_t& leftCount) {
        const Node node = _bvh._nodes[nodeIndex];
        if (node.count <= kMaxLeafSize)
            return false;
        const std::uint32_t begin = node.first, end = node.first + node.count;
        // The bins span the centroids, not the triangle boxes, so no slices are spent on room
        // where no centroid lies.
        Vector3 cmin = _centroids[begin], cmax = _centroids[begin];
        for (std::uint32_t i = begin; i < end; ++i) {
            cmin = Vector3::Min(cmin, _centroids[i]);
            cmax = Vector3::Max(cmax, _centroids[i]);
        }

        float bestCost = Mathf::kInfinity;
        int bestAxis = -1, bestSplit = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float extent = cmax[axis] - cmin[axis];
            // With no spread on this axis the scale would divide by zero and no plane could
            // separate anything; the negated test also turns away NaN.
            if (!(extent > 0.0f))
                continue;
            struct Bin {
                Vector3 min{Mathf::kInfinity, Mathf::kInfinity, Mathf::kInfinity};
                Vector3 max{-Mathf::kInfinity, -Mathf::kInfinity, -Mathf::kInfinity};
                std::uint32_t count = 0;
            };
            std::array<Bin, kBins> bins{};
            // With an extent of 8 the scale is 2, so a centroid 3 past the minimum falls in bin 6.
            // The one at the maximum computes 16 and is clamped to 15.
            const float scale = kBins / extent;
            for (std::uint32_t i = begin; i < end; ++i) {
                Bin& bin =
                    bins[static_cast<std::size_t>(BinOf(_centroids[i][axis], cmin[axis], scale))];
                bin.min = Vector3::Min(bin.min, _mins[i]);
                bin.max = Vector3::Max(bin.max, _maxs[i]);
                ++bin.count;
            }
            // Sweep from the right to get the cost of every right-hand side, then from the left.
            std::array<float, kBins> rightCost{};
            Bin right;
            // rightCost[b] covers bins b to 15, so a split after bin b pairs with rightCost[b +
            // 1]. Bin 0 is left out because the right side never holds everything.
            for (int b = kBins - 1; b > 0; --b) {
                right.min = Vector3::Min(right.min, bins[static_cast<std::size_t>(b)].min);
                right.max = Vector3::Max(right.max, bins[static_cast<std::size_t>(b)].max);
                right.count += bins[static_cast<std::size_t>(b)].count;
                rightCost[static_cast<std::size_t>(b)] =
                    right.count ? HalfArea(right.min, right.max) * static_cast<float>(right.count)
                                : 0.0f;
            }
            Bin left;
            for (int b = 0; b < kBins - 1; ++b) {
                left.min = Vector3::Min(left.min, bins[static_cast<std::size_t>(b)].min);
                left.max = Vector3::Max(left.max, bins[static_cast<std::size_t>(b)].max);
                left.count += bins[static_cast<std::size_t>(b)].count;
                // A side without triangles is no split, and its inverted box would give a
                // meaningless area.
                if (left.count == 0 || left.count == node.count)
                    continue;
                // Area stands for the chance that a ray enters a side, and the count for the tests
                // it then costs.
                const float cost = HalfArea(left.min, left.max) * static_cast<float>(left.count) +
                                   rightCost[static_cast<std::size_t>(b) + 1];
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = axis;
                    bestSplit = b;
                }
            }
        }

        if (bestAxis < 0) {
            // Every centroid in one place: halve the list so leaves stay small.
            leftCount = node.count / 2;
            // At least five triangles reach this point, so neither half is empty, and any order
            // will do.
            return true;
        }
        const float parentArea = HalfArea(node.min, node.max);
        // With a parent half area of 10, and three triangles each in halves of 4 and 5, bestCost
        // is 27 and the split costs 1 + 2.7 = 3.7. That beats testing all six, so the node is
        // split. Nodes above kCheapLeafSize are split whatever the cost.
        const float splitCost = kTraversalCost + (parentArea > 0.0f ? bestCost / parentArea : 0.0f);
        if (node.count <= kCheapLeafSize && splitCost >= static_cast<float>(node.count))
            return false;

        const float extent = cmax[bestAxis] - cmin[bestAxis];
        // Must equal the scale used for binning, so that each triangle lands on the side the sweep
        // counted it on and neither side comes out empty.
        const float scale = kBins / extent;
        std::uint32_t i = begin, j = end;
        // Everything before i belongs left and everything from j on belongs right. After a swap
        // the triangle now at i has not been looked at, so i stays.
        while (i < j) {
            if (BinOf(_centroids[i][bestAxis], cmin[bestAxis], scale) <= bestSplit) {
                ++i;
            } else {
                --j;
                Swap(i, j);
            }
        }
        leftCount = i - begin;
        return true;
    }

    static int BinOf(float value, float min, float scale) {
        return std::clamp(static_cast<int>((value - min) * scale), 0, kBins - 1);
    }

    // All four arrays move together, since nodes address them by position. The corner indices stay
    // put because they are looked up by the triangle's original number.
    void Swap(std::uint32_t a, std::uint32_t b) {
        std::swap(_bvh._triangles[a], _bvh._triangles[b]);
        std::swap(_mins[a], _mins[b]);
        std::swap(_maxs[a], _maxs[b]);
        std::swap(_centroids[a], _centroids[b]);
    }

    MeshBvh& _bvh;
    // Working data for the build, gone with the Builder; the tree keeps only node boxes.
    std::vector<Vector3> _mins;
    std::vector<Vector3> _maxs;
    std::vector<Vector3> _centroids;
};

void MeshBvh::Clear() {
    _nodes.clear();
    _triangles.clear();
    _corners.clear();
    _depth = 0;
}

// One or two leftover indices at the end are ignored. If no triangle is usable the tree stays
// without nodes, and GetBounds and Raycast test for that.
void MeshBvh::Build(std::span<const Vector3> positions, std::span<const std::uint32_t> indices) {
    Clear();
    std::vector<Vector3> mins, maxs;
    const std::size_t triangleCount = indices.size() / 3;
    _triangles.reserve(triangleCount);
    mins.reserve(triangleCount);
    maxs.reserve(triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const std::uint32_t a = indices[3 * t], b = indices[3 * t + 1], c = indices[3 * t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        const Vector3 &p0 = positions[a], &p1 = positions[b], &p2 = positions[c];
        // One infinite corner would stretch the box of every node above it.
        if (!Finite(p0) || !Finite(p1) || !Finite(p2))
            continue;
        // The original number goes along because skipped triangles leave gaps: if number 1 is
        // dropped, number 2 is stored second but still reports 2.
        _triangles.push_back({p0, p1 - p0, p2 - p0, static_cast<std::int32_t>(t)});
        mins.push_back(Vector3::Min(p0, Vector3::Min(p1, p2)));
        maxs.push_back(Vector3::Max(p0, Vector3::Max(p1, p2)));
    }
    if (_triangles.empty())
        return;
    // The full list, skipped triangles included, so that three times the original number finds the
    // corners directly.
    _corners.assign(indices.begin(),
                    indices.begin() + static_cast<std::ptrdiff_t>(triangleCount * 3));
    Builder(*this, std::move(mins), std::move(maxs)).Run();
}

Bounds MeshBvh::GetBounds() const {
    if (_nodes.empty())
        return Bounds{};
    return Bounds::FromMinMax(_nodes[0].min, _nodes[0].max);
}

// `hit` is written only when a triangle is accepted. Distances count in lengths of `direction`, so
// they are plain distances only for a unit vector.
bool MeshBvh::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      Hit& hit) const {
    // Written as a negation so that a NaN maxDistance is refused as well.
    if (_nodes.empty() || direction.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f))
        return false;
    const Vector3 inverse = SafeInverse(direction);
    float best = maxDistance;
    const Triangle* nearest = nullptr;

    // Each level pops one node and pushes at most two, so the depth bounds the stack.
    struct Pending {
        std::uint32_t node;
        float enter;
    };
    // Going down a level takes one entry off and adds at most two, a net gain of one, so kMaxDepth
    // + 2 entries are enough.
    std::array<Pending, kMaxDepth + 2> stack;
    std::size_t top = 0;
    float enter = 0.0f;
    if (!EnterBox(_nodes[0].min, _nodes[0].max, origin, inverse, best, enter))
        return false;
    stack[top++] = {0, enter};
    while (top > 0) {
        const Pending pending = stack[--top];
        // A hit found since this node was pushed may lie before it.
        if (nearest && pending.enter > best)
            continue;
        const Node& node = _nodes[pending.node];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const Triangle& tri = _triangles[i];
                float t = 0.0f, u = 0.0f, v = 0.0f;
                if (!RayTriangle(origin, direction, tri.v0, tri.edge1, tri.edge2, t, u, v))
                    continue;
                // maxDistance itself is in range; later hits must be strictly nearer.
                if (nearest ? t >= best : t > best)
                    continue;
                // `best` now also limits the box tests, so nodes entered beyond this hit are
                // dropped.
                nearest = &tri;
                best = t;
                hit.distance = t;
                hit.triangle = tri.index;
                hit.u = u;
                hit.v = v;
            }
            continue;
        }
        // Visit the nearer child first: push it last.
        const Node& a = _nodes[node.first];
        const Node& b = _nodes[node.first + 1];
        float enterA = 0.0f, enterB = 0.0f;
        const bool hitA = EnterBox(a.min, a.max, origin, inverse, best, enterA);
        const bool hitB = EnterBox(b.min, b.max, origin, inverse, best, enterB);
        if (hitA && hitB) {
            // A hit in the nearer child often shortens the range enough to discard the other when
            // it is popped.
            if (enterA <= enterB) {
                stack[top++] = {node.first + 1, enterB};
                stack[top++] = {node.first, enterA};
            } else {
                stack[top++] = {node.first, enterA};
                stack[top++] = {node.first + 1, enterB};
            }
        } else if (hitA) {
            stack[top++] = {node.first, enterA};
        } else if (hitB) {
            stack[top++] = {node.first + 1, enterB};
        }
    }
    if (!nearest)
        return false;
    // Done once, after the walk, because only the final nearest triangle needs its corners and
    // normal.
    const auto first = static_cast<std::size_t>(nearest->index) * 3;
    hit.vertices[0] = _corners[first];
    hit.vertices[1] = _corners[first + 1];
    hit.vertices[2] = _corners[first + 2];
    // Not unit length: the cross product is as long as twice the triangle's area, and its side
    // follows the corner order.
    hit.faceNormal = Vector3::Cross(nearest->edge1, nearest->edge2);
    return true;
}

}  // namespace blush
