/*
 * Checks pools of particle effects, which on top of handing out copies start the effect and can
 * switch a finished one off again. The fixture's pooler sits on an inactive object: a test fills
 * its configured list first and then activates it, or activates it and adds pools directly.
 * Automatic switch-off works by checks at growing intervals of real time, so the tests run frames
 * and measure with the unscaled clock. The log capture covers the refused cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/pool/ParticlePooler.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class ParticlePools : public ::testing::Test {
protected:
    ParticlePools() {
        GameObject* object = GameObject::Create("Particles");
        object->SetActive(false);  // so the configured pools can be set before it wakes
        pooler = object->AddComponent<ParticlePooler>();
    }

    // An inactive effect template that plays `seconds` once (or loops).
    GameObject* Effect(const char* name, float seconds, bool loop) {
        GameObject* effect = GameObject::Create(name);
        effect->SetActive(false);
        auto* system = effect->AddComponent<ParticleSystem>();
        system->main().duration = seconds;
        system->main().loop = loop;
        system->main().startLifetime = 0.5f;
        return effect;
    }

    // Runs frames until the effect's object is switched off or `limit` seconds of real time
    // have passed; the real seconds that passed.
    double SecondsUntilOff(ParticleSystem& effect, double limit) {
        // Unscaled time goes on at the same rate whatever the time scale, so the limit also ends
        // the loop in slow motion.
        const double start = engine.Clock().UnscaledTime();
        while (effect.gameObject().ActiveSelf() && engine.Clock().UnscaledTime() - start < limit) engine.Step();
        return engine.Clock().UnscaledTime() - start;
    }

    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    ParticlePooler* pooler = nullptr;
};

TEST_F(ParticlePools, SpawningActivatesAndPlaysTheCopyAndAnUnknownTagIsLogged) {
    pooler->gameObject().SetActive(true);
    pooler->AddToPool("Sparkle", Effect("Sparkle", 1.0f, true), 2);
    ParticleSystem* first = pooler->Spawn("Sparkle", Vector3{0.0f, 1.0f, 0.0f});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().ActiveSelf());
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->gameObject().Parent(), &pooler->gameObject());
    // With two copies, the second spawn gives the other one and the third comes back to the first.
    EXPECT_NE(pooler->SpawnFromPool("Sparkle"), first);
    EXPECT_EQ(pooler->SpawnFromPool("Sparkle"), first);

    EXPECT_EQ(pooler->SpawnFromPool("Nope"), nullptr);
    // Exactly one line so far: the successful spawns logged nothing, and the unknown tag is
    // reported as plain information, not as a warning.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].type, LogType::Info);
    EXPECT_EQ(log.lines[0].text, "\"Nope\" tag doesn't exist!");

    pooler->AddToPool("Sparkle", Effect("Other", 1.0f, true), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Particles: \"Sparkle\" Tag has already exists! Skipped."));
    pooler->AddToPool("Plain", GameObject::Create("NoEffect"), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "the template of the pool \"Plain\" has no ParticleSystem on its root"));
    // A template without a ParticleSystem on its root is refused with an error, and its tag then
    // hands out nothing.
    EXPECT_EQ(pooler->SpawnFromPool("Plain"), nullptr);
}

struct DeactivateCase {
    const char* name;
    float timeScale;
    double switchedOffAt;  // real seconds after the spawn: the first check after the effect ended
};

class ParticleAutoDeactivate : public ParticlePools, public ::testing::WithParamInterface<DeactivateCase> {};

// The effect lasts 3 s of game time. At normal speed the check at 1.91 s finds it running and the
// one at 4.58 s switches it off; at half speed it is still running at 4.58 s, so the next check
// does it.
TEST_P(ParticleAutoDeactivate, SwitchesAFinishedEffectOffAtTheNextCheckInRealTime) {
    const DeactivateCase& row = GetParam();
    // The last field turns automatic switch-off on for this pool. The list must be set before the
    // activation below, which is when the pools are built from it.
    pooler->Pools = {{"Burst", nullptr, Effect("Burst", 3.0f, false), 1, true}};
    pooler->gameObject().SetActive(true);
    engine.Clock().SetTimeScale(row.timeScale);
    // Ten frames pass before the spawn, so a schedule counted from the pooler's activation instead
    // of the spawn would switch the effect off too early.
    engine.RunFrames(10);
    ParticleSystem* effect = pooler->SpawnFromPool("Burst");
    ASSERT_NE(effect, nullptr);
    const double start = engine.Clock().UnscaledTime();
    // Frames are 1/60 s of real time, so this stops about 0.1 s before the expected check: for
    // 4.58 s it runs 268 frames, or 4.47 s.
    engine.RunFrames(static_cast<int>((row.switchedOffAt - 0.1) * 60.0));
    EXPECT_TRUE(effect->isStopped());  // the effect ended long before this check
    EXPECT_TRUE(effect->gameObject().ActiveSelf()) << "switched off before the check";
    // Adds the time already run since the spawn to what the helper still has to wait; the limit of
    // 5 s keeps a failure from looping forever.
    const double off = engine.Clock().UnscaledTime() - start + SecondsUntilOff(*effect, 5.0);
    EXPECT_FALSE(effect->gameObject().ActiveSelf());
    EXPECT_GE(off, row.switchedOffAt - 1e-3);
    // Leaves room for about three frames, since the check can only happen on a frame boundary.
    EXPECT_LE(off, row.switchedOffAt + 0.05);
}

INSTANTIATE_TEST_SUITE_P(Scales, ParticleAutoDeactivate,
                         ::testing::Values(
                             // Checks at 0.5, 2^0.5 and 2^(2^0.5) seconds apart: 0.5, 1.91, 4.58.
                             DeactivateCase{"GameTime", 1.0f, 0.5 + std::sqrt(2.0) + std::pow(2.0, std::sqrt(2.0))},
                             // At half speed the effect runs 6 real seconds: the next check, 10.92.
                             DeactivateCase{"HalfSpeed", 0.5f,
                                            0.5 + std::sqrt(2.0) + std::pow(2.0, std::sqrt(2.0)) +
                                                std::pow(2.0, std::pow(2.0, std::sqrt(2.0)))}),
                         [](const ::testing::TestParamInfo<DeactivateCase>& row) { return row.param.name; });

TEST_F(ParticlePools, LoopingEffectsAndPoolsWithoutAutoDeactivateStayOn) {
    // The second entry repeats a tag, so the third pool is registered second: it keeps its own
    // setting (off), whatever the list holds at that position.
    pooler->Pools = {{"Loop", nullptr, Effect("Loop", 1.0f, true), 1, true},
                     {"Loop", nullptr, Effect("Again", 3.0f, false), 1, true},
                     {"Once", nullptr, Effect("Once", 1.0f, false), 1, false}};
    pooler->gameObject().SetActive(true);
    // AddToPool leaves automatic switch-off disabled unless the last argument asks for it, as the
    // next call does.
    pooler->AddToPool("Direct", Effect("Direct", 1.0f, false), 1);
    pooler->AddToPool("DirectAuto", Effect("DirectAuto", 1.0f, false), 1, true);
    // Loop, Once, Direct and DirectAuto; the repeated "Loop" is not counted.
    ASSERT_EQ(pooler->PoolDictionary().size(), 4u);
    ParticleSystem* looping = pooler->SpawnFromPool("Loop");
    ParticleSystem* once = pooler->SpawnFromPool("Once");
    ParticleSystem* direct = pooler->SpawnFromPool("Direct");
    ParticleSystem* directAuto = pooler->SpawnFromPool("DirectAuto");
    ASSERT_TRUE(looping && once && direct && directAuto);
    // Thirty seconds take in the checks at 0.5, 1.91, 4.58 and 10.92 s, so an effect still on
    // afterwards was left on by its setting or because it loops, not for lack of a check.
    engine.RunFrames(30 * 60);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_TRUE(looping->gameObject().ActiveSelf());
    EXPECT_TRUE(once->isStopped());
    EXPECT_TRUE(once->gameObject().ActiveSelf());
    EXPECT_TRUE(direct->gameObject().ActiveSelf());
    EXPECT_FALSE(directAuto->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace blush
