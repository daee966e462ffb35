#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

namespace blush {

namespace {

// Keeps the cycle loop in Simulate finite: with a duration of zero a looping system would restart
// its cycle without using up any of the step.
constexpr float kShortestDuration = 0.05f;

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

void ParticleSystem::MainModule::Reflect(Fields& fields) {
    fields.Field("duration", duration);
    fields.Field("loop", loop);
    fields.Field("startLifetime", startLifetime);
    fields.Field("startSpeed", startSpeed);
    fields.Field("startSize", startSize);
    fields.Field("startColor", startColor);
    fields.Field("gravityModifier", gravityModifier);
    fields.Count("maxParticles", maxParticles, {0, kMostParticles});
    fields.Field("playOnAwake", playOnAwake);
    fields.Field("useUnscaledTime", useUnscaledTime);
}

void ParticleSystem::EmissionModule::Reflect(Fields& fields) {
    fields.Field("enabled", enabled);
    fields.Field("rateOverTime", rateOverTime);
    fields.Count("burstCount", burstCount, {0, kMostParticles});
}

void ParticleSystem::ShapeModule::Reflect(Fields& fields) {
    fields.Field("enabled", enabled);
    fields.Field("shapeType", shapeType);
    fields.Field("angle", angle);
    fields.Field("radius", radius);
}

// With an automatic seed the generator is seeded once and later plays continue its sequence; with
// a fixed seed every start rewinds it.
void ParticleSystem::Play() {
    if (_playing) return;
    if (!useAutoRandomSeed) {
        _random = Random(randomSeed);
    } else if (!_seeded) {
        _random = Random(static_cast<int>(Engine::Current().Rng().NextUInt()));
    }
    _seeded = true;
    _playing = true;
    _time = 0.0f;
    _emitCarry = 0.0;
    // The burst is only marked here; the next Simulate emits it.
    _burstDue = true;
}

void ParticleSystem::Stop() {
    _playing = false;
    _burstDue = false;
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
    if (!_seeded) {
        _random = Random(useAutoRandomSeed ? static_cast<int>(Engine::Current().Rng().NextUInt()) : randomSeed);
        _seeded = true;
    }
    for (int i = std::min(count, Room()); i > 0; --i) EmitOne();
}

int ParticleSystem::Room() const {
    return std::max(0, std::min(_main.maxParticles, kMostParticles) - particleCount());
}

void ParticleSystem::EmitOne() {
    if (Room() == 0) return;
    Vector3 localPosition = Vector3::Zero;
    Vector3 localDirection = Vector3::Forward;
    const float radius = std::max(0.0f, Finite(_shape.radius, 0.0f));
    if (_shape.enabled && _shape.shapeType == ParticleShapeType::Cone) {
        // Directions spread with the point's place on the disc, outward from the axis.
        const Vector2 disc = _random.InsideUnitCircle();
        const float spread = std::tan(std::clamp(Finite(_shape.angle, 0.0f), 0.0f, 89.0f) * Mathf::kDeg2Rad);
        localPosition = Vector3{disc.x * radius, disc.y * radius, 0.0f};
        localDirection = Vector3{disc.x * spread, disc.y * spread, 1.0f}.Normalized();
    } else if (_shape.enabled && _shape.shapeType == ParticleShapeType::Sphere) {
        const Vector3 ball = _random.InsideUnitSphere();
        localPosition = ball * radius;
        localDirection = ball.SqrMagnitude() > 1e-12f ? ball.Normalized() : _random.OnUnitSphere();
    }
    Particle particle;
    particle.position = transform().TransformPoint(localPosition);
    particle.velocity = transform().TransformDirection(localDirection) * Finite(_main.startSpeed, 0.0f);
    particle.color = _main.startColor;
    particle.size = Finite(_main.startSize, 1.0f);
    particle.startLifetime = std::max(0.0f, Finite(_main.startLifetime, 0.0f));
    particle.remainingLifetime = particle.startLifetime;
    _particles.push_back(particle);
}

void ParticleSystem::Simulate(float deltaTime) {
    const float step = std::max(0.0f, Finite(deltaTime, 0.0f));
    const Vector3 pull = Physics::Gravity() * Finite(_main.gravityModifier, 0.0f) * step;
    for (Particle& particle : _particles) {
        particle.velocity += pull;
        particle.position += particle.velocity * step;
        particle.remainingLifetime -= step;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.remainingLifetime <= 0.0f; });

    if (!_playing) return;
    const float duration = std::max(kShortestDuration, Finite(_main.duration, kShortestDuration));
    const double rate = _emission.enabled ? std::max(0.0f, Finite(_emission.rateOverTime, 0.0f)) : 0.0;
    double left = step;
    do {
        if (_burstDue) {
            _burstDue = false;
            if (_emission.enabled) {
                for (int i = std::min(_emission.burstCount, Room()); i > 0; --i) EmitOne();
            }
        }
        const double part = std::min(left, static_cast<double>(duration - _time));
        _emitCarry += rate * part;
        // Particles owed past the room left are dropped, as the cap drops them, so a huge
        // rate neither loops for ever nor overflows the count.
        const double owed = std::floor(_emitCarry);
        _emitCarry -= owed;
        for (int i = static_cast<int>(std::min(owed, static_cast<double>(Room()))); i > 0; --i) EmitOne();
        _time += static_cast<float>(part);
        left -= part;
        if (_time >= duration) {
            if (_main.loop) {
                _time = 0.0f;
                _burstDue = true;
            } else {
                _time = duration;
                _playing = false;
            }
        }
    } while (left > 0.0 && _playing);
}

void ParticleSystem::OnEnable() {
    if (_main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    const Time& clock = Engine::Current().Clock();
    Simulate(_main.useUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void ParticleSystem::Reflect(Fields& fields) {
    fields.Field("main", _main);
    fields.Field("emission", _emission);
    fields.Field("shape", _shape);
    fields.Field("useAutoRandomSeed", useAutoRandomSeed);
    fields.Field("randomSeed", randomSeed);
    fields.Method("Play", [this](const MessageArg&) { Play(); });
    fields.Method("Stop", [this](const MessageArg&) { Stop(); });
    fields.Method("Clear", [this](const MessageArg&) { Clear(); });
}

}  // namespace blush
