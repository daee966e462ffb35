#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace blush {

// Base of the managers that exist once per scene (or once per run). Instance() finds the live
// component of type T among the loaded scenes and caches it; it never creates one, never finds
// an inactive one, and searches again once the cached one is destroyed (after a scene change,
// the new scene's instance). With two live instances it returns the first created and logs a
// warning once. Dereferencing the result when there is none throws NullReferenceError.
template <class T>
class Singleton : public Component {
public:
    static Ref<T> Instance() {
        std::lock_guard lock(Lock());
        Engine* engine = Engine::CurrentOrNull();
        if (!engine) return {};
        State& state = engine->Statics<State>();
        if (!state.instance) state.instance = Search(*engine, state);
        return state.instance;
    }

protected:
    Singleton() = default;

private:
    // The cache lives in the engine, so a new engine starts with none.
    struct State {
        Ref<T> instance;
        bool warned = false;
    };

    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }

    static T* Search(Engine& engine, State& state) {
        const std::vector<T*> found = engine.FindObjectsOfType<T>(false);
        if (found.empty()) return nullptr;
        T* first = *std::min_element(found.begin(), found.end(), [](const T* a, const T* b) {
            return a->InstanceId() < b->InstanceId();
        });
        if (found.size() > 1 && !state.warned) {
            state.warned = true;
            engine.Log().Warning(std::to_string(found.size()) + " live instances of " + TypeName<T>() +
                                 "; using the first created, on \"" + first->Name() + "\"");
        }
        return first;
    }
};

}  // namespace blush
