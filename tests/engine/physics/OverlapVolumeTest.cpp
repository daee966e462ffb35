#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Matrix4x4.h"
#include "engine/physics/OverlapVolume.h"

namespace blush {
namespace {

OverlapVolume Box(const Vector3& position, const Vector3& degrees, const Vector3& size) {
    return OverlapVolume::Box(Matrix4x4::TRS(position, Quaternion::Euler(degrees), Vector3::One),
                              Vector3::Zero, size);
}

struct OverlapCase {
    const char* label;
    OverlapVolume a;
    OverlapVolume b;
    bool overlaps;

    friend void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.label; }
};

class OverlapVolumes : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapVolumes, OverlapIsDecidedBothWays) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps);
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps);
}

// Two thin rods crossing at right angles, each turned 45 degrees about its own length, one
// lifted by `lift` along y. Only the cross product of their lengths (y) can separate them: a test
// of face normals alone would find them overlapping.
OverlapCase Rods(const char* label, float lift, bool overlaps) {
    const Vector3 rod{4.0f, 0.2f, 0.2f};
    return {label, Box({0, 0, 0}, {45, 0, 0}, rod), Box({0, lift, 0}, {45, 90, 0}, rod), overlaps};
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapVolumes,
    ::testing::Values(
        OverlapCase{"BoxesApart", Box({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
                    Box({1.1f, 0, 0}, {0, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"BoxesTouching", Box({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
                    Box({1, 0, 0}, {0, 0, 0}, {1, 1, 1}), true},
        // Turned 45 degrees, the second box's corner reaches sqrt(2) / 2 towards the first.
        OverlapCase{"CornerReaches", Box({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
                    Box({1.15f, 0, 0}, {0, 0, 45}, {1, 1, 1}), true},
        OverlapCase{"CornerShort", Box({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
                    Box({1.25f, 0, 0}, {0, 0, 45}, {1, 1, 1}), false},
        // Diagonal neighbours whose world-aligned outlines overlap but whose faces do not meet.
        OverlapCase{"DiagonalFaces", Box({0, 0, 0}, {0, 0, 45}, {1, 1, 1}),
                    Box({1.2f, 1.2f, 0}, {0, 0, 45}, {1, 1, 1}), false},
        Rods("RodsCrossing", 0.25f, true), Rods("RodsEdgeApart", 0.30f, false),
        // A flat box (a quad's bounds) still separates along its outline.
        OverlapCase{"FlatBeside", OverlapVolume::AxisAligned(Bounds{{0, 0, 0}, {1, 1, 0}}),
                    Box({1.5f, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
        OverlapCase{"FlatThrough", OverlapVolume::AxisAligned(Bounds{{0, 0, 0}, {1, 1, 0}}),
                    Box({0.5f, 0.5f, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        OverlapCase{"SpheresApart", OverlapVolume::Sphere({0, 0, 0}, 1),
                    OverlapVolume::Sphere({2.1f, 0, 0}, 1), false},
        OverlapCase{"SpheresTouching", OverlapVolume::Sphere({0, 0, 0}, 1),
                    OverlapVolume::Sphere({0, 2, 0}, 1), true},
        // Off a box's corner: inside the box's outline grown by the radius, yet apart.
        OverlapCase{"SphereOffCorner", OverlapVolume::Sphere({0.85f, 0.85f, 0.85f}, 0.5f),
                    Box({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"SphereOnFace", OverlapVolume::Sphere({0.9f, 0, 0}, 0.5f),
                    Box({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"SphereInTurnedBox", OverlapVolume::Sphere({0.75f, 0, 0}, 0.1f),
                    Box({0, 0, 0}, {0, 0, 45}, {1, 1, 1}), true},
        OverlapCase{"SphereBesideTurnedBox", OverlapVolume::Sphere({0.6f, 0.6f, 0}, 0.1f),
                    Box({0, 0, 0}, {0, 0, 45}, {1, 1, 1}), false},
        OverlapCase{"NothingOverlapsNone", OverlapVolume{}, Box({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
                    false}),
    [](const ::testing::TestParamInfo<OverlapCase>& param) {
        return std::string(param.param.label);
    });

}  // namespace
}  // namespace blush
