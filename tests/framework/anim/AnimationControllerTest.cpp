/*
 * Checks that TestAnimation maps each AnimationType to the hash of the animator parameter with the
 * same name, and that its Set calls reach the animator through that map. The map is built, or an
 * error logged, while the component is being added, so the Animator and its controller have to be
 * on the object first. The next engine.Step() runs Start, which sets Attack, Speed and State. When
 * the parameter count does not match the enum, the map stays empty and each Set call logs an error
 * instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/anim/AnimationController.h"
#include "framework/anim/TestAnimation.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using Type = AnimatorParameterType;

class AnimationControllers : public ::testing::Test {
protected:
    // An object with an animator whose controller has `parameters`.
    GameObject* Animated(std::vector<AnimatorController::Parameter> parameters) {
        // The list is filled before the caller adds TestAnimation, because adding it compares the
        // number of parameters with the enum.
        controller->parameters = std::move(parameters);
        GameObject* object = GameObject::Create("Hero");
        object->AddComponent<Animator>()->SetController(controller.get());
        return object;
    }

    Engine engine{test::QuietOptions()};
    // Has to stay below engine: members are constructed in declaration order, and the capture is
    // built from the engine.
    test::LogCapture log{engine};
    std::unique_ptr<AnimatorController> controller = std::make_unique<AnimatorController>();
};

TEST_F(AnimationControllers, WithoutAnAnimatorLogsAnimatorIsNull) {
    auto* animation = GameObject::Create("Hero")->AddComponent<TestAnimation>();
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.lines[0].text, "Animator is null");
    EXPECT_TRUE(animation->GetHashDictionary().empty());
}

TEST_F(AnimationControllers, MapsEachTypeToTheHashOfItsNameAndTestAnimationSetsItsParameters) {
    // Six parameters match the six enum values, so the count check passes. State starts at 3 and
    // Health at 100, so the later writes of 0 and 42 show up as real changes.
    GameObject* hero = Animated({{"State", Type::Int, 3.0f},
                                 {"Jump", Type::Trigger, 0.0f},
                                 {"Attack", Type::Trigger, 0.0f},
                                 {"Success", Type::Bool, 0.0f},
                                 {"Speed", Type::Float, 0.0f},
                                 {"Health", Type::Float, 100.0f}});
    auto* animation = hero->AddComponent<TestAnimation>();
    const auto& hashes = animation->GetHashDictionary();
    ASSERT_EQ(hashes.size(), 6u);
    EXPECT_EQ(hashes.at(AnimationType::State), Animator::StringToHash("State"));
    EXPECT_EQ(hashes.at(AnimationType::Health), Animator::StringToHash("Health"));
    EXPECT_TRUE(animation->GetAnimator() == hero->GetComponent<Animator>());

    engine.Step();  // TestAnimation's Start
    Animator& animator = *hero->GetComponent<Animator>();
    // A trigger that has been set and not yet consumed reads as true through GetBool.
    EXPECT_TRUE(animator.GetBool("Attack"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(animator.GetInteger("State"), 0);
    animation->SetBool(AnimationType::Success, true);
    animation->SetFloat(AnimationType::Health, 42.0f);
    animation->SetTrigger(AnimationType::Jump);
    EXPECT_TRUE(animator.GetBool("Success"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Health"), 42.0f);
    EXPECT_TRUE(animator.GetBool("Jump"));
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(AnimationControllers, ADifferentParameterCountLeavesTheMapEmptyAndSetsNothing) {
    // Both names are valid, but two parameters against six enum values fail the count check, so
    // not even these two are mapped.
    GameObject* hero = Animated({{"Attack", Type::Trigger, 0.0f}, {"Speed", Type::Float, 0.0f}});
    auto* animation = hero->AddComponent<TestAnimation>();
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.lines[0].text, "Animator parameter count is not equal to enum");
    EXPECT_TRUE(animation->GetHashDictionary().empty());

    engine.Step();  // Start tries three Set calls
    Animator& animator = *hero->GetComponent<Animator>();
    EXPECT_FALSE(animator.GetBool("Attack"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);
    // One error from adding the component plus one for each of the three calls in Start: 1 + 3 =
    // 4.
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_TRUE(log.Contains(LogType::Error, "SetTrigger: no animator parameter hash for AnimationType Attack"));
    EXPECT_TRUE(log.Contains(LogType::Error, "SetFloat: no animator parameter hash for AnimationType Speed"));
    EXPECT_TRUE(log.Contains(LogType::Error, "SetInt: no animator parameter hash for AnimationType State"));
    EXPECT_EQ(log.Count(LogType::Warning), 0);  // the animator was never asked
}

}  // namespace
}  // namespace blush
