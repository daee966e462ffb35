#pragma once

#include "engine/core/Component.h"

namespace blush {

// Marks an object; it has no fields and no behaviour.
class ColorReference final : public Component {};

}  // namespace blush
