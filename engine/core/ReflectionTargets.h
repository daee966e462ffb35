#pragma once

// How Fields::Field(name, Ref<T>&) finds its target; kept apart so Reflection.h stays light for
// the declarations that only need Fields.
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"

namespace blush {

template <class T>
ReferenceTarget Fields::MakeTarget() {
    ReferenceTarget target;
    target.type = &typeid(T);
    if constexpr (std::is_base_of_v<Asset, T>) {
        target.isAsset = true;
        target.pick = nullptr;
        target.accepts = [](Object* object) { return dynamic_cast<T*>(object) != nullptr; };
    } else if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
        target.pick = [](GameObject& object) -> Object* { return &object; };
        target.accepts = [](Object* object) { return dynamic_cast<T*>(object) != nullptr; };
    } else {
        static_assert(std::is_base_of_v<Component, T>, "references are to objects, components or assets");
        target.pick = [](GameObject& object) -> Object* { return object.GetComponent<T>(); };
        target.accepts = [](Object* object) { return dynamic_cast<T*>(object) != nullptr; };
    }
    return target;
}

}  // namespace blush
