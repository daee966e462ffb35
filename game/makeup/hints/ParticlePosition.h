#pragma once

#include "engine/core/Component.h"

namespace blush {

// Marks an object as a place for paint effects; it has no fields and no behaviour.
class ParticlePosition final : public Component {};

}  // namespace blush
