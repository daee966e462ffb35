/*
 * Checks how the autoplay stroke is built: parallel passes over a rectangle, the smaller rectangle
 * that a coverage share leaves, and the resampling of a path into short steps. The pass tests rely
 * on two things: a path holds two points per line, and a call with more passes starts with the
 * points of a call with fewer. They cut out a later pass by skipping as many points as the shorter
 * path has.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/host/AutoplayStroke.h"

namespace blush {
namespace {

// The y of the rows (or x of the columns) a path's lines run along, in order.
std::vector<float> LinesOf(const std::vector<Vector2>& path, bool columns) {
    // Takes the first point of each pair, which is enough because both ends of a line share the
    // coordinate asked for. Comparing i + 1 with the size, not i with size - 1, keeps an empty
    // path from wrapping the unsigned count.
    std::vector<float> lines;
    for (std::size_t i = 0; i + 1 < path.size(); i += 2) lines.push_back(columns ? path[i].x : path[i].y);
    return lines;
}

struct PassCase {
    Rect rect;
    float spacing;
};

class Passes : public ::testing::TestWithParam<PassCase> {};

TEST_P(Passes, RowsThenColumnsCoverTheRectEdgeToEdgeWithinTheSpacing) {
    const PassCase& c = GetParam();
    const std::vector<Vector2> rows = AutoplayStroke::Passes(c.rect, c.spacing, 1);
    const std::vector<Vector2> both = AutoplayStroke::Passes(c.rect, c.spacing, 2);
    // Must stop the test here: without extra points the slice below would be empty, and front()
    // and back() on its lines would be undefined.
    ASSERT_GT(both.size(), rows.size());
    const std::vector<Vector2> columns(both.begin() + static_cast<std::ptrdiff_t>(rows.size()), both.end());
    for (const Vector2& point : both) {
        EXPECT_GE(point.x, c.rect.XMin() - 1e-3f);
        EXPECT_LE(point.x, c.rect.XMax() + 1e-3f);
        EXPECT_GE(point.y, c.rect.YMin() - 1e-3f);
        EXPECT_LE(point.y, c.rect.YMax() + 1e-3f);
    }
    // Rows from the top down to the bottom edge, each running across the whole width.
    const std::vector<float> ys = LinesOf(rows, false);
    EXPECT_FLOAT_EQ(ys.front(), c.rect.YMax());
    EXPECT_FLOAT_EQ(ys.back(), c.rect.YMin());
    // The spacing is an upper limit, not an exact step. A height of 400 at spacing 33 is no whole
    // number of steps, yet both edges must still get a row.
    for (std::size_t i = 1; i < ys.size(); ++i) EXPECT_LE(ys[i - 1] - ys[i], c.spacing + 1e-3f);
    EXPECT_FLOAT_EQ(std::abs(rows[1].x - rows[0].x), c.rect.width);
    // Columns from the left to the right edge.
    const std::vector<float> xs = LinesOf(columns, true);
    EXPECT_FLOAT_EQ(xs.front(), c.rect.XMin());
    EXPECT_FLOAT_EQ(xs.back(), c.rect.XMax());
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i] - xs[i - 1], c.spacing + 1e-3f);
}

// The last case has a spacing of 40 on a 5 by 5 rectangle, so a line on both edges is required
// even where one step would overshoot the whole area.
INSTANTIATE_TEST_SUITE_P(AutoplayStroke, Passes,
                         ::testing::Values(PassCase{{100, 200, 300, 120}, 20.0f}, PassCase{{0, 0, 50, 400}, 33.0f},
                                           PassCase{{10, 10, 5, 5}, 40.0f}));

TEST(AutoplayStroke, TheThirdPassRunsBetweenTheRowsOfTheFirst) {
    const Rect rect{0, 0, 100, 100};
    const std::vector<Vector2> first = AutoplayStroke::Passes(rect, 20.0f, 1);
    const std::vector<Vector2> three = AutoplayStroke::Passes(rect, 20.0f, 3);
    const std::size_t second = AutoplayStroke::Passes(rect, 20.0f, 2).size();
    const std::vector<Vector2> third(three.begin() + static_cast<std::ptrdiff_t>(second), three.end());
    const std::vector<float> plain = LinesOf(first, false), shifted = LinesOf(third, false);
    // The shifted rows lie half a spacing off: 100 - 10 = 90, then steps of 20 down to 10. The
    // edge rows at 100 and 0 stay, so the third pass has seven rows against six.
    ASSERT_EQ(plain, (std::vector<float>{100, 80, 60, 40, 20, 0}));
    EXPECT_EQ(shifted, (std::vector<float>{100, 90, 70, 50, 30, 10, 0}));
}

TEST(AutoplayStroke, ARectWithoutHeightGetsOneRowThroughItsMiddle) {
    const std::vector<Vector2> path = AutoplayStroke::Passes({10, 50, 80, 0}, 5.0f, 1);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], (Vector2{10, 50}));
    EXPECT_EQ(path[1], (Vector2{90, 50}));
}

struct CoverCase {
    float coverage;
    Vector2 shift;
    Rect covered;
};

class Covered : public ::testing::TestWithParam<CoverCase> {};

// The shift is a share of the free margin on either side of the centred result. At coverage 0.5 a
// 200 by 100 rectangle leaves margins of 50 and 25, so shift (1, -1) moves the origin from (150,
// 125) to (200, 100). At full coverage there is no margin and the shift has no effect.
TEST_P(Covered, TakesTheShareOfTheRectMovedIntoTheRoomLeft) {
    const Rect rect{100, 100, 200, 100};
    const Rect got = AutoplayStroke::Covered(rect, GetParam().coverage, GetParam().shift);
    const Rect& want = GetParam().covered;
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

INSTANTIATE_TEST_SUITE_P(AutoplayStroke, Covered,
                         ::testing::Values(CoverCase{1.0f, {0.7f, -0.3f}, {100, 100, 200, 100}},
                                           CoverCase{0.5f, {0.0f, 0.0f}, {150, 125, 100, 50}},
                                           CoverCase{0.5f, {1.0f, -1.0f}, {200, 100, 100, 50}},
                                           CoverCase{0.0f, {0.0f, 0.0f}, {200, 150, 0, 0}}));

TEST(AutoplayStroke, ResamplingKeepsEveryCornerAndStepsEvenly) {
    const std::vector<Vector2> path = {{0, 0}, {100, 0}, {100, 30}};
    const std::vector<Vector2> points = AutoplayStroke::Resample(path, 12.0f);
    EXPECT_EQ(points.front(), path.front());
    EXPECT_EQ(points.back(), path.back());
    // Searches by equality, so the corner itself has to be among the points, not merely one close
    // to it.
    EXPECT_NE(std::find(points.begin(), points.end(), path[1]), points.end());
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LE((points[i] - points[i - 1]).Magnitude(), 12.0f + 1e-3f);
    EXPECT_EQ(points.size(), 1u + 9u + 3u);  // ceil(100 / 12) and ceil(30 / 12) pieces
}

}  // namespace
}  // namespace blush
