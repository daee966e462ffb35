/*
 * Binds each physics component class to its name in the registry. The strings must match those in
 * scene files, so renaming a class must leave them alone.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace blush {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.RegisterComponent<BoxCollider>("BoxCollider");
    registry.RegisterComponent<SphereCollider>("SphereCollider");
    registry.RegisterComponent<MeshCollider>("MeshCollider");
    registry.RegisterComponent<Rigidbody>("Rigidbody");
}

}  // namespace blush
