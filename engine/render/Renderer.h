#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace blush {

// Base of the components that make an object visible. A renderer has one material slot per
// sub-mesh. The shared materials are assets used by many objects; material() and materials()
// give this renderer its own copies (made on first access and put in the slots in place of the
// shared ones), so changing them changes this object alone. The copies live as long as the
// renderer.
class Renderer : public Component {
public:
    ~Renderer() override;

    // Draw order among renderers at the same distance; higher draws later (on top).
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // The material of the first slot; nullptr when there is none.
    Material* sharedMaterial() const;
    // Puts a material in the first slot (creating it when there are no slots).
    void SetSharedMaterial(Material* material);
    const std::vector<Ref<Material>>& sharedMaterials() const { return _sharedMaterials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials);

    // This renderer's own copy of the first slot's material: copied from the shared one on
    // first access (a new default material when the slot is empty); never nullptr.
    Material* material();
    // Own copies of every slot's material, as material() makes them.
    std::vector<Material*> materials();

    // The box around what is drawn, in the object's space.
    virtual Bounds localBounds() const = 0;
    // The world-space box around localBounds() placed by the object's transform.
    virtual Bounds bounds() const;

    // "sortingOrder", "materials" (a list of material names).
    void Reflect(Fields& fields) override;

protected:
    Renderer() = default;

private:
    Material* OwnCopy(std::size_t slot);
    // Releases copies that no slot holds any longer.
    void DropUnusedCopies();

    int _sortingOrder = 0;
    std::vector<Ref<Material>> _sharedMaterials;
    std::vector<std::unique_ptr<Material>> _ownCopies;
};

}  // namespace blush
