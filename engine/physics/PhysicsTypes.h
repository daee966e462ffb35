#pragma once

namespace blush {

class TypeRegistry;

// Registers the physics components by the names scene files use: "BoxCollider",
// "SphereCollider", "MeshCollider", "Rigidbody".
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace blush
