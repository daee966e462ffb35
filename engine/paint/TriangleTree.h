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

    std::vector<Node> _nodes;
    // In leaf order.
    std::vector<Entry> _entries;
};

}  // namespace blush
