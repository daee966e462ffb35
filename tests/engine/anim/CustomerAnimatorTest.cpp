/*
 * Plays the "CustomerAnimator" controller on a test character and checks the pose that comes out
 * on its parts. The fixture loads the controller into an Animator; the tests set triggers or
 * "Speed", run frames so that the transitions can play out, then read the state name, the height
 * of the body and the directions of limbs and head. Directions are taken in the character's own
 * space, with y up and z forward, so they do not depend on where the character stands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The customer's controller as the game ships it, on a character of parts.
class CustomerPoses : public ::testing::Test {
protected:
    // The engine member is already built when this body runs, so the character is created inside
    // it.
    CustomerPoses() {
        character = test::MakeCharacter();
        animator = character->AddComponent<Animator>();
        animator->SetController(engine.Loaded().Load<AnimatorController>("CustomerAnimator").Get());
    }

    // The path is relative to the character and must name an existing part, because the result is
    // dereferenced.
    Transform& Part(const char* path) { return *character->transform().Find(path); }
    // Where a limb that hangs down at rest points now, in the character's space.
    Vector3 LimbDirection(const char* path) {
        // The part's rotation takes down into world space and the character's inverse brings it
        // back. A hanging limb gives y = -1, one pointing straight forward gives z = 1.
        return character->transform().InverseTransformDirection(Part(path).TransformDirection(Vector3::Down));
    }
    Vector3 HeadUp() {
        return character->transform().InverseTransformDirection(Part("Body/Head").TransformDirection(Vector3::Up));
    }

    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    GameObject* character = nullptr;
    Animator* animator = nullptr;
};

TEST_F(CustomerPoses, TheControllerLoadsWithTheCustomersParameters) {
    ASSERT_NE(animator->controller(), nullptr);
    const auto parameters = animator->parameters();
    // Four triggers and the "Speed" float.
    ASSERT_EQ(parameters.size(), 5u);
    for (const char* trigger : {"Walking", "MakeUp", "Dance", "Fail"}) {
        const auto found = std::find_if(parameters.begin(), parameters.end(),
                                        [&](const auto& parameter) { return parameter.name == trigger; });
        ASSERT_NE(found, parameters.end()) << trigger;
        EXPECT_EQ(found->type, AnimatorParameterType::Trigger) << trigger;
    }
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
    engine.RunFrames(30);
    EXPECT_EQ(animator->CurrentStateName(), "standing");
    EXPECT_NEAR(Part("Body").LocalPosition().y, 1.0f, 0.02f);
    EXPECT_LT(LimbDirection("Body/LegL").y, -0.99f);  // legs straight down
    // The message is evaluated only on failure, when there is at least one line for front() to
    // return.
    EXPECT_EQ(log.lines.size(), 0u) << log.lines.front().text;
}

TEST_F(CustomerPoses, WalkingSwingsTheLegsInOppositePhase) {
    animator->SetTrigger("Walking");
    engine.RunFrames(30);
    EXPECT_EQ(animator->CurrentStateName(), "walking");
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step();
        const float left = LimbDirection("Body/LegL").z;
        const float right = LimbDirection("Body/LegR").z;
        // Near the vertical both values are close to zero and their signs mean little, so opposite
        // phase is checked only once the left leg has clearly swung: 0.2 and -0.2 give -0.04.
        if (std::abs(left) > 0.05f) {
            EXPECT_LT(left * right, 0.0f) << "frame " << frame;
        }
        widest = std::max(widest, std::abs(left));
    }
    // The z of a unit direction is the sine of the swing: 0.35 is about 20 degrees, while 25
    // degrees would give 0.42.
    EXPECT_GT(widest, 0.35f);  // a stride of about 25 degrees each way
    // Stopping the walk ("Speed" 0, as at the end of the walk out) stands the customer still.
    animator->SetFloat("Speed", 0.0f);
    engine.RunFrames(30);
    EXPECT_EQ(animator->CurrentStateName(), "standing");
}

TEST_F(CustomerPoses, SeatedLowersTheHipsAndPutsTheThighsForward) {
    animator->SetTrigger("Walking");
    engine.RunFrames(60);
    animator->SetTrigger("MakeUp");
    engine.RunFrames(60);
    EXPECT_EQ(animator->CurrentStateName(), "seated");
    EXPECT_NEAR(Part("Body").LocalPosition().y, 0.55f, 1e-3f);
    // 0.95 allows the thigh about 18 degrees away from straight forward.
    EXPECT_GT(LimbDirection("Body/LegL").z, 0.95f);
    EXPECT_GT(LimbDirection("Body/LegR").z, 0.95f);
    EXPECT_LT(HeadUp().z, 0.0f);  // chin up, towards the make-up artist
}

TEST_F(CustomerPoses, FailingDropsTheHeadAndDancingRaisesTheArms) {
    // From standing straight to the chair, without the walk that the seated test takes first.
    animator->SetTrigger("MakeUp");
    engine.RunFrames(30);
    animator->SetTrigger("Fail");
    engine.RunFrames(120);
    EXPECT_EQ(animator->CurrentStateName(), "failing");
    EXPECT_GT(HeadUp().z, 0.4f);                       // head hangs forward
    EXPECT_GT(LimbDirection("Body/ArmR").y, 0.3f);     // a hand raised to the face
    EXPECT_NEAR(Part("Body").LocalPosition().y, 0.55f, 1e-3f);  // still in the chair

    // Set while still failing in the chair, so the body also has to rise from 0.55 to its standing
    // height.
    animator->SetTrigger("Dance");
    engine.RunFrames(60);
    EXPECT_EQ(animator->CurrentStateName(), "dancing");
    // A hanging arm has y = -1; 0.45 is about 27 degrees above the horizontal.
    EXPECT_GT(LimbDirection("Body/ArmL").y, 0.45f);
    EXPECT_GT(LimbDirection("Body/ArmR").y, 0.45f);
    EXPECT_GT(Part("Body").LocalPosition().y, 0.99f);
    EXPECT_EQ(log.lines.size(), 0u);
}

}  // namespace
}  // namespace blush
