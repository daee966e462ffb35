#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"
#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

constexpr const char* kArm = R"(
  {"name": "Arm", "children": [
    {"name": "Badge", "rotation": [0, 30, 0], "components": [{"type": "PreserveRotation"}]},
    {"name": "Sleeve", "rotation": [0, 30, 0]}]})";

TEST(PreserveRotation, KeepsItsWorldOrientationWhileItsParentTurns) {
    test::LevelProject project(kArm);
    project.EnterLevel();
    Transform& arm = project.engine->Find("/Arm")->transform();
    Transform& badge = *arm.Find("Badge");
    Transform& sleeve = *arm.Find("Sleeve");
    const Quaternion start = badge.Rotation();

    DORotate(arm, Vector3{20.0f, 90.0f, 0.0f}, 0.5f);
    for (int frame = 0; frame < 40; ++frame) {
        project.engine->Step();
        EXPECT_LT(Quaternion::Angle(badge.Rotation(), start), 0.01f) << frame;
    }
    EXPECT_GT(Quaternion::Angle(sleeve.Rotation(), start), 80.0f);
    arm.SetEulerAngles({0.0f, -45.0f, 10.0f});
    project.engine->Step();
    EXPECT_LT(Quaternion::Angle(badge.Rotation(), start), 0.01f);
}

}  // namespace
}  // namespace blush
