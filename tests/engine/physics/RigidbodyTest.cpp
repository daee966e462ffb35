/*
 * Steps an engine frame by frame and compares the velocity and position of bodies with values
 * worked out by hand. A test creates bodies through the fixture, sets them up, calls Step or
 * RunFrames and checks the result. The expectations rest on a fixed frame of 1/60 s and on
 * velocity being updated before position within a step.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Compares with a tolerance because repeated float steps add up rounding errors.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Rigidbodies : public ::testing::Test {
protected:
    Rigidbody* Body(const Vector3& position = Vector3::Zero) {
        GameObject* object = GameObject::Create("Body");
        object->transform().SetPosition(position);
        return object->AddComponent<Rigidbody>();
    }

    // The frame length the expected values assume; the falling-body test checks the engine's clock
    // against it.
    static constexpr float kStep = 1.0f / 60.0f;
    Engine engine{test::QuietOptions()};
};

TEST_F(Rigidbodies, AFallingBodyFollowsVelocityEqualsGravityTimesTime) {
    Rigidbody* body = Body({0.0f, 100.0f, 0.0f});
    for (int frame = 1; frame <= 120; ++frame) {
        engine.Step();
        const float t = static_cast<float>(engine.Clock().GameTime());
        EXPECT_NEAR(t, frame * kStep, 1e-6f);
        ASSERT_NEAR(body->Velocity().y, -9.81f * t, 1e-4f) << "frame " << frame;
    }
    // Each step moves by the new velocity: y drops by g dt^2 n (n + 1) / 2.
    const float n = 120.0f;
    // With n = 120 the drop is 9.81 * 7260 / 3600, about 19.78. That is a little more than the
    // 19.62 of continuous motion over two seconds, since each step already moves at its final
    // speed.
    EXPECT_NEAR(body->Position().y, 100.0f - 9.81f * kStep * kStep * n * (n + 1.0f) / 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(body->Velocity().x, 0.0f);
}

TEST_F(Rigidbodies, GravityIsPerEngineAndBodiesMayIgnoreIt) {
    EXPECT_EQ(Physics::Gravity(), (Vector3{0.0f, -9.81f, 0.0f}));
    Physics::SetGravity({1.0f, 0.0f, 0.0f});
    Rigidbody* drifting = Body();
    Rigidbody* floating = Body();
    floating->SetUseGravity(false);
    Rigidbody* kinematic = Body();
    kinematic->SetIsKinematic(true);
    engine.RunFrames(60);
    // Sixty frames make one second, so a pull of 1 along x gives a speed of 1.
    EXPECT_NEAR(drifting->Velocity().x, 1.0f, 1e-4f);
    ExpectNear(floating->Position(), Vector3::Zero);
    ExpectNear(kinematic->Position(), Vector3::Zero);
    {
        // Made while the fixture's engine, with its changed gravity, is still alive. The static
        // call then answers for the newer engine and finds the default.
        Engine next{test::QuietOptions()};
        EXPECT_EQ(Physics::Gravity(), (Vector3{0.0f, -9.81f, 0.0f}));  // a new run starts afresh
    }
}

TEST_F(Rigidbodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        Vector3 beforeStep;  // velocity at once
        Vector3 afterStep;
    };
    // Mass 2, a push of (6, 0, 0), one step of 1/60 s without gravity.
    const Case cases[] = {
        {ForceMode::Force, {0, 0, 0}, {6.0f / 2.0f * kStep, 0, 0}},
        {ForceMode::Acceleration, {0, 0, 0}, {6.0f * kStep, 0, 0}},
        {ForceMode::Impulse, {3, 0, 0}, {3, 0, 0}},
        {ForceMode::VelocityChange, {6, 0, 0}, {6, 0, 0}},
    };
    for (const Case& c : cases) {
        Rigidbody* body = Body();
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        body->AddForce({6.0f, 0.0f, 0.0f}, c.mode);
        // Impulse and VelocityChange act at once: 6 / 2 = 3 and 6. Force and Acceleration wait for
        // the step, which turns them into 6 / 2 / 60 = 0.05 and 6 / 60 = 0.1.
        ExpectNear(body->Velocity(), c.beforeStep);
        engine.Step();
        ExpectNear(body->Velocity(), c.afterStep);
        engine.Step();
        ExpectNear(body->Velocity(), c.afterStep);  // a force lasts one step
        // Both steps moved at the final speed, even the first: a force changes the velocity before
        // that step's move.
        ExpectNear(body->Position(), c.afterStep * (2.0f * kStep));
        Destroy(&body->gameObject());
    }
    Rigidbody* kinematic = Body();
    kinematic->SetIsKinematic(true);
    // A kinematic body ignores even an impulse, which otherwise acts at once.
    kinematic->AddForce({6.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_EQ(kinematic->Velocity(), Vector3::Zero);
}

TEST_F(Rigidbodies, DragSlowsByOnePlusDragTimesTheStep) {
    Rigidbody* body = Body();
    body->SetUseGravity(false);
    body->SetDrag(3.0f);
    body->SetVelocity({0.0f, 0.0f, 10.0f});
    engine.Step();
    // The divisor is 1 + 3 / 60 = 1.05, giving about 9.524. Dividing by a number of at least 1 can
    // slow a body but not turn it round, however large the drag.
    EXPECT_NEAR(body->Velocity().z, 10.0f / (1.0f + 3.0f * kStep), 1e-4f);
}

TEST_F(Rigidbodies, MovePositionTakesEffectAtTheNextStepInsteadOfThatStepsMove) {
    Rigidbody* body = Body();
    body->SetUseGravity(false);
    body->SetVelocity({0.0f, 0.0f, 6.0f});
    body->MovePosition({5.0f, 0.0f, 0.0f});
    ExpectNear(body->Position(), Vector3::Zero);
    engine.Step();
    // z stays 0 because the requested position replaces this step's travel. The velocity itself is
    // kept and carries the body on by 6 / 60 = 0.1 in the next step.
    ExpectNear(body->Position(), {5.0f, 0.0f, 0.0f});
    engine.Step();
    ExpectNear(body->Position(), {5.0f, 0.0f, 6.0f * kStep});

    body->SetIsKinematic(true);
    body->MovePosition({0.0f, 1.0f, 0.0f});
    engine.Step();
    ExpectNear(body->Position(), {0.0f, 1.0f, 0.0f});
    engine.Step();
    // The move is used up by one step, so a second step leaves the body where it is.
    ExpectNear(body->Position(), {0.0f, 1.0f, 0.0f});
}

TEST_F(Rigidbodies, NothingMovesWhileSwitchedOffOrWhenTimeStands) {
    Rigidbody* body = Body();
    body->SetEnabled(false);
    engine.RunFrames(10);
    ExpectNear(body->Position(), Vector3::Zero);
    body->SetEnabled(true);
    // With a scale of 0 the frames still run but no game time passes, so gravity adds nothing.
    engine.Clock().SetTimeScale(0.0f);
    engine.RunFrames(10);
    ExpectNear(body->Position(), Vector3::Zero);
    engine.Clock().SetTimeScale(1.0f);
    engine.Step();
    EXPECT_LT(body->Position().y, 0.0f);
}

TEST_F(Rigidbodies, MassAndDragRefuseValuesThatCannotBeIntegrated) {
    Rigidbody* body = Body();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A push is divided by the mass, so zero has no usable result, and NaN would spread to
    // velocity and position.
    for (const float mass : {0.0f, -1.0f, nan, Mathf::kInfinity}) {
        EXPECT_THROW(body->SetMass(mass), std::invalid_argument);
    }
    for (const float drag : {-0.1f, nan, Mathf::kInfinity}) {
        EXPECT_THROW(body->SetDrag(drag), std::invalid_argument);
    }
    // A refused value leaves the earlier one in place, here the defaults of 1 and 0.
    EXPECT_FLOAT_EQ(body->Mass(), 1.0f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.0f);
}

}  // namespace
}  // namespace blush
