#include "framework/events/EventPayloads.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/TextForm.h"

namespace blush {

MessageArg ToMessageArg(const TransformPayload& payload) {
    if (!payload.transform || !payload.transform->IsAlive()) return MessageArg(std::string());
    return MessageArg(payload.transform->gameObject().Path());
}

MessageArg ToMessageArg(const Vector3Payload& payload) { return MessageArg(ToText(payload.value)); }

}  // namespace blush
