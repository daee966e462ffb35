#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace blush {

// The emitter shape of a particle system.
enum class ParticleShapeType { Cone, Sphere };

template <>
struct EnumNames<ParticleShapeType> {
    static constexpr EnumName kNames[] = {{0, "Cone"}, {1, "Sphere"}};
};

// A particle effect: emits particles at its object's placement and moves them in world space
// (moving the object later leaves emitted particles where they are). Simulated in Update, in
// game time unless `main.useUnscaledTime`; draws come from the system's own generator, seeded
// from the engine's generator at its first Play (or from `randomSeed`), so a run is the same
// for the same engine seed. The window draws `GetParticles()`.
//
// Playing: Play starts a stopped system at time 0 (a playing one goes on); a looping system
// plays until stopped; a non-looping one stops by itself once `main.duration` has passed. A
// stopped system emits nothing; its live particles live out their lifetime. With
// `main.playOnAwake` the system plays each time its object becomes active; deactivation stops
// it and clears its particles.
class ParticleSystem final : public Component {
public:
    // The most particles a system keeps alive, and the largest burst a file may give.
    static constexpr int kMostParticles = 10'000;

    struct MainModule {
        float duration = 5.0f;      // seconds of one cycle; at least 0.05
        bool loop = true;
        float startLifetime = 5.0f; // seconds
        float startSpeed = 5.0f;    // units per second along the emitted direction
        float startSize = 1.0f;
        Color startColor = Color::White;  // applies to particles emitted from then on
        float gravityModifier = 0.0f;     // multiple of the physics gravity
        int maxParticles = 1000;    // 0 to kMostParticles (a file's larger value reads as the limit)
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        void Reflect(Fields& fields);
    };

    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second, spread evenly
        int burstCount = 0;          // particles emitted at once at the start of each cycle
        void Reflect(Fields& fields);
    };

    // Cone: from a disc of `radius` across the object's forward (+z), directions within `angle`
    // degrees of forward. Sphere: from inside a ball of `radius`, directions outward. Disabled:
    // from the object's origin along its forward.
    struct ShapeModule {
        bool enabled = true;
        ParticleShapeType shapeType = ParticleShapeType::Cone;
        float angle = 25.0f;
        float radius = 1.0f;
        void Reflect(Fields& fields);
    };

    struct Particle {
        Vector3 position;  // world space
        Vector3 velocity;  // world units per second
        Color color;
        float size = 1.0f;
        float remainingLifetime = 0.0f;  // seconds
        float startLifetime = 0.0f;
    };

    MainModule& main() { return _main; }
    const MainModule& main() const { return _main; }
    EmissionModule& emission() { return _emission; }
    ShapeModule& shape() { return _shape; }

    void Play();
    // Stops emitting; live particles finish their lifetime.
    void Stop();
    // Removes every live particle (playing state unchanged).
    void Clear();
    // Emits `count` particles now, playing or not (capped by maxParticles and kMostParticles).
    void Emit(int count);

    bool isPlaying() const { return _playing; }
    bool isStopped() const { return !_playing; }
    // Whether it is playing or still has live particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return _time; }
    const std::vector<Particle>& GetParticles() const { return _particles; }

    // When `useAutoRandomSeed` is off, every Play from a stop restarts the draws from this seed.
    bool useAutoRandomSeed = true;
    std::int32_t randomSeed = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // "main", "emission", "shape" (records of the fields above), "useAutoRandomSeed",
    // "randomSeed"; methods "Play", "Stop", "Clear".
    void Reflect(Fields& fields) override;

private:
    void Simulate(float deltaTime);
    void EmitOne();
    // How many more particles may live now.
    int Room() const;

    MainModule _main;
    EmissionModule _emission;
    ShapeModule _shape;
    std::vector<Particle> _particles;
    Random _random;
    bool _seeded = false;
    bool _playing = false;
    bool _burstDue = false;  // the cycle's burst, emitted at the next step from the placement then
    float _time = 0.0f;
    double _emitCarry = 0.0;  // fraction of a particle owed by the emission rate
};

}  // namespace blush
