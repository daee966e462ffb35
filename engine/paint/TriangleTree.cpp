#include "engine/paint/TriangleTree.h"

#include <algorithm>
#include <cmath>

namespace blush {

namespace {

constexpr std::uint32_t kLeafSize = 8;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct Box {
    Vector3 min;
    Vector3 max;
};

}  // namespace

void TriangleTree::Clear() {
    _nodes.clear();
    _entries.clear();
    _triangles.clear();
}

void TriangleTree::Build(std::span<const Vector3> positions, std::span<const std::uint32_t> indices) {
    Clear();
    std::vector<Box> boxes;
    std::vector<Vector3> centres;
    std::vector<std::uint32_t> numbers;
    const std::size_t count = indices.size() / 3;
    for (std::size_t t = 0; t < count; ++t) {
        const std::uint32_t a = indices[3 * t], b = indices[3 * t + 1], c = indices[3 * t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        const Vector3 &pa = positions[a], &pb = positions[b], &pc = positions[c];
        if (!Finite(pa) || !Finite(pb) || !Finite(pc))
            continue;
        numbers.push_back(static_cast<std::uint32_t>(t));
        const Box box{Vector3::Min(pa, Vector3::Min(pb, pc)), Vector3::Max(pa, Vector3::Max(pb, pc))};
        centres.push_back((box.min + box.max) * 0.5f);
        boxes.push_back(box);
    }
    if (numbers.empty())
        return;

    // Sorting works on positions in `numbers`; `slot` maps them to the boxes.
    std::vector<std::uint32_t> slot(numbers.size());
    for (std::uint32_t i = 0; i < slot.size(); ++i)
        slot[i] = i;

    struct Work {
        std::uint32_t node;
        std::uint32_t first;
        std::uint32_t count;
        int depth;
    };
    _nodes.reserve(2 * numbers.size() / kLeafSize + 1);
    _nodes.push_back({});
    std::vector<Work> stack{{0, 0, static_cast<std::uint32_t>(slot.size()), 0}};
    while (!stack.empty()) {
        const Work work = stack.back();
        stack.pop_back();
        Vector3 min = boxes[slot[work.first]].min, max = boxes[slot[work.first]].max;
        Vector3 centreMin = centres[slot[work.first]], centreMax = centreMin;
        for (std::uint32_t i = work.first; i < work.first + work.count; ++i) {
            min = Vector3::Min(min, boxes[slot[i]].min);
            max = Vector3::Max(max, boxes[slot[i]].max);
            centreMin = Vector3::Min(centreMin, centres[slot[i]]);
            centreMax = Vector3::Max(centreMax, centres[slot[i]]);
        }
        Node& node = _nodes[work.node];
        node.min = min;
        node.max = max;
        node.entryFirst = work.first;
        node.entryCount = work.count;
        const Vector3 spread = centreMax - centreMin;
        const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
        if (work.count <= kLeafSize || work.depth >= kMaxDepth || spread[axis] <= 0.0f) {
            node.first = work.first;
            node.count = work.count;
            continue;
        }
        const auto begin = slot.begin() + work.first;
        const auto middle = begin + work.count / 2;
        std::nth_element(begin, middle, begin + work.count, [&](std::uint32_t a, std::uint32_t b) {
            return centres[a][axis] < centres[b][axis];
        });
        const auto children = static_cast<std::uint32_t>(_nodes.size());
        node.first = children;
        node.count = 0;
        _nodes.push_back({});
        _nodes.push_back({});
        const std::uint32_t half = work.count / 2;
        stack.push_back({children, work.first, half, work.depth + 1});
        stack.push_back({children + 1, work.first + half, work.count - half, work.depth + 1});
    }

    _entries.reserve(slot.size());
    _triangles.reserve(slot.size());
    for (const std::uint32_t i : slot) {
        _entries.push_back({boxes[i].min, numbers[i], boxes[i].max});
        _triangles.push_back(numbers[i]);
    }
}

void TriangleTree::Query(const Vector3& min, const Vector3& max, std::vector<std::uint32_t>& found) const {
    Walk(
        min, max,
        [&](std::uint32_t node) {
            const std::span<const std::uint32_t> triangles = NodeTriangles(node);
            found.insert(found.end(), triangles.begin(), triangles.end());
            return true;
        },
        [&](std::uint32_t triangle) { found.push_back(triangle); });
}

}  // namespace blush
