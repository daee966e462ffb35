#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Transform.h"

namespace blush {

Component::~Component() = default;

const std::string& Component::Name() const {
    static const std::string kDetached;
    return _gameObject ? _gameObject->Name() : kDetached;
}

// Needs an attached object; unlike Name, it has no fallback for a detached component.
Transform& Component::transform() const { return _gameObject->transform(); }

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (Engine* engine = Engine::CurrentOrNull()) engine->SceneChanged();
    if (_destroyed || !_gameObject || !_gameObject->ActiveInHierarchy()) return;
    Engine& engine = Engine::Current();
    if (enabled) {
        engine.ActivateComponent(*this);
    } else if (_enabledCalled) {
        _enabledCalled = false;
        engine.CallHook(*this, &Component::OnDisable, "OnDisable");
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    Engine& engine = Engine::Current();
    if (_destroyed || !_gameObject || !_gameObject->ActiveInHierarchy()) {
        engine.Log().Warning("A routine cannot start on the inactive or destroyed object \"" + Name() + "\"",
                             this);
        return {};
    }
    return engine.Routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    RoutinePromise* promise = handle.Promise();
    // An empty handle, or one for a routine that another component owns, is ignored.
    if (promise && promise->owner == this) Engine::Current().Routines().Stop(promise);
}

void Component::StopAllCoroutines() { Engine::Current().Routines().StopAllOwnedBy(this); }

void Component::OnMessage(std::string name, std::function<void(const MessageArg&)> handler) {
    if (!_messages) _messages = std::make_unique<std::vector<MessageHandler>>();
    _messages->push_back({std::move(name), std::move(handler)});
}

bool Component::ReceiveMessage(std::string_view name, const MessageArg& arg) {
    if (_destroyed) return false;
    bool handled = false;
    if (auto method = FindMethod(*this, name)) {
        handled = true;
        Engine::Current().Guard([&] { method(arg); }, "message handler", this);
    }
    if (!_messages) return handled;
    // Index loop: a handler may register more handlers.
    for (std::size_t i = 0; i < _messages->size(); ++i) {
        if ((*_messages)[i].name != name) continue;
        handled = true;
        // A copy, because a handler that registers another may make the vector reallocate and move
        // the function being run.
        const auto handler = (*_messages)[i].handler;
        Engine::Current().Guard([&] { handler(arg); }, "message handler", this);
    }
    return handled;
}

}  // namespace blush
