#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace blush {

Rigidbody* Collider::AttachedRigidbody() const {
    const std::uint64_t version = Engine::Current().SceneVersion();
    if (_bodyVersion == version)
        return _body.Get();
    Rigidbody* found = nullptr;
    for (const GameObject* object = GetGameObject(); object && !found; object = object->Parent()) {
        Rigidbody* body = object->GetComponent<Rigidbody>();
        if (body && body->IsActiveAndEnabled())
            found = body;
    }
    _body = found;
    _bodyVersion = version;
    return found;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    Vector3 unit;
    if (!IsActiveAndEnabled() ||
        !PhysicsWorld::UnitRay(ray.origin, ray.direction, maxDistance, unit))
        return false;
    // Cast into a local hit, so the caller's `hit` stays untouched on a miss.
    RaycastHit found;
    if (!CastShape(ray.origin, unit, maxDistance, found))
        return false;
    SetHitSource(found);
    hit = std::move(found);
    return true;
}

void Collider::SetHitSource(RaycastHit& hit) const {
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = AttachedRigidbody();
    hit.gameObject = GetGameObject();
}

void Collider::OnEnable() {
    Engine::Current().Statics<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    Engine::Current().Statics<PhysicsWorld>().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    Engine::Current().Statics<PhysicsWorld>().RemoveCollider(*this);
}

void Collider::Reflect(Fields& fields) {
    fields.Field("isTrigger", _isTrigger);
}

bool Collider::WorldToLocal(Matrix4x4& worldToLocal) const {
    const Matrix4x4& localToWorld = transform().LocalToWorldMatrix();
    // The inverse is kept until the matrix differs in an exact comparison, so repeated casts
    // against a still object skip the inversion.
    if (!(localToWorld == _cachedLocalToWorld)) {
        _cachedLocalToWorld = localToWorld;
        _cachedWorldToLocal = localToWorld.Inverse();
        // An all-zero inverse marks a placement that cannot be inverted.
        _cachedSingular = _cachedWorldToLocal == Matrix4x4::Zero;
    }
    worldToLocal = _cachedWorldToLocal;
    return !_cachedSingular;
}

Vector3 Collider::NormalToWorld(const Matrix4x4& worldToLocal, const Vector3& localNormal) {
    // Component i of the transpose times the normal is column i of the inverse dotted with it.
    const auto& m = worldToLocal.m;
    // Under a scale of (2, 1, 1) the normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0), then
    // (0.447, 0.894, 0) at unit length, still perpendicular to the stretched surface.
    const Vector3 world{
        m[0][0] * localNormal.x + m[0][1] * localNormal.y + m[0][2] * localNormal.z,
        m[1][0] * localNormal.x + m[1][1] * localNormal.y + m[1][2] * localNormal.z,
        m[2][0] * localNormal.x + m[2][1] * localNormal.y + m[2][2] * localNormal.z};
    return world.Normalized();
}

}  // namespace blush
