#include "framework/pool/PoolTemplate.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Transform.h"

namespace blush {

int CappedPoolCount(int count, const Component& owner, const std::string& poolTag) {
    if (count <= kMostPoolCopies) return count;
    Engine::Current().Log().Error(owner.GetGameObject()->Name() + ": the pool \"" + poolTag + "\" asks for " +
                                      std::to_string(count) + " copies, past the limit of " +
                                      std::to_string(kMostPoolCopies) + "; making " + std::to_string(kMostPoolCopies),
                                  &owner);
    return kMostPoolCopies;
}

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
