#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace blush {

// The finger's path when it paints a region on screen: passes over a rect, each pass a zigzag
// of lines `spacing` pixels apart at most from one edge to the opposite one. Even passes run in
// rows from the top down, odd passes in columns from the left, and every second pass of a kind
// is shifted by half a spacing, so that repeated passes fill in between the lines.
class AutoplayStroke {
public:
    // The corner points of the zigzag; a rect without height (or width) gets one line through
    // its middle. At least one pass; `spacing` at most the rect's size (below 1 pixel: 1).
    static std::vector<Vector2> Passes(const Rect& rect, float spacing, int passes);

    // The part of `rect` that a player covers: `coverage` (0..1) of its width and height,
    // moved off centre by `shift` (each -1..1) times the room left.
    static Rect Covered(const Rect& rect, float coverage, Vector2 shift);

    // Points along a path at most `step` pixels apart, ending on its last point, so that moving
    // the finger one point per frame gives an even speed.
    static std::vector<Vector2> Resample(const std::vector<Vector2>& path, float step);
};

}  // namespace blush
