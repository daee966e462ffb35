#include "framework/events/GameEventListeners.h"

namespace blush {

template class BaseGameEventListener<Void, VoidEvent, EngineEvent<Void>>;
template class BaseGameEventListener<int, IntEvent, EngineEvent<int>>;
template class BaseGameEventListener<float, FloatEvent, EngineEvent<float>>;
template class BaseGameEventListener<std::string, StringEvent, EngineEvent<std::string>>;
template class BaseGameEventListener<TransformPayload, TransformEvent, EngineEvent<TransformPayload>>;
template class BaseGameEventListener<Vector3Payload, Vector3Event, EngineEvent<Vector3Payload>>;

}  // namespace blush
