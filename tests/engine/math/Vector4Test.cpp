/*
 * Checks Vector4's indexing, comparison and geometric helpers, mostly through w, the component
 * that code written for three would forget.
 */
#include "engine/math/Vector4.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/math/TextForm.h"

namespace blush {
namespace {

TEST(Vector4, IndexCoversFourComponentsOnly) {
    Vector4 v{1.0f, 2.0f, 3.0f, 4.0f};
    v[3] = 9.0f;
    EXPECT_EQ(v.w, 9.0f);
    EXPECT_EQ(v[2], 3.0f);
    EXPECT_THROW(static_cast<void>(v[4]), std::out_of_range);
    EXPECT_THROW(static_cast<void>(v[-1]), std::out_of_range);
}

TEST(Vector4, EqualityIsApproximate) {
    const Vector4 v{1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_TRUE(v == (v + Vector4{0.0f, 0.0f, 0.0f, 1e-6f}));
    // A difference in w alone must break equality, so it takes part in the comparison.
    EXPECT_FALSE(v == (v + Vector4{0.0f, 0.0f, 0.0f, 2e-5f}));
    EXPECT_FALSE(v.ExactlyEquals(v + Vector4{0.0f, 0.0f, 0.0f, 1e-6f}));
}

TEST(Vector4, NormalizedMoveTowardsAndProject) {
    EXPECT_EQ((Vector4{0.0f, 0.0f, 0.0f, -2.0f}.Normalized()), (Vector4{0.0f, 0.0f, 0.0f, -1.0f}));
    // A length of 1e-6 is too short to normalize and gives exactly zero.
    EXPECT_TRUE((Vector4{0.0f, 0.0f, 0.0f, 1e-6f}.Normalized().ExactlyEquals(Vector4::Zero)));
    EXPECT_EQ(Vector4::MoveTowards(Vector4::Zero, {0.0f, 0.0f, 0.0f, 10.0f}, 3.0f),
              (Vector4{0.0f, 0.0f, 0.0f, 3.0f}));
    // The dot product 8 over the squared length 4 gives 2, times w 2 gives 4.
    EXPECT_EQ(Vector4::Project({1.0f, 2.0f, 3.0f, 4.0f}, {0.0f, 0.0f, 0.0f, 2.0f}),
              (Vector4{0.0f, 0.0f, 0.0f, 4.0f}));
    // Four differences of 1 give the square root of 4.
    EXPECT_FLOAT_EQ(Vector4::Distance(Vector4::Zero, Vector4::One), 2.0f);
}

}  // namespace
}  // namespace blush
