#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace blush {

// Sends pointer events to handler components: components of an object that implement a
// handler interface H (PointerClickHandler, ...) and are enabled on an active object.
class UiEvents {
public:
    UiEvents() = delete;

    template <class H>
    static bool CanHandle(const GameObject& object) {
        if (object.IsDestroyed() || !object.ActiveInHierarchy())
            return false;
        for (const auto& component : object.Components()) {
            if (dynamic_cast<H*>(component.get()) && component->IsAlive() &&
                component->IsActiveAndEnabled()) {
                return true;
            }
        }
        return false;
    }

    // The first object from `start` up through its ancestors that can handle H; none when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* object = start; object; object = object->Parent()) {
            if (CanHandle<H>(*object))
                return object;
        }
        return nullptr;
    }

    // Calls `method` on every handler of H on `target`, each guarded (an exception is logged
    // and the others still run). False when the target has none.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& data,
                        void (H::*method)(PointerEventData&), const char* name) {
        if (!target || !CanHandle<H>(*target))
            return false;
        std::vector<Ref<Component>> handlers;
        for (const auto& component : target->Components()) {
            if (dynamic_cast<H*>(component.get()))
                handlers.emplace_back(component.get());
        }
        Engine& engine = Engine::Current();
        for (const Ref<Component>& handler : handlers) {
            Component* component = handler.Get();
            if (!component || !component->IsActiveAndEnabled())
                continue;
            H* typed = dynamic_cast<H*>(component);
            data.used = false;
            engine.Guard([&] { (typed->*method)(data); }, name, component);
        }
        return true;
    }

    // Execute on the first object from `start` upwards that can handle H; returns that object.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                                        void (H::*method)(PointerEventData&), const char* name) {
        GameObject* target = GetEventHandler<H>(start);
        if (target)
            Execute<H>(target, data, method, name);
        return target;
    }
};

}  // namespace blush
