#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class GameObject;
class Renderer;
class StoreSystem;
class UnlockableCluster;

// Shows a store tab's selected item in the level: tints material slot `materialIndex` of the
// salon objects named by `targets` (paths or unique names) with the selected item's
// ContentColor. It takes the selection when the level starts (the store wires its tabs from
// the stored statuses) and again whenever its tab selects another item.
class SalonCosmetic final : public Component {
public:
    std::string clusterId;
    std::vector<std::string> targets;
    int materialIndex = 0;

    // Tints the targets with the selected item's colour; nothing when no item is selected.
    void Apply();

    void Start() override;
    void OnDestroy() override;
    // "clusterId", "targets", "materialIndex".
    void Reflect(Fields& fields) override;

private:
    struct Watched {
        Ref<UnlockableCluster> tab;
        std::uint64_t subscription = 0;
    };

    Ref<StoreSystem> _store;
    std::vector<Watched> _tabs;  // the store's tabs with `clusterId`
};

}  // namespace blush
