#pragma once

#include "engine/core/Component.h"

namespace blush {

// Placed on customer models by the content; it takes no part in the level and does nothing.
class ModelController final : public Component {};

}  // namespace blush
