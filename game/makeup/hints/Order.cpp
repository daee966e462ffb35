#include "game/makeup/hints/Order.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/makeup/hints/TaskManager.h"

namespace blush {

void Order::Start() {
    if (TaskManager* list = gameObject().GetComponentInParent<TaskManager>(true)) {
        list->Register(_orderNumber, gameObject());
    } else {
        Engine::Current().Log().Error("Order: \"" + gameObject().Path() + "\" has no task list above it", this);
    }
    gameObject().SetActive(false);
}

void Order::Reflect(Fields& fields) {
    fields.Field("_orderNumber", _orderNumber);
}

}  // namespace blush
