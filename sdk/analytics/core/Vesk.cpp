/*
 * Guards the sending of custom events and hands those that pass to VeskBase, which queues them.
 * The found component and the two start-up flags sit in per-engine state, so the static functions
 * work without a Vesk pointer.
 */
#include "sdk/analytics/core/Vesk.h"

#include "engine/core/Engine.h"
#include "sdk/analytics/core/VeskBase.h"

namespace blush {

namespace {

struct VeskState {
    Ref<Vesk> instance;
    bool isInitStarted = false;
    bool isInit = false;
};

VeskState& State() { return Engine::Current().Statics<VeskState>(); }

}  // namespace

Vesk* Vesk::Instance() {
    VeskState& state = State();
    // An unsuccessful search is not remembered: while no component exists, each call searches the
    // scenes again.
    if (!state.instance) state.instance = Ref<Vesk>(Engine::Current().FindObjectOfType<Vesk>());
    return state.instance.Get();
}

bool Vesk::IsInitStarted() { return State().isInitStarted; }

bool Vesk::IsInit() { return State().isInit; }

bool Vesk::PassesGuards() {
    // Being uninitialised only warns; the missing object below is what stops an event.
    // VeskBase::Event tests the same flag, so an early event that passes logs this line twice.
    if (!IsInit()) Engine::Current().Log().Warning("Vesk SDK isn't init!");
    if (!Instance()) {
        Engine::Current().Log().Error("(Vesk) The SDK object is missing: no Vesk component in the loaded scenes");
        return false;
    }
    return true;
}

void Vesk::SendCustomEvent(std::string_view type, const CustomData* customData) {
    if (PassesGuards()) VeskBase::Event(type, customData);
}

void Vesk::SendCustomEvent(std::string_view type, std::string_view jsonData) {
    if (PassesGuards()) VeskBase::Event(type, jsonData);
}

}  // namespace blush
