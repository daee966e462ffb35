/*
 * Builds finger paths as plain geometry in screen pixels, without touching the engine. The
 * functions share no state, but their results fit together: the rect from Covered can go to
 * Passes, and the corners from Passes to Resample, which cuts them into steps for single frames.
 */
#include "app/host/AutoplayStroke.h"

#include <algorithm>
#include <cmath>

namespace blush {

namespace {

// Positions from `first` to `last` (either order) at most `spacing` apart, both ends included;
// with `halfShift` the inner ones sit halfway between those of the plain set.
std::vector<float> Lines(float first, float last, float spacing, bool halfShift) {
    const float extent = std::abs(last - first);
    if (extent <= 0.0f) return {first};
    const int count = std::max(2, 1 + static_cast<int>(std::ceil(extent / spacing)));
    const float gap = (last - first) / static_cast<float>(count - 1);
    std::vector<float> lines{first};
    // In that example the shifted set is 0, 12.5, 37.5, 62.5, 87.5 and 100, one line more than the
    // plain one, as both edges stay.
    if (halfShift) {
        for (int k = 0; k < count - 1; ++k) lines.push_back(first + gap * (static_cast<float>(k) + 0.5f));
    } else {
        for (int k = 1; k < count - 1; ++k) lines.push_back(first + gap * static_cast<float>(k));
    }
    lines.push_back(last);
    return lines;
}

}  // namespace

std::vector<Vector2> AutoplayStroke::Passes(const Rect& rect, float spacing, int passes) {
    const float xMin = std::min(rect.XMin(), rect.XMax()), xMax = std::max(rect.XMin(), rect.XMax());
    const float yMin = std::min(rect.YMin(), rect.YMax()), yMax = std::max(rect.YMin(), rect.YMax());
    const float largest = std::max(xMax - xMin, yMax - yMin);
    // Spacing 500 on a rect 100 wide becomes 100. The floor of 1 is applied last, so it wins on
    // tiny rects and keeps a spacing of 0 from dividing by zero in Lines.
    const float gap = std::max(1.0f, largest > 0.0f ? std::min(spacing, largest) : spacing);
    std::vector<Vector2> path;
    for (int pass = 0; pass < std::max(1, passes); ++pass) {
        const bool columns = pass % 2 == 1;
        // Passes 0 and 1 are plain rows and columns, 2 and 3 the shifted ones, and pass 4 repeats
        // pass 0.
        const bool halfShift = (pass / 2) % 2 == 1;
        // Rows go from the top down, columns from the left; each line runs back the other way.
        const std::vector<float> lines =
            columns ? Lines(xMin, xMax, gap, halfShift) : Lines(yMax, yMin, gap, halfShift);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Turning round on each line lets the finger go on along the edge to the next one.
            // Each pass starts at the top left, so the path also crosses the rect from wherever
            // the last pass ended.
            const bool forward = i % 2 == 0;
            if (columns) {
                path.push_back({lines[i], forward ? yMax : yMin});
                path.push_back({lines[i], forward ? yMin : yMax});
            } else {
                path.push_back({forward ? xMin : xMax, lines[i]});
                path.push_back({forward ? xMax : xMin, lines[i]});
            }
        }
    }
    return path;
}

Rect AutoplayStroke::Covered(const Rect& rect, float coverage, Vector2 shift) {
    const float share = std::clamp(coverage, 0.0f, 1.0f);
    const Vector2 size{rect.width * share, rect.height * share};
    // Half the space left over, so a shift of 1 or -1 brings the edges together without leaving
    // the rect. At width 100 and coverage 0.8 the centre moves by 10 at most.
    const Vector2 room{(rect.width - size.x) * 0.5f, (rect.height - size.y) * 0.5f};
    const Vector2 centre = rect.Center() + Vector2{room.x * std::clamp(shift.x, -1.0f, 1.0f),
                                                   room.y * std::clamp(shift.y, -1.0f, 1.0f)};
    return Rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

std::vector<Vector2> AutoplayStroke::Resample(const std::vector<Vector2>& path, float step) {
    std::vector<Vector2> points;
    if (path.empty()) return points;
    // The floor of half a pixel keeps a zero or negative step from breaking the division below.
    const float stride = std::max(step, 0.5f);
    points.push_back(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vector2 from = path[i - 1], to = path[i];
        const float length = (to - from).Magnitude();
        // A length of 10 with a stride of 4 gives 3 equal pieces of 3.33. Two equal points still
        // give one piece, so a repeated corner costs a frame with no movement.
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / stride)));
        for (int piece = 1; piece <= pieces; ++piece)
            points.push_back(from + (to - from) * (static_cast<float>(piece) / static_cast<float>(pieces)));
    }
    return points;
}

}  // namespace blush
