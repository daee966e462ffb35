/*
 * Forwards static physics calls to the PhysicsWorld of the current engine and keeps no state of
 * its own. The overloads that take a Ray split it into origin and direction, so both forms follow
 * the same path.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace blush {

namespace {

// Looked up on each call and not cached, so a change of the current engine is followed.
PhysicsWorld& World() {
    return Engine::Current().Statics<PhysicsWorld>();
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    return World().Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, std::uint32_t layerMask) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            std::uint32_t layerMask) {
    return World().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}

Vector3 Physics::Gravity() {
    return World().Gravity();
}

// Bodies get the new value at the world's next Step, which passes gravity to each of them.
void Physics::SetGravity(const Vector3& gravity) {
    World().SetGravity(gravity);
}

}  // namespace blush
