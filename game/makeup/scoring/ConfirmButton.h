#pragma once

#include "engine/core/Component.h"

namespace blush {

// Marks the confirm button; ConfirmColor finds the button on the first object that carries it,
// inactive ones included.
class ConfirmButton final : public Component {};

}  // namespace blush
