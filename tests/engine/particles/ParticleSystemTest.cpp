#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

// GoogleTest creates a new fixture for each test, so each starts with an engine that has run no
// frames.
class Particles : public ::testing::Test {
protected:
    // A system on an inactive object, set up by the test and then switched on.
    ParticleSystem* MakeSystem(float duration, bool loop, float rate, float lifetime = 10.0f) {
        GameObject* object = GameObject::Create("Effect");
        // Switched off before the component is added, so the system cannot start playing on its
        // default settings.
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->main().duration = duration;
        system->main().loop = loop;
        system->main().startLifetime = lifetime;
        system->emission().rateOverTime = rate;
        return system;
    }

    // Runs whole frames until `seconds` of game time have passed since now.
    void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }

    Engine engine{test::QuietOptions()};
};

TEST_F(Particles, ANonLoopingSystemStopsByItselfAfterItsDurationAndItsParticlesLiveOn) {
    ParticleSystem* system = MakeSystem(1.0f, false, 20.0f, 0.5f);
    EXPECT_TRUE(system->isStopped());
    system->gameObject().SetActive(true);  // plays on awake
    EXPECT_TRUE(system->isPlaying());
    RunSeconds(0.9);
    EXPECT_TRUE(system->isPlaying());
    RunSeconds(0.2);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(system->isStopped());
    const int left = system->particleCount();
    EXPECT_GT(left, 0);
    RunSeconds(0.2);
    EXPECT_LT(system->particleCount(), left);  // no new ones, the old ones dying
    RunSeconds(0.5);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());
}

TEST_F(Particles, ALoopingSystemNeverStopsByItselfAndStopEndsOnlyTheEmission) {
    // Ten particles a second living one second each settle at about ten alive. Five seconds cover
    // ten passes of the 0.5 s duration, so a system that failed to loop would be empty by then.
    ParticleSystem* system = MakeSystem(0.5f, true, 10.0f, 1.0f);
    system->gameObject().SetActive(true);
    RunSeconds(5.0);
    EXPECT_TRUE(system->isPlaying());
    EXPECT_GE(system->particleCount(), 9);
    system->Stop();
    EXPECT_TRUE(system->isStopped());
    const int left = system->particleCount();
    engine.Step();
    EXPECT_GT(system->particleCount(), 0);
    // The count may only stay or fall after Stop; a rise would mean that emission went on.
    EXPECT_LE(system->particleCount(), left);
    RunSeconds(1.0);
    EXPECT_EQ(system->particleCount(), 0);
    system->Play();  // restarts a stopped system at its start
    EXPECT_TRUE(system->isPlaying());
    // Read before another frame runs, so Play itself has to reset the time.
    EXPECT_EQ(system->time(), 0.0f);
    RunSeconds(0.5);
    EXPECT_GT(system->particleCount(), 0);
    // Clear is the counterpart of Stop: it removes the particles at once but leaves the system
    // playing.
    system->Clear();
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isPlaying());
}

// One run and what feeds its expected count: 7.5 per second for 4 s gives 30, and 100 per second
// for 0.5 s plus a burst of 5 gives 55.
struct EmissionCase {
    float rate;
    int burst;
    double seconds;
};

// Particles already derives from the plain Test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ParticleEmission : public Particles, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmission, EmitsTheRateTimesTheTimePlusTheBurst) {
    const EmissionCase& row = GetParam();
    // The 100 s duration and the default 10 s lifetime both outlast the longest run of 4 s, so
    // nothing dies and the live count equals the number emitted.
    ParticleSystem* system = MakeSystem(100.0f, false, row.rate);
    system->emission().burstCount = row.burst;
    system->gameObject().SetActive(true);
    RunSeconds(row.seconds);
    const double expected = row.rate * row.seconds + row.burst;
    // The tolerance of one allows for a particle that falls due right at the last frame.
    EXPECT_NEAR(system->particleCount(), expected, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, ParticleEmission,
                         ::testing::Values(EmissionCase{10.0f, 0, 2.0}, EmissionCase{30.0f, 0, 1.5},
                                           EmissionCase{7.5f, 0, 4.0}, EmissionCase{0.0f, 12, 1.0},
                                           EmissionCase{100.0f, 5, 0.5}));

TEST_F(Particles, TheStartColourAppliesToParticlesEmittedAfterItIsSet) {
    ParticleSystem* system = MakeSystem(10.0f, true, 10.0f);
    system->main().startColor = Color::Red;
    system->main().startSize = 0.3f;
    system->gameObject().SetActive(true);
    RunSeconds(1.0);
    // No particle dies within the two seconds, so this count also serves as the index where the
    // newer particles begin. That relies on GetParticles listing them in order of emission.
    const int older = system->particleCount();
    ASSERT_GT(older, 0);
    system->main().startColor = Color{0.2f, 0.4f, 0.6f, 0.2f};
    RunSeconds(1.0);
    const auto& particles = system->GetParticles();
    ASSERT_GT(static_cast<int>(particles.size()), older);
    for (int i = 0; i < static_cast<int>(particles.size()); ++i) {
        ExpectNear(particles[static_cast<std::size_t>(i)].color, i < older ? Color::Red : Color{0.2f, 0.4f, 0.6f, 0.2f});
        EXPECT_FLOAT_EQ(particles[static_cast<std::size_t>(i)].size, 0.3f);
    }
}

// The particles of a fresh engine with `seed` after one second of a sphere emitter.
std::vector<ParticleSystem::Particle> ParticlesAfterOneSecond(std::uint32_t seed) {
    EngineOptions options = test::QuietOptions();
    options.seed = seed;
    Engine engine(options);
    GameObject* object = GameObject::Create("Effect");
    // This object is active from the start, so the shape is set after the component is added but
    // before the first frame runs.
    auto* system = object->AddComponent<ParticleSystem>();
    system->shape().shapeType = ParticleShapeType::Sphere;
    engine.RunFrames(60);
    // Returned by value, so the caller's particles outlive the local engine.
    return system->GetParticles();
}

TEST(ParticleSeeds, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    const auto first = ParticlesAfterOneSecond(7);
    const auto again = ParticlesAfterOneSecond(7);
    const auto other = ParticlesAfterOneSecond(8);
    ASSERT_EQ(first.size(), again.size());
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared exactly rather than within a tolerance, because the same seed has to repeat the
        // whole run, not just come close.
        EXPECT_TRUE(first[i].position.ExactlyEquals(again[i].position)) << i;
        EXPECT_TRUE(first[i].velocity.ExactlyEquals(again[i].velocity)) << i;
    }
    ASSERT_FALSE(other.empty());
    EXPECT_FALSE(first[0].position.ExactlyEquals(other[0].position));
}

TEST_F(Particles, ActivationPlaysOnAwakeSystemsAndDeactivationStopsAndClears) {
    ParticleSystem* onAwake = MakeSystem(5.0f, true, 10.0f);
    ParticleSystem* manual = MakeSystem(5.0f, true, 10.0f);
    // Set while the object is still inactive; after activation it would come too late to hold the
    // system back.
    manual->main().playOnAwake = false;
    onAwake->gameObject().SetActive(true);
    manual->gameObject().SetActive(true);
    RunSeconds(0.5);
    EXPECT_TRUE(onAwake->isPlaying());
    EXPECT_GT(onAwake->particleCount(), 0);
    EXPECT_FALSE(manual->isPlaying());
    EXPECT_EQ(manual->particleCount(), 0);

    // Deactivation goes further than Stop, which lets living particles finish: here they are gone
    // at once.
    onAwake->gameObject().SetActive(false);
    EXPECT_TRUE(onAwake->isStopped());
    EXPECT_EQ(onAwake->particleCount(), 0);
    onAwake->gameObject().SetActive(true);
    EXPECT_TRUE(onAwake->isPlaying());
    // The system had reached 0.5 s before, so zero shows a restart rather than a resumed run.
    EXPECT_EQ(onAwake->time(), 0.0f);
}

TEST_F(Particles, ParticlesLeaveAlongTheConeAndFallWithTheGravityModifier) {
    // A rate of zero leaves only the burst, and a cone of zero angle and radius shrinks to a line
    // along forward, so position and velocity can be predicted exactly.
    ParticleSystem* system = MakeSystem(5.0f, true, 0.0f);
    system->emission().burstCount = 3;
    system->shape().angle = 0.0f;
    system->shape().radius = 0.0f;
    system->main().startSpeed = 2.0f;
    system->main().gravityModifier = 0.5f;
    system->transform().SetPosition({1.0f, 2.0f, 3.0f});
    system->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward is +x
    system->gameObject().SetActive(true);
    engine.Step();  // the burst leaves at this frame's placement
    ASSERT_EQ(system->particleCount(), 3);
    for (const auto& particle : system->GetParticles()) {
        // These are the values at birth: the step that emits the particles adds no flight or fall
        // to them.
        ExpectNear(particle.position, {1.0f, 2.0f, 3.0f});
        ExpectNear(particle.velocity, {2.0f, 0.0f, 0.0f});
    }
    RunSeconds(1.0);
    const auto& particle = system->GetParticles().front();
    // Half of gravity for one second gives a fall speed of 0.5 * 9.81 = 4.905, while the speed
    // along x stays 2. The wider tolerance absorbs the rounding of sixty small steps.
    ExpectNear(particle.velocity, {2.0f, -0.5f * 9.81f, 0.0f}, 1e-3f);
    EXPECT_NEAR(particle.remainingLifetime, 9.0f, 1e-3f);
}

TEST_F(Particles, ASphereEmitsFromInsideItsRadiusOutward) {
    ParticleSystem* system = MakeSystem(5.0f, true, 200.0f);
    system->shape().shapeType = ParticleShapeType::Sphere;
    system->shape().radius = 0.5f;
    system->main().startSpeed = 1.0f;
    system->gameObject().SetActive(true);
    // Six frames are 0.1 s: at 200 per second that is about twenty particles, and at speed 1 none
    // can have flown further than 0.1.
    engine.RunFrames(6);
    ASSERT_GT(system->particleCount(), 10);
    for (const auto& particle : system->GetParticles()) {
        // One frame of flight at most has passed since each left its point inside the ball.
        EXPECT_LE(particle.position.Magnitude(), 0.5f + 6.0f / 60.0f);
        EXPECT_NEAR(particle.velocity.Magnitude(), 1.0f, 1e-4f);
        // Close to the centre the direction of the position is too sensitive to rounding to
        // compare. Elsewhere the velocity has length 1, so the dot product is a cosine, and 0.99
        // allows about 8 degrees.
        if (particle.position.Magnitude() > 0.05f) {
            EXPECT_GT(Vector3::Dot(particle.position.Normalized(), particle.velocity), 0.99f);
        }
    }
}

TEST_F(Particles, HugeCountsAndRatesFillTheRoomLeftAndNoMore) {
    struct Case {
        const char* what;
        int maxParticles;
        int burst;
        float rate;
        int emitted;  // by Emit
        int expected;
    };
    // Counts set in code past every limit: the loops stop at the room left, and a rate whose
    // owed count passes any integer neither wraps nor loops for ever.
    for (const Case& c : {Case{"a huge burst", 40, 2'000'000'000, 0.0f, 0, 40},
                          Case{"a rate past any integer", 30, 0, 3e38f, 0, 30},
                          Case{"a huge Emit", 25, 0, 0.0f, 2'000'000'000, 25},
                          Case{"a cap past the limit", 2'000'000'000, 0, 0.0f, 2'000'000'000, ParticleSystem::kMostParticles}}) {
        ParticleSystem* system = MakeSystem(1.0f, true, c.rate);
        system->main().maxParticles = c.maxParticles;
        system->emission().burstCount = c.burst;
        system->gameObject().SetActive(true);
        system->Emit(c.emitted);
        engine.RunFrames(3);
        EXPECT_EQ(system->particleCount(), c.expected) << c.what;
        Engine::Current().Destroy(&system->gameObject());
        engine.Step();
    }
}

}  // namespace
}  // namespace blush
