#pragma once

#include "engine/core/Component.h"

namespace blush {

// Marks a task entry's tick: when it starts it registers its object in the task list above it
// under its order number (the entry number from 0) and hides itself.
class Order final : public Component {
public:
    int OrderNumber() const { return _orderNumber; }
    void SetOrderNumber(int orderNumber) { _orderNumber = orderNumber; }

    void Start() override;
    // "_orderNumber".
    void Reflect(Fields& fields) override;

private:
    int _orderNumber = 0;
};

}  // namespace blush
