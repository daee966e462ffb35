#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace blush {

// A bounding-box hierarchy over a triangle list, for finding the triangles near a point: a box
// query visits only the nodes whose boxes overlap it, so it costs about log(triangles) plus the
// triangles found. Built once per mesh shape (median split on the longest axis of the centres,
// leaves of up to 4 triangles), in whatever space the positions are given.
class TriangleTree {
public:
    // Replaces the tree with one over `indices` (three per triangle) into `positions`.
    // Triangles with an index past the positions or a non-finite corner are left out (the
    // others keep their numbers).
    void Build(std::span<const Vector3> positions, std::span<const std::uint32_t> indices);
    void Clear();

    // Appends to `found` the number (index / 3 in the list given to Build) of every triangle
    // whose bounding box overlaps the box min..max, each once; a node whose box lies inside
    // min..max gives all its triangles at once.
    void Query(const Vector3& min, const Vector3& max, std::vector<std::uint32_t>& found) const;

    // The same walk for callers that can take a whole node at once: every node whose box lies
    // inside min..max is offered to `whole(node)` first, and a node it takes (true) is done;
    // otherwise the walk goes on below it, and every triangle it finds (as Query would, each
    // once) goes to `each(triangle)`.
    template <class Whole, class Each>
    void Walk(const Vector3& min, const Vector3& max, Whole&& whole, Each&& each) const;
    // The numbers of every triangle below a node that Walk offered, and how many nodes there are
    // (node numbers run from 0 to NodeCount() - 1 and stay until the next Build).
    std::span<const std::uint32_t> NodeTriangles(std::uint32_t node) const {
        return {_triangles.data() + _nodes[node].entryFirst, _nodes[node].entryCount};
    }
    std::size_t NodeCount() const { return _nodes.size(); }

    bool Empty() const { return _nodes.empty(); }
    // The box around every triangle of the tree (only when it is not Empty()).
    const Vector3& BoundsMin() const { return _nodes.front().min; }
    const Vector3& BoundsMax() const { return _nodes.front().max; }
    int TriangleCount() const { return static_cast<int>(_entries.size()); }

private:
    // An inner node's children are `first` and `first + 1`; a leaf holds `count` triangles of
    // _entries from `first`.
    struct Node {
        Vector3 min;
        std::uint32_t first = 0;
        Vector3 max;
        std::uint32_t count = 0;
        // Every triangle below the node: _entries from entryFirst, entryCount of them.
        std::uint32_t entryFirst = 0;
        std::uint32_t entryCount = 0;
    };

    // A triangle's bounding box, with its number.
    struct Entry {
        Vector3 min;
        std::uint32_t triangle = 0;
        Vector3 max;
    };

    // Deep enough for any mesh the engine draws; a deeper split makes a larger leaf instead.
    static constexpr int kMaxDepth = 40;

    static bool Overlaps(const Vector3& aMin, const Vector3& aMax, const Vector3& bMin, const Vector3& bMax) {
        return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y &&
               aMin.z <= bMax.z && aMax.z >= bMin.z;
    }
    // Whether box inner lies inside box outer.
    static bool Contains(const Vector3& outerMin, const Vector3& outerMax, const Vector3& innerMin,
                         const Vector3& innerMax) {
        return outerMin.x <= innerMin.x && innerMax.x <= outerMax.x && outerMin.y <= innerMin.y &&
               innerMax.y <= outerMax.y && outerMin.z <= innerMin.z && innerMax.z <= outerMax.z;
    }

    std::vector<Node> _nodes;
    // In leaf order, and their numbers alone in the same order.
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _triangles;
};

template <class Whole, class Each>
void TriangleTree::Walk(const Vector3& min, const Vector3& max, Whole&& whole, Each&& each) const {
    if (_nodes.empty())
        return;
    std::uint32_t stack[2 * kMaxDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const std::uint32_t index = stack[--top];
        const Node& node = _nodes[index];
        if (!Overlaps(node.min, node.max, min, max))
            continue;
        const bool inside = Contains(min, max, node.min, node.max);
        if (inside && whole(index))
            continue;
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                if (inside || Overlaps(_entries[i].min, _entries[i].max, min, max))
                    each(_entries[i].triangle);
            }
        } else {
            stack[top++] = node.first;
            stack[top++] = node.first + 1;
        }
    }
}

}  // namespace blush
