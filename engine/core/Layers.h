#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace blush {

// The 32 named layers of a project. Layers 0, 1, 2, 4 and 5 are built in ("Default",
// "TransparentFX", "Ignore Raycast", "Water", "UI"); the others are named by the project.
class LayerTable {
public:
    static constexpr int kCount = 32;
    static constexpr int kIgnoreRaycast = 2;

    LayerTable();
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed or out-of-range layer.
    std::string_view LayerToName(int layer) const;
    // Names a layer; throws std::out_of_range naming "layer" outside 0..31.
    void SetName(int layer, std::string name);

private:
    std::array<std::string, kCount> _names;
};

// A set of layers as bits.
struct LayerMask {
    std::uint32_t value = 0;

    // Every layer but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << LayerTable::kIgnoreRaycast);
    static constexpr std::uint32_t kEverything = 0xffffffffu;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }
    // The mask of the named layers of the current engine; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
};

}  // namespace blush
