#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "game/store/UnlockableClusterType.h"

namespace blush {

class Fields;
class Sprite;

// The store's catalogue, the data asset "StoreReferences": per tab its type, picture and
// objects. A record for designers and tools; the running store wires itself from the scene.
class StoreReferencesSO final : public DataAsset {
public:
    static constexpr const char* kResourceName = "StoreReferences";

    struct StoreObject {
        bool isNotAvailable = false;
        Ref<Sprite> sprite;
        Ref<Prefab> prefab;

        void Reflect(Fields& fields);
    };

    struct Cluster {
        UnlockableClusterType unlockableClusterType = UnlockableClusterType::None;
        Ref<Sprite> sprite;
        std::vector<StoreObject> objects;

        void Reflect(Fields& fields);
    };

    std::vector<Cluster> clusters;

    // "clusters": [{"unlockableClusterType", "sprite", "objects": [{"isNotAvailable", "sprite", "prefab"}]}].
    void Reflect(Fields& fields) override;
};

}  // namespace blush
