#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RaycastHit.h"

namespace blush {

class Collider;
class Rigidbody;

// The physics of one engine run, kept in Engine::Statics<PhysicsWorld>(): the colliders and
// bodies that take part (they register themselves while enabled on active objects), gravity,
// ray casts, and the step that runs in every frame's FramePhase::Physics: bodies move by the
// game delta, then trigger overlaps are updated and reported (enters, then exits).
class PhysicsWorld {
public:
    // Attaches the step to the current engine's frame.
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Metres per second squared; (0, -9.81, 0) by default.
    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity) { _gravity = gravity; }

    // The nearest hit along the ray within maxDistance (world units) on an enabled collider of an
    // active object whose layer is in layerMask; triggers included. False, with `hit` untouched,
    // when nothing is hit or the ray is degenerate (zero or non-finite direction, non-finite
    // origin, negative or NaN maxDistance).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = Mathf::kInfinity,
                 std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers) const;
    // The nearest hit on each collider the ray meets, nearest first.
    std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::kInfinity,
        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers) const;

    // Runs one step of dt seconds now (the frame does this with its game delta).
    void Step(float dt);

    // Registration, done by the components themselves; adding twice or removing an unknown
    // one does nothing.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Colliders taking part now.
    int ColliderCount() const;
    // Trigger pairs overlapping since the last step.
    int ContactCount() const { return static_cast<int>(_contacts.size()); }

    // The unit direction of a usable ray; false for a degenerate one (see Raycast).
    static bool UnitRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                        Vector3& unit);

private:
    struct PairKey {
        std::uint64_t low;
        std::uint64_t high;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& key) const;
    };
    struct Contact {
        PairKey key;
        Ref<Collider> first;
        Ref<Collider> second;
    };

    void FindContacts(std::vector<Contact>& contacts) const;
    static void Notify(const Contact& contact, bool enter);
    static void NotifySide(Collider& self, Collider& other, bool enter);

    std::vector<Ref<Collider>> _colliders;
    std::vector<Ref<Rigidbody>> _bodies;
    std::vector<Contact> _contacts;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    Subscription _phase;
};

}  // namespace blush
