/*
 * Turns a listener that a data file describes into a call by name on the target object's
 * components, run under the engine's guard so that a throwing listener is logged and the remaining
 * ones still run.
 */
#include "engine/core/EngineEvent.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"

namespace blush {

// The kind is handled before the value because the switch picks the typed member for the shared
// "value" key from it. With argument "int" and value 3, intArgument becomes 3 and the other
// members keep their defaults.
void PersistentCall::Reflect(Fields& fields) {
    fields.Field("target", target);
    fields.Field("method", method);
    fields.Field("argument", argumentKind);
    switch (argumentKind) {
        case ArgumentKind::Bool: fields.Field("value", boolArgument); break;
        case ArgumentKind::Int: fields.Field("value", intArgument); break;
        case ArgumentKind::Float: fields.Field("value", floatArgument); break;
        case ArgumentKind::Text: fields.Field("value", textArgument); break;
        case ArgumentKind::Event:
        case ArgumentKind::None: break;
    }
}

void PersistentCall::Invoke(const MessageArg& eventArgument) const {
    Engine& engine = Engine::Current();
    GameObject* object = target.Get();
    if (!object) {
        engine.Log().Warning("An event listener's target is missing (method \"" + method + "\")");
        return;
    }
    MessageArg argument;
    switch (argumentKind) {
        case ArgumentKind::Event: argument = eventArgument; break;
        case ArgumentKind::None: break;
        case ArgumentKind::Bool: argument = boolArgument; break;
        case ArgumentKind::Int: argument = intArgument; break;
        case ArgumentKind::Float: argument = floatArgument; break;
        case ArgumentKind::Text: argument = textArgument; break;
    }
    // The first living component with the method takes the call, even if it throws. Returning
    // straight after the call means the loop never resumes over a component list that the method
    // may have changed.
    for (const auto& component : object->Components()) {
        if (!component->IsAlive()) continue;
        if (auto call = FindMethod(*component, method)) {
            engine.Guard([&] { call(argument); }, "event listener", component.get());
            return;
        }
    }
    engine.Log().Error("No component of \"" + object->Name() + "\" has the method \"" + method + "\"", object);
}

void GuardEventListener(const std::function<void()>& call) { Engine::Current().Guard(call, "event listener"); }

}  // namespace blush
