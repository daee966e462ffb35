#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class GameObject;
class Renderer;
class StoreSystem;

// Shows a store tab's selected item in the level: tints material slot `materialIndex` of the
// salon objects named by `targets` (paths or unique names) with the selected item's
// ContentColor. It takes the selection when the level starts (the store wires its tabs from
// the stored statuses) and again whenever the selection changes.
class SalonCosmetic final : public Component {
public:
    std::string clusterId;
    std::vector<std::string> targets;
    int materialIndex = 0;

    // Tints the targets with the selected item's colour; nothing when no item is selected.
    void Apply();

    void Start() override;
    void Update() override;
    // "clusterId", "targets", "materialIndex".
    void Reflect(Fields& fields) override;

private:
    Ref<StoreSystem> _store;
    Ref<GameObject> _applied;
    bool _appliedOnce = false;
};

}  // namespace blush
