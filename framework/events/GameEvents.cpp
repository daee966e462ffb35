#include "framework/events/GameEvents.h"

namespace blush {

template class BaseGameEvent<Void>;
template class BaseGameEvent<int>;
template class BaseGameEvent<float>;
template class BaseGameEvent<std::string>;
template class BaseGameEvent<TransformPayload>;
template class BaseGameEvent<Vector3Payload>;

}  // namespace blush
