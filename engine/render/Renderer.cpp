/*
 * Manages the material slots and the private copies behind them. A slot refers either to a shared
 * asset or to a copy owned by _ownCopies. OwnCopy() swaps copies into the slots, while the setters
 * and a reading Reflect() finish with DropUnusedCopies(), once the new slots are in place. A
 * pointer from material() is therefore valid only while some slot still holds that copy.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace blush {

Renderer::~Renderer() = default;

Material* Renderer::sharedMaterial() const {
    return _sharedMaterials.empty() ? nullptr : _sharedMaterials.front().Get();
}

void Renderer::SetSharedMaterial(Material* material) {
    if (_sharedMaterials.empty())
        _sharedMaterials.emplace_back();
    _sharedMaterials.front() = material;
    DropUnusedCopies();
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
    _sharedMaterials = std::move(materials);
    DropUnusedCopies();
}

// The slot must exist. A material already in _ownCopies is returned as it is, so repeated calls
// give the same pointer and do not copy again. Two slots that share one asset get two separate
// copies.
Material* Renderer::OwnCopy(std::size_t slot) {
    Material* current = _sharedMaterials[slot].Get();
    const bool owned = std::any_of(_ownCopies.begin(), _ownCopies.end(),
                                   [current](const auto& copy) { return copy.get() == current; });
    if (current && owned)
        return current;
    auto copy = current ? std::make_unique<Material>(*current) : std::make_unique<Material>();
    copy->SetName((current ? current->Name() : std::string("Default")) + " (Instance)");
    Material* raw = copy.get();
    _ownCopies.push_back(std::move(copy));
    _sharedMaterials[slot] = raw;
    return raw;
}

Material* Renderer::material() {
    if (_sharedMaterials.empty())
        _sharedMaterials.emplace_back();
    return OwnCopy(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> copies;
    for (std::size_t slot = 0; slot < _sharedMaterials.size(); ++slot)
        copies.push_back(OwnCopy(slot));
    return copies;
}

void Renderer::DropUnusedCopies() {
    std::erase_if(_ownCopies, [this](const std::unique_ptr<Material>& copy) {
        return std::none_of(
            _sharedMaterials.begin(), _sharedMaterials.end(),
            [&copy](const Ref<Material>& slot) { return slot.Get() == copy.get(); });
    });
}

// Transforms all eight corners, because under rotation the local minimum and maximum alone no
// longer span the box.
Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    const Matrix4x4& toWorld = transform().LocalToWorldMatrix();
    const Vector3 min = local.Min(), max = local.Max();
    Bounds world{toWorld.MultiplyPoint3x4(min), Vector3::Zero};
    // Bits 0, 1 and 2 of corner choose the maximum on x, y and z: corner 5 is (max.x, min.y,
    // max.z). Corner 0, the minimum, already started the box.
    for (int corner = 1; corner < 8; ++corner) {
        world.Encapsulate(toWorld.MultiplyPoint3x4(Vector3{
            corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z}));
    }
    return world;
}

void Renderer::Reflect(Fields& fields) {
    fields.Field("sortingOrder", _sortingOrder);
    fields.Field("materials", _sharedMaterials);
    if (fields.Reading())
        DropUnusedCopies();
}

}  // namespace blush
