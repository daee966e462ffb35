#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "framework/events/BaseGameEvent.h"
#include "framework/events/IGameEventListener.h"

namespace blush {

// A component that listens to an event asset E (a BaseGameEvent<T>) and answers each raise by
// invoking its response R, an engine event with one argument of type T whose calls are set in
// data. It is registered with the event exactly while it is active: OnEnable registers it,
// OnDisable unregisters it (the engine runs OnDisable before it destroys a component, so the
// event never calls a destroyed listener). Without an event it does nothing.
//
// Scene files set "gameEvent" (the event asset's name) and "eventResponse"
// ({"calls": [{"target": "/Path", "method": "Name", "argument": "event"}]}).
template <class T, class E, class R>
class BaseGameEventListener : public Component, public IGameEventListener<T> {
public:
    ~BaseGameEventListener() override { Unregister(); }

    E* GameEvent() const { return _gameEvent.Get(); }
    // While active, moves the registration from the old event to the new one.
    void SetGameEvent(E* gameEvent) {
        _gameEvent = gameEvent;
        if (!_registered) return;
        if (_registeredWith.Get() != gameEvent) {
            Unregister();
            Register();
        }
    }
    // The response; run-time listeners added to it get the typed payload.
    R& OnEventResponse() { return _eventResponse; }

    void OnEnable() override {
        _registered = true;
        Register();
    }
    void OnDisable() override {
        _registered = false;
        Unregister();
    }

    // Invokes the response with `item`; a listener marked destroyed answers nothing.
    void OnEventRaised(const T& item) override {
        if (!IsAlive()) return;
        _eventResponse.Invoke(item);
    }

    // "gameEvent", "eventResponse".
    void Reflect(Fields& fields) override {
        fields.Field("gameEvent", _gameEvent);
        fields.Field("eventResponse", _eventResponse);
    }

protected:
    BaseGameEventListener() = default;

private:
    void Register() {
        if (E* gameEvent = _gameEvent.Get()) {
            gameEvent->RegisterListener(this);
            _registeredWith = gameEvent;
        }
    }
    // From the event it registered with, even if gameEvent was changed since.
    void Unregister() {
        if (E* gameEvent = _registeredWith.Get()) gameEvent->UnregisterListener(this);
        _registeredWith = nullptr;
    }

    Ref<E> _gameEvent;
    R _eventResponse;
    Ref<E> _registeredWith;
    bool _registered = false;  // between OnEnable and OnDisable
};

}  // namespace blush
