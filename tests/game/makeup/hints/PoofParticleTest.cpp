#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneBuilder.h"
#include "game/makeup/hints/PoofParticle.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/makeup/hints/PuffScene.h"

namespace blush {
namespace {

using test::ExpectNear;

// The live particles of a puff's root system, its active child's and its inactive child's.
std::vector<int> Counts(const GameObject& puff) {
    std::vector<int> counts;
    counts.push_back(puff.GetComponent<ParticleSystem>()->particleCount());
    for (const auto& child : puff.Children()) counts.push_back(child->GetComponent<ParticleSystem>()->particleCount());
    return counts;
}

TEST(PoofParticles, AReusedPuffPlaysEachOfItsSystemsOncePerActivation) {
    test::PuffScene scene(2);
    scene.PointAt(scene.body);
    scene.Hold(true);
    scene.hub->InvokeStartMakeUp();
    // Twelve puffs from two copies: each copy is reused six times.
    for (int puff = 0; puff < 12; ++puff) {
        SCOPED_TRACE("puff " + std::to_string(puff));
        ASSERT_NE(scene.FramesUntilPuff(6), -1);
        GameObject* copy = scene.Copies().back();
        ASSERT_NE(copy->GetComponent<PoofParticle>(), nullptr);
        scene.engine.Step();  // the burst comes out in the next frame
        EXPECT_EQ(Counts(*copy), (std::vector<int>{test::kRootBurst, test::kChildBurst, 0}));
        EXPECT_EQ(copy->GetComponent<PoofParticle>()->ParticleSystems().size(), 2u);
        // Fresh particles: the reused copy restarted instead of keeping its last puff's.
        for (const Ref<ParticleSystem>& system : copy->GetComponent<PoofParticle>()->ParticleSystems()) {
            for (const auto& particle : system->GetParticles()) {
                EXPECT_LT(particle.startLifetime - particle.remainingLifetime, 0.05f);
            }
        }
    }
}

TEST(PoofParticles, EachActivationRestartsTheEffectInTheDetectedColour) {
    test::PuffScene scene;
    GameObject* puff = Instantiate(*scene.poofTemplate);
    ASSERT_NE(puff, nullptr);
    for (int activation = 0; activation < 5; ++activation) {
        SCOPED_TRACE("activation " + std::to_string(activation));
        const Color detected{0.1f * static_cast<float>(activation), 0.5f, 0.9f, 1.0f};
        scene.detector->SetDetectedColor(detected);
        puff->SetActive(true);
        scene.engine.RunFrames(3);
        EXPECT_EQ(Counts(*puff), (std::vector<int>{test::kRootBurst, test::kChildBurst, 0}));
        for (const Ref<ParticleSystem>& system : puff->GetComponent<PoofParticle>()->ParticleSystems()) {
            for (const auto& particle : system->GetParticles()) {
                ExpectNear(particle.color, Color{detected.r, detected.g, detected.b, 0.2f});
            }
        }
        puff->SetActive(false);
    }
    EXPECT_EQ(scene.log.Count(LogType::Error) + scene.log.Count(LogType::Exception), 0);
}

TEST(PoofParticles, WithoutADetectedColourThePuffPlaysInItsOwnColoursWithOneError) {
    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    GameObject* puff = GameObject::Create("Poof");
    test::AddBurst(*puff, test::kRootBurst)->main().startColor = Color::Green;
    puff->AddComponent<PoofParticle>();
    for (int activation = 0; activation < 3; ++activation) {
        engine.RunFrames(2);
        EXPECT_EQ(puff->GetComponent<ParticleSystem>()->particleCount(), test::kRootBurst);
        EXPECT_EQ(puff->GetComponent<ParticleSystem>()->main().startColor, Color::Green);
        puff->SetActive(false);
        puff->SetActive(true);
    }
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "no DetectColorManager"));
}

}  // namespace
}  // namespace blush
