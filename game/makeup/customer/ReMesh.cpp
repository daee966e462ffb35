#include "game/makeup/customer/ReMesh.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace blush {

ReMesh::ReMesh() = default;

ReMesh::~ReMesh() = default;

void ReMesh::ReMeshNow() {
    if (!_collider || !_mesh) {
        Engine::Current().Log().Error("ReMesh on \"" + Name() + "\": " +
                                          (!_collider ? "no mesh collider (_collider)" : "no skinned mesh (_mesh)") +
                                          " to rebuild from; the collider keeps its shape",
                                      this);
        return;
    }
    auto baked = std::make_unique<Mesh>();
    baked->SetName(Name() + " (baked)");
    _mesh->BakeMesh(*baked);
    _collider->SetSharedMesh(nullptr);
    _collider->SetSharedMesh(baked.get());
    _baked = std::move(baked);
}

void ReMesh::RefreshTextures() {
    for (PaintableTexture* texture : gameObject().GetComponentsInChildren<PaintableTexture>(false)) {
        texture->Reapply();
    }
}

void ReMesh::Reflect(Fields& fields) {
    fields.Field("_collider", _collider);
    fields.Field("_mesh", _mesh);
    fields.Method("ReMeshNow", [this](const MessageArg&) { ReMeshNow(); });
    fields.Method("RefreshTextures", [this](const MessageArg&) { RefreshTextures(); });
}

}  // namespace blush
