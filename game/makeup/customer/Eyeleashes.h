#pragma once

#include "engine/core/Component.h"

namespace blush {

// Placed on the eyelash meshes by the content; it takes no part in the level and does nothing.
class Eyeleashes final : public Component {};

}  // namespace blush
