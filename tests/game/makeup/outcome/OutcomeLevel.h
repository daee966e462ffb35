#pragma once

#include <string>

#include "tests/game/makeup/support/MakeupLevel.h"

namespace blush::test {

// The level's outcome managers on the environment object, its success text (hidden, in its own
// canvas), the player and an emoji of the rating presentation, and the run's haptics manager.
inline const std::string kOutcome = std::string(kHaptics) + R"(,
  {"name": "RatingCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "SuccessText", "active": false, "position": [0, 40, 0], "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Player"},
  {"name": "Emoji"},
  {"name": "GameEnvironment", "components": [
    {"type": "GameEnvironment", "fields": {"_successText": "/RatingCanvas/SuccessText"}},
    {"type": "SuccessManager", "fields": {"_player": "/Player", "_currentEmoji": "/Emoji"}},
    {"type": "FailManager"}]})";

}  // namespace blush::test
