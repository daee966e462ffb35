#pragma once

#include "framework/Singleton.h"

namespace blush {

// A follower of the character-controller level kind; it takes no part in a makeup level and
// does nothing.
class PlayerFollower final : public Singleton<PlayerFollower> {};

}  // namespace blush
