/*
 * Makes the inactive copies that fill a pool, from the prefab if one is set and otherwise from the
 * scene object.
 */
#include "framework/pool/PoolTemplate.h"

#include "engine/core/SceneBuilder.h"
#include "engine/core/Transform.h"

namespace blush {

GameObject* PoolTemplate::MakeInactiveCopy(Transform& parent) const {
    GameObject* copy = nullptr;
    if (_prefab) {
        copy = Instantiate(_prefab, &parent);
    } else if (GameObject* original = _object.Get()) {
        copy = Instantiate(*original, &parent, false);
    }
    if (copy) copy->SetActive(false);
    return copy;
}

}  // namespace blush
