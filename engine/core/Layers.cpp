/*
 * Maps the 32 layer indices to names and back, and turns names into bit masks. The LayerMask
 * functions hold no names themselves but ask the current engine's LayerTable, so their results
 * follow that engine's names.
 */
#include "engine/core/Layers.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace blush {

LayerTable::LayerTable() {
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this check an empty name would match one of
    // them, such as layer 3.
    if (name.empty()) return -1;
    // When two layers share a name, the lower index wins.
    for (int i = 0; i < kCount; ++i) {
        if (_names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string_view LayerTable::LayerToName(int layer) const {
    if (layer < 0 || layer >= kCount) return {};
    return _names[static_cast<std::size_t>(layer)];
}

void LayerTable::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) throw std::out_of_range("layer");
    _names[static_cast<std::size_t>(layer)] = std::move(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = Engine::Current().Layers().NameToLayer(name);
        // "Water" and "UI" give 1 << 4 | 1 << 5 = 48. A -1 must not reach the shift, where it
        // would be undefined.
        if (layer >= 0) mask.value |= 1u << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    return Engine::Current().Layers().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    return std::string(Engine::Current().Layers().LayerToName(layer));
}

}  // namespace blush
