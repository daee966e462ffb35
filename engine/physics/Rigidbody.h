#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace blush {

// How AddForce changes a body's velocity.
enum class ForceMode {
    Force,           // newtons, applied over the next physics step: dv = F / mass * dt
    Acceleration,    // metres per second squared over the next step: dv = a * dt
    Impulse,         // newton-seconds, at once: dv = J / mass
    VelocityChange,  // metres per second, at once: dv = v
};

// A body moved by the physics step (FramePhase::Physics) while it is enabled on an active
// object. Each step a non-kinematic body gains gravity (when useGravity) and the forces added
// since the last step, loses speed to drag (v /= 1 + drag * dt), then moves by v * dt, with dt
// the frame's game delta. Kinematic bodies move only by MovePosition or their transform. There is
// no collision response: colliders under a body report trigger overlaps.
class Rigidbody final : public Component {
public:
    // Metres per second, world space.
    Vector3 Velocity() const { return _velocity; }
    void SetVelocity(const Vector3& velocity) { _velocity = velocity; }
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
    bool IsKinematic() const { return _isKinematic; }
    // Making a body kinematic drops the forces it has not yet applied.
    void SetIsKinematic(bool isKinematic);
    // Kilograms; throws std::invalid_argument naming "mass" unless positive and finite.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Per second; throws std::invalid_argument naming "drag" unless zero or positive and finite.
    float Drag() const { return _drag; }
    void SetDrag(float drag);

    // Adds to the velocity (see ForceMode); ignored by kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Moves the body to a world position at the next physics step, instead of that step's move
    // by velocity (the velocity itself is kept).
    void MovePosition(const Vector3& position);
    // The object's world position.
    Vector3 Position() const;

    // Advances the body by dt seconds of game time under `gravity`: what the physics step calls.
    void Step(float dt, const Vector3& gravity);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // "mass", "drag", "useGravity", "isKinematic".
    void Reflect(Fields& fields) override;

private:
    Vector3 _velocity;
    Vector3 _pendingAcceleration;
    Vector3 _movePosition;
    bool _hasMove = false;
    bool _useGravity = true;
    bool _isKinematic = false;
    float _mass = 1.0f;
    float _drag = 0.0f;
};

}  // namespace blush
