/*
 * Integrates one body's motion per physics step and collects what callers ask of it in between.
 * Forces and accelerations gather in _pendingAcceleration until Step scales them by dt and clears
 * them, while impulses and velocity changes alter _velocity at once. Enabling registers the body
 * with the current engine's PhysicsWorld; disabling or destroying removes it. Mass and drag pass
 * the same checks in two places: setters throw on a bad value, while loading replaces it and logs
 * a warning.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace blush {

namespace {

// Zero must fail because AddForce divides by the mass; the finite test also turns away NaN and
// infinity.
bool ValidMass(float mass) {
    return std::isfinite(mass) && mass > 0.0f;
}
bool ValidDrag(float drag) {
    return std::isfinite(drag) && drag >= 0.0f;
}

}  // namespace

void Rigidbody::SetIsKinematic(bool isKinematic) {
    _isKinematic = isKinematic;
    if (isKinematic)
        _pendingAcceleration = Vector3::Zero;
}

void Rigidbody::SetMass(float mass) {
    if (!ValidMass(mass))
        throw std::invalid_argument("mass");
    _mass = mass;
}

void Rigidbody::SetDrag(float drag) {
    if (!ValidDrag(drag))
        throw std::invalid_argument("drag");
    _drag = drag;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (_isKinematic)
        return;
    switch (mode) {
        case ForceMode::Force:
            // Divided by the mass at the time of the call, so a later SetMass does not rescale it.
            // 10 N on 2 kg adds 5, which a 0.02 s step turns into 0.1 m/s.
            _pendingAcceleration += force / _mass;
            break;
        case ForceMode::Acceleration:
            _pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            _velocity += force / _mass;
            break;
        case ForceMode::VelocityChange:
            _velocity += force;
            break;
    }
}

void Rigidbody::MovePosition(const Vector3& position) {
    // Just one target is held: a second call before the step replaces the first. Kinematic bodies
    // are accepted here too.
    _movePosition = position;
    _hasMove = true;
}

Vector3 Rigidbody::Position() const {
    return transform().Position();
}

void Rigidbody::Step(float dt, const Vector3& gravity) {
    // Kept in a local because the flag is cleared at once, yet the end of the step must still know
    // to skip the move by velocity.
    const bool moved = _hasMove;
    if (_hasMove) {
        _hasMove = false;
        transform().SetPosition(_movePosition);
    }
    if (_isKinematic)
        return;
    // Semi-implicit Euler: the new velocity moves the body, so a free fall gains exactly g * dt
    // per step.
    if (_useGravity)
        _velocity += gravity * dt;
    _velocity += _pendingAcceleration * dt;
    _pendingAcceleration = Vector3::Zero;
    // Dividing keeps the factor above zero however large the drag, so drag can slow a body but not
    // reverse it: drag 2 with dt 0.5 gives 1 / 2, half the speed.
    if (_drag > 0.0f)
        _velocity *= 1.0f / (1.0f + _drag * dt);
    if (!moved && dt > 0.0f)
        transform().SetPosition(transform().Position() + _velocity * dt);
}

void Rigidbody::OnEnable() {
    Engine::Current().Statics<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    Engine::Current().Statics<PhysicsWorld>().RemoveBody(*this);
}

// Harmless after OnDisable has already removed the body, since removing an unknown one does
// nothing.
void Rigidbody::OnDestroy() {
    Engine::Current().Statics<PhysicsWorld>().RemoveBody(*this);
}

void Rigidbody::Reflect(Fields& fields) {
    fields.Field("mass", _mass);
    fields.Field("drag", _drag);
    fields.Field("useGravity", _useGravity);
    fields.Field("isKinematic", _isKinematic);
    // Saving stops here; the repairs below concern values that arrived from data without passing
    // through the setters.
    if (!fields.Reading())
        return;
    if (!ValidMass(_mass)) {
        Engine::Current().Log().Warning("Rigidbody mass must be positive; using 1", this);
        _mass = 1.0f;
    }
    if (!ValidDrag(_drag)) {
        Engine::Current().Log().Warning("Rigidbody drag must be zero or positive; using 0", this);
        _drag = 0.0f;
    }
}

}  // namespace blush
