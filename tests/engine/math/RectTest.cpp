/*
 * Checks how Rect treats its edges, overlap, setters and normalized coordinates, with cases held
 * in small tables. SCOPED_TRACE names the failing row, and TextForm.h supplies the stream
 * operators that print the vectors and rectangles there.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include "engine/math/TextForm.h"

namespace blush {
namespace {

TEST(Rect, ContainsIncludesMinimumEdgesOnly) {
    const Rect rect{1.0f, 2.0f, 3.0f, 4.0f};  // x 1..4, y 2..6
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{1.0f, 2.0f}, true},    {{2.5f, 4.0f}, true},  {{3.999f, 5.999f}, true},
        {{4.0f, 3.0f}, false},   {{2.0f, 6.0f}, false}, {{0.999f, 3.0f}, false},
        {{2.0f, 1.999f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        EXPECT_EQ(rect.Contains(c.point), c.inside);
    }
    // A negative size spans the other way from the corner.
    const Rect flipped{4.0f, 6.0f, -3.0f, -4.0f};
    // Here x runs from 4 down to 1 and y from 6 down to 2, so 2.5 is inside while 4.5 lies beyond
    // the corner.
    EXPECT_TRUE(flipped.Contains({2.5f, 4.0f}));
    EXPECT_FALSE(flipped.Contains({4.5f, 4.0f}));
}

TEST(Rect, OverlapsNeedsSharedInterior) {
    const Rect rect{0.0f, 0.0f, 2.0f, 2.0f};
    struct Case {
        Rect other;
        bool overlaps;
    };
    // A shared edge is not an overlap: the fourth case starts at x 2, just where rect ends. The
    // last one has a negative size, spans 1..3 and so shares 1..2.
    const Case cases[] = {
        {{1.0f, 1.0f, 2.0f, 2.0f}, true},   {{0.5f, 0.5f, 0.5f, 0.5f}, true},
        {{-1.0f, -1.0f, 4.0f, 4.0f}, true}, {{2.0f, 0.0f, 1.0f, 2.0f}, false},
        {{0.0f, -1.0f, 2.0f, 1.0f}, false}, {{3.0f, 3.0f, 1.0f, 1.0f}, false},
        {{3.0f, 3.0f, -2.0f, -2.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        EXPECT_EQ(rect.Overlaps(c.other), c.overlaps);
        EXPECT_EQ(c.other.Overlaps(rect), c.overlaps);
    }
}

TEST(Rect, EdgesCenterAndSetters) {
    Rect rect = Rect::MinMaxRect(1.0f, 2.0f, 5.0f, 8.0f);
    EXPECT_EQ(rect, (Rect{1.0f, 2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(rect.XMax(), 5.0f);
    EXPECT_EQ(rect.YMax(), 8.0f);
    EXPECT_TRUE(rect.Center().ExactlyEquals({3.0f, 5.0f}));
    // The right edge stays at 5, so raising the left from 1 to 2 cuts the width from 4 to 3.
    rect.SetXMin(2.0f);
    EXPECT_EQ(rect, (Rect{2.0f, 2.0f, 3.0f, 6.0f}));
    rect.SetYMax(10.0f);
    EXPECT_EQ(rect.height, 8.0f);
    // The size is kept and the corner moves to minus half of it, -3/2 and -8/2.
    rect.SetCenter({0.0f, 0.0f});
    EXPECT_EQ(rect, (Rect{-1.5f, -4.0f, 3.0f, 8.0f}));
}

TEST(Rect, NormalizedCoordinatesRoundTripAndClamp) {
    const Rect rect{10.0f, 20.0f, 100.0f, 50.0f};
    struct Case {
        Vector2 normalized;
        Vector2 point;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {10.0f, 20.0f}},
        {{1.0f, 1.0f}, {110.0f, 70.0f}},
        {{0.25f, 0.5f}, {35.0f, 45.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normalized);
        EXPECT_EQ(Rect::NormalizedToPoint(rect, c.normalized), c.point);
        EXPECT_EQ(Rect::PointToNormalized(rect, c.point), c.normalized);
    }
    // Input is clamped to 0..1 first: 2 becomes 1 and gives 110, -1 becomes 0 and gives 20.
    EXPECT_EQ(Rect::NormalizedToPoint(rect, {2.0f, -1.0f}), (Vector2{110.0f, 20.0f}));
    EXPECT_EQ(Rect::PointToNormalized(rect, {500.0f, -500.0f}), (Vector2{1.0f, 0.0f}));
    // A rectangle without size has nothing to divide by, and must give zero instead of NaN.
    EXPECT_EQ(Rect::PointToNormalized(Rect{5.0f, 5.0f, 0.0f, 0.0f}, {9.0f, 9.0f}), Vector2::Zero);
}

}  // namespace
}  // namespace blush
