#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

namespace blush {

// Holds the mesh that its object's MeshRenderer draws (and that a mesh collider may use).
class MeshFilter final : public Component {
public:
    Mesh* sharedMesh() const { return _sharedMesh.Get(); }
    void SetSharedMesh(Mesh* mesh);
    // This object's own copy of the mesh, made from the shared one on first access (an empty
    // mesh when there is none) and put in its place, so editing it changes this object alone.
    Mesh* mesh();

    // "mesh": a built-in mesh name ("Cube", "Sphere", ...) or another loaded mesh.
    void Reflect(Fields& fields) override;

private:
    Ref<Mesh> _sharedMesh;
    std::unique_ptr<Mesh> _ownCopy;
};

}  // namespace blush
