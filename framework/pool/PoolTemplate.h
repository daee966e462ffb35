#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace blush {

class Transform;

// The most copies one pool makes; a file's larger "Size" reads as this, a larger count given
// to AddToPool is logged and capped to it.
inline constexpr int kMostPoolCopies = 1'000;

// `count` capped to kMostPoolCopies, with an error line for `owner` when it was past it.
int CappedPoolCount(int count, const Component& owner, const std::string& poolTag);

// What a pool copies: a prefab, or a live object of a scene (copied with its subtree).
class PoolTemplate {
public:
    PoolTemplate() = default;
    PoolTemplate(Ref<Prefab> prefab) : _prefab(std::move(prefab)) {}  // NOLINT: reads like the template itself
    PoolTemplate(GameObject* object) : _object(object) {}              // NOLINT
    PoolTemplate(Ref<Prefab> prefab, GameObject* object) : _prefab(std::move(prefab)), _object(object) {}

    // Whether there is something to copy (a prefab first, else a live object).
    bool IsSet() const { return _prefab || _object; }
    // A copy under `parent`, keeping the template's local placement, awoken and then switched
    // off; nullptr when there is nothing to copy or the copy failed (the engine logged why).
    GameObject* MakeInactiveCopy(Transform& parent) const;

private:
    Ref<Prefab> _prefab;
    Ref<GameObject> _object;
};

}  // namespace blush
