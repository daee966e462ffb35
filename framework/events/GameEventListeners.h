#pragma once

#include <string>

#include "engine/core/EngineEvent.h"
#include "framework/events/BaseGameEventListener.h"
#include "framework/events/GameEvents.h"

namespace blush {

// The listener components of the six payload types, registered under their class names. A
// response call with "argument": "event" gets the payload as a message can carry it: nothing for
// Void, the number, the text, a transform's object path, a vector's text form.
class VoidListener final : public BaseGameEventListener<Void, VoidEvent, EngineEvent<Void>> {};
class IntListener final : public BaseGameEventListener<int, IntEvent, EngineEvent<int>> {};
class FloatListener final : public BaseGameEventListener<float, FloatEvent, EngineEvent<float>> {};
class StringListener final
    : public BaseGameEventListener<std::string, StringEvent, EngineEvent<std::string>> {};
class TransformListener final
    : public BaseGameEventListener<TransformPayload, TransformEvent, EngineEvent<TransformPayload>> {};
class Vector3Listener final
    : public BaseGameEventListener<Vector3Payload, Vector3Event, EngineEvent<Vector3Payload>> {};

extern template class BaseGameEventListener<Void, VoidEvent, EngineEvent<Void>>;
extern template class BaseGameEventListener<int, IntEvent, EngineEvent<int>>;
extern template class BaseGameEventListener<float, FloatEvent, EngineEvent<float>>;
extern template class BaseGameEventListener<std::string, StringEvent, EngineEvent<std::string>>;
extern template class BaseGameEventListener<TransformPayload, TransformEvent, EngineEvent<TransformPayload>>;
extern template class BaseGameEventListener<Vector3Payload, Vector3Event, EngineEvent<Vector3Payload>>;

}  // namespace blush
