/*
 * Keeps the registered colliders and bodies, answers ray casts over them and reports trigger
 * contacts. Once per physics phase, Step moves the bodies, finds the pairs now touching, and
 * compares them with the pairs of the last step to send enter and exit calls. Colliders and bodies
 * are held as Refs that read as null once destroyed, so loops check each one before use.
 * Registration order matters, as it settles ties between equally near hits.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace blush {

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Cheap test made before the exact one: boxes touch when the centre gap on each axis is no more
// than the two extents together.
bool BoundsTouch(const Bounds& a, const Bounds& b) {
    const Vector3 gap = b.center - a.center;
    return std::fabs(gap.x) <= a.extents.x + b.extents.x &&
           std::fabs(gap.y) <= a.extents.y + b.extents.y &&
           std::fabs(gap.z) <= a.extents.z + b.extents.z;
}

// Covers both a Ref whose collider was destroyed (null) and a collider that is disabled or on an
// inactive object.
bool TakesPart(const Collider* collider) {
    return collider && collider->IsActiveAndEnabled();
}

}  // namespace

std::size_t PhysicsWorld::PairKeyHash::operator()(const PairKey& key) const {
    // Multiplying one id before the xor keeps neighbouring pairs apart: a plain xor would give (2,
    // 3) and (4, 5) the same value, 1.
    return std::hash<std::uint64_t>()(key.low * 0x9E3779B97F4A7C15ull ^ key.high);
}

// The handler captures `this`, so the world must stay at the same address while it is registered.
PhysicsWorld::PhysicsWorld()
    : _phase(Engine::Current().AddPhaseHandler(
          FramePhase::Physics, [this] { Step(Engine::Current().Clock().DeltaTime()); })) {}

PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::UnitRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                           Vector3& unit) {
    // Written as a negated >= so that a NaN distance is refused along with a negative one;
    // infinity passes.
    if (!Finite(origin) || !Finite(direction) || !(maxDistance >= 0.0f))
        return false;
    // In double, so a tiny but valid direction is not taken for zero.
    const double length = std::sqrt(static_cast<double>(direction.x) * direction.x +
                                    static_cast<double>(direction.y) * direction.y +
                                    static_cast<double>(direction.z) * direction.z);
    if (length == 0.0)
        return false;
    // Written only on success. Colliders receive this unit vector, so hit distances are in world
    // units whatever length the caller's direction had.
    unit = {static_cast<float>(direction.x / length), static_cast<float>(direction.y / length),
            static_cast<float>(direction.z / length)};
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask) const {
    Vector3 unit;
    if (!UnitRay(origin, direction, maxDistance, unit))
        return false;
    const LayerMask mask{layerMask};
    const Collider* nearest = nullptr;
    RaycastHit best;
    // Shrinks to the best distance so far, letting later colliders skip anything farther. After a
    // hit at 5, one at 3 replaces it and one at 7 is out of reach.
    float reach = maxDistance;
    for (const Ref<Collider>& ref : _colliders) {
        const Collider* collider = ref.Get();
        if (!TakesPart(collider) || !mask.Contains(collider->gameObject().Layer()))
            continue;
        RaycastHit candidate;
        if (!collider->CastShape(origin, unit, reach, candidate))
            continue;
        // Equally near hits go to the collider registered first.
        if (nearest && candidate.distance >= reach)
            continue;
        nearest = collider;
        reach = candidate.distance;
        best = std::move(candidate);
    }
    if (!nearest)
        return false;
    // Done once for the winner, and `hit` is assigned only here, so a miss leaves the caller's
    // value untouched.
    nearest->SetHitSource(best);
    hit = std::move(best);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, std::uint32_t layerMask) const {
    std::vector<RaycastHit> hits;
    Vector3 unit;
    if (!UnitRay(origin, direction, maxDistance, unit))
        return hits;
    const LayerMask mask{layerMask};
    for (const Ref<Collider>& ref : _colliders) {
        const Collider* collider = ref.Get();
        if (!TakesPart(collider) || !mask.Contains(collider->gameObject().Layer()))
            continue;
        RaycastHit hit;
        // Each collider is cast to the full maxDistance, since a nearer hit elsewhere does not
        // hide this one.
        if (!collider->CastShape(origin, unit, maxDistance, hit))
            continue;
        collider->SetHitSource(hit);
        hits.push_back(std::move(hit));
    }
    // Stable, so equally distant hits stay in registration order, the same tie rule as Raycast.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

// Bodies move before contacts are sought, so the calls reflect this frame's positions. If the last
// step had pairs A and B and this one has B and C, C gets enter, A gets exit, and B gets nothing.
void PhysicsWorld::Step(float dt) {
    // Copies: a hook run by a move or a listener may register or remove components.
    const std::vector<Ref<Rigidbody>> bodies = _bodies;
    for (const Ref<Rigidbody>& ref : bodies) {
        Rigidbody* body = ref.Get();
        if (body && body->IsActiveAndEnabled())
            body->Step(dt, _gravity);
    }

    std::vector<Contact> contacts;
    FindContacts(contacts);
    std::unordered_set<PairKey, PairKeyHash> now, before;
    for (const Contact& contact : contacts)
        now.insert(contact.key);
    for (const Contact& contact : _contacts)
        before.insert(contact.key);
    std::vector<Contact> ended;
    for (Contact& contact : _contacts) {
        // Moving the contact out is fine because `_contacts` is replaced just below.
        if (!now.contains(contact.key))
            ended.push_back(std::move(contact));
    }
    // Stored before any listener runs. The loops below walk local lists, so a listener that
    // changes the world cannot disturb them.
    _contacts = contacts;

    for (const Contact& contact : contacts) {
        if (!before.contains(contact.key))
            Notify(contact, true);
    }
    for (const Contact& contact : ended)
        Notify(contact, false);
}

void PhysicsWorld::FindContacts(std::vector<Contact>& contacts) const {
    struct Entry {
        Collider* collider;
        const Rigidbody* body;
        Bounds bounds;
        OverlapVolume volume;
    };
    const bool anyTrigger =
        std::any_of(_colliders.begin(), _colliders.end(), [](const Ref<Collider>& ref) {
            const Collider* collider = ref.Get();
            return TakesPart(collider) && collider->IsTrigger();
        });
    // Leaves the list empty, so Step sends exits for contacts left from the last step.
    if (!anyTrigger)
        return;
    // Body, bounds and volume are taken once per collider here, not once per pair in the loops
    // below.
    std::vector<Entry> entries;
    entries.reserve(_colliders.size());
    for (const Ref<Collider>& ref : _colliders) {
        Collider* collider = ref.Get();
        if (!TakesPart(collider))
            continue;
        entries.push_back(
            {collider, collider->AttachedRigidbody(), collider->GetBounds(), collider->Volume()});
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& trigger = entries[i];
        if (!trigger.collider->IsTrigger())
            continue;
        // Starts at 0 and not at i + 1: a solid collider earlier in the list is never the outer
        // entry, so its pair with this trigger would be missed.
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const Entry& other = entries[j];
            // A pair of triggers is met twice: keep the first meeting.
            if (j == i || (other.collider->IsTrigger() && j < i))
                continue;
            // One of the two must be a body, and a body's own colliders do not meet.
            if ((!trigger.body && !other.body) || trigger.body == other.body)
                continue;
            if (!BoundsTouch(trigger.bounds, other.bounds) ||
                !trigger.volume.Overlaps(other.volume))
                continue;
            // Ordering the ids gives a pair the same key whichever collider is the outer one: 9
            // and 4 make (4, 9) either way. Otherwise a pair could seem to end and begin again
            // between steps.
            const std::uint64_t a = trigger.collider->InstanceId(),
                                b = other.collider->InstanceId();
            contacts.push_back(
                {{std::min(a, b), std::max(a, b)}, trigger.collider, other.collider});
        }
    }
}

void PhysicsWorld::Notify(const Contact& contact, bool enter) {
    // Both must still exist (a destroyed collider cannot be named); each side is checked again
    // before its call, since the first side's listeners may destroy the second.
    Collider* first = contact.first.Get();
    Collider* second = contact.second.Get();
    if (!first || !second)
        return;
    // Both sides are told, even if only one is a trigger; `first` is the collider from
    // FindContacts' outer loop, which is a trigger.
    NotifySide(*first, *second, enter);
    if (contact.first.Get() && contact.second.Get())
        NotifySide(*second, *first, enter);
}

void PhysicsWorld::NotifySide(Collider& self, Collider& other, bool enter) {
    Engine& engine = Engine::Current();
    GameObject* objects[2] = {self.GetGameObject(), nullptr};
    // A collider may sit on another object than its body, and then both objects' listeners are
    // called. The comparison keeps a shared object from being told twice.
    if (const Rigidbody* body = self.AttachedRigidbody();
        body && body->GetGameObject() != objects[0]) {
        objects[1] = body->GetGameObject();
    }
    const Ref<Collider> otherRef(&other);
    for (GameObject* object : objects) {
        if (!object)
            continue;
        const Ref<GameObject> objectRef(object);
        // Index loop: a listener may add components.
        for (std::size_t i = 0; i < object->Components().size(); ++i) {
            // Checked before every component, since the listener just called may have destroyed or
            // deactivated something. Returning ends the whole side, including the body's object.
            if (!objectRef || !otherRef || !object->ActiveInHierarchy())
                return;
            Component* component = object->Components()[i].get();
            // Gives null for a component that does not implement TriggerListener.
            auto* listener = dynamic_cast<TriggerListener*>(component);
            if (!listener || !component->IsAlive())
                continue;
            if (enter) {
                engine.Guard([&] { listener->OnTriggerEnter(other); }, "OnTriggerEnter", component);
            } else {
                engine.Guard([&] { listener->OnTriggerExit(other); }, "OnTriggerExit", component);
            }
        }
    }
}

// Adding a collider again does nothing. A second entry would make RaycastAll report it twice and
// repeat its contacts.
void PhysicsWorld::AddCollider(Collider& collider) {
    for (const Ref<Collider>& ref : _colliders) {
        if (ref.Get() == &collider)
            return;
    }
    _colliders.emplace_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    // Destroyed colliders read as none from the moment they are destroyed: drop them too.
    std::erase_if(_colliders,
                  [&](const Ref<Collider>& ref) { return !ref || ref.Get() == &collider; });
}

// Ignores a body already present, which would otherwise be stepped twice per frame.
void PhysicsWorld::AddBody(Rigidbody& body) {
    for (const Ref<Rigidbody>& ref : _bodies) {
        if (ref.Get() == &body)
            return;
    }
    _bodies.emplace_back(&body);
}

// Also drops bodies already destroyed. Step walks a copy of the list, so this may be called while
// bodies are moving.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    std::erase_if(_bodies, [&](const Ref<Rigidbody>& ref) { return !ref || ref.Get() == &body; });
}

// Counts the colliders that take part now, so it can be less than the number registered.
int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(
        std::count_if(_colliders.begin(), _colliders.end(),
                      [](const Ref<Collider>& ref) { return TakesPart(ref.Get()); }));
}

}  // namespace blush
