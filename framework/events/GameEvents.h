#pragma once

#include <string>

#include "framework/events/BaseGameEvent.h"
#include "framework/events/EventPayloads.h"

namespace blush {

// The event assets of the six payload types, registered under their class names.
class VoidEvent final : public BaseGameEvent<Void> {
public:
    using BaseGameEvent<Void>::Raise;
    // Raises with the empty payload.
    void Raise() { Raise(Void{}); }
};
class IntEvent final : public BaseGameEvent<int> {};
class FloatEvent final : public BaseGameEvent<float> {};
class StringEvent final : public BaseGameEvent<std::string> {};
class TransformEvent final : public BaseGameEvent<TransformPayload> {};
class Vector3Event final : public BaseGameEvent<Vector3Payload> {};

extern template class BaseGameEvent<Void>;
extern template class BaseGameEvent<int>;
extern template class BaseGameEvent<float>;
extern template class BaseGameEvent<std::string>;
extern template class BaseGameEvent<TransformPayload>;
extern template class BaseGameEvent<Vector3Payload>;

}  // namespace blush
