#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/makeup/hints/ParticleManager.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/makeup/hints/PuffScene.h"

namespace blush {
namespace {

using test::ExpectNear;

TEST(PaintPuffs, AHeldFingerOnTheBodyPuffsEveryTenthOfASecond) {
    test::PuffScene scene;
    scene.PointAt(scene.body);
    scene.Hold(true);
    scene.engine.Step();
    const std::int64_t started = scene.engine.Clock().FrameCount();
    scene.hub->InvokeStartMakeUp();
    const std::vector<std::int64_t> frames = scene.RunAndListPuffFrames(61);
    // At 60 frames a second, 0.1 s is six frames: the first puff six frames after the start.
    std::vector<std::int64_t> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back(started + 6 * i);
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(scene.log.Count(LogType::Error) + scene.log.Count(LogType::Exception), 0);
}

struct PuffCase {
    const char* name;
    bool onBody;   // pointing at the body, else at the pot
    bool held;
    bool started;  // StartMakeUp was raised
    int puffs;     // in one second
};

class PuffConditions : public ::testing::TestWithParam<PuffCase> {};

TEST_P(PuffConditions, OnlyAHeldFingerOnTheBodyAfterTheMakeUpStartsPuffs) {
    const PuffCase& c = GetParam();
    test::PuffScene scene;
    scene.PointAt(c.onBody ? scene.body : scene.pot);
    scene.Hold(c.held);
    if (c.started) scene.hub->InvokeStartMakeUp();
    scene.RunAndListPuffFrames(60);
    EXPECT_EQ(scene.PuffLines(), c.puffs);
    int active = 0;
    for (GameObject* copy : scene.Copies()) active += copy->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, c.puffs > 0 ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PuffConditions,
                         ::testing::Values(PuffCase{"BodyHeld", true, true, true, 10},
                                           PuffCase{"BodyNotHeld", true, false, true, 0},
                                           PuffCase{"PotHeld", false, true, true, 0},
                                           PuffCase{"BodyHeldBeforeTheStart", true, true, false, 0}),
                         [](const ::testing::TestParamInfo<PuffCase>& param) { return std::string(param.param.name); });

TEST(PaintPuffs, APuffAppearsAtTheTouchedPointInTheDetectedColourWithAlphaOneFifth) {
    test::PuffScene scene;
    scene.PointAt(scene.body);
    scene.Hold(true);
    scene.hub->InvokeStartMakeUp();
    ASSERT_EQ(scene.RunAndListPuffFrames(6).size(), 1u);
    GameObject* copy = scene.Copies().back();  // the one just handed out
    EXPECT_TRUE(copy->ActiveSelf());
    ExpectNear(copy->transform().Position(), {0.0f, 0.0f, 4.5f});  // the body's face towards the camera

    scene.engine.Step();
    const Color expected{0.2f, 0.4f, 0.6f, 0.2f};
    ASSERT_NE(copy->GetComponent<PoofParticle>(), nullptr);
    const auto& systems = copy->GetComponent<PoofParticle>()->ParticleSystems();
    ASSERT_EQ(systems.size(), 2u);
    for (const Ref<ParticleSystem>& system : systems) {
        ExpectNear(system->main().startColor, expected);
        ASSERT_GT(system->particleCount(), 0);
        for (const auto& particle : system->GetParticles()) ExpectNear(particle.color, expected);
    }
    // A new detected colour shows in the next puff.
    scene.detector->SetDetectedColor(Color{1.0f, 0.0f, 0.5f, 1.0f});
    ASSERT_EQ(scene.RunAndListPuffFrames(6).size(), 1u);
    ExpectNear(scene.Copies().back()->GetComponent<PoofParticle>()->ParticleSystems()[0]->main().startColor,
               Color{1.0f, 0.0f, 0.5f, 0.2f});
}

TEST(PaintPuffs, WithoutAPoofPoolThereIsOneErrorAndNoPuff) {
    test::PuffScene scene(2, false);
    scene.PointAt(scene.body);
    scene.Hold(true);
    scene.hub->InvokeStartMakeUp();
    scene.RunAndListPuffFrames(60);
    EXPECT_EQ(scene.PuffLines(), 0);
    EXPECT_EQ(scene.log.Count(LogType::Error), 1);
    EXPECT_TRUE(scene.log.Contains(LogType::Error, "\"Poof\""));
    EXPECT_EQ(scene.log.Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace blush
