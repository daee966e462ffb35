#pragma once

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace blush {

// The first T of the loaded scenes, kept and looked up again only when the engine's scenes
// changed since (Engine::SceneVersion), for callers that ask every frame.
template <class T>
class SceneLookup {
public:
    // `inactive`: objects that are not active count too.
    explicit SceneLookup(bool inactive = false) : _inactive(inactive) {}

    T* Find(Engine& engine) {
        if (_version != engine.SceneVersion()) {
            _found = engine.FindObjectOfType<T>(_inactive);
            _version = engine.SceneVersion();
        }
        return _found.Get();
    }

private:
    Ref<T> _found;
    std::uint64_t _version = ~std::uint64_t{0};
    bool _inactive;
};

}  // namespace blush
