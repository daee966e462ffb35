#pragma once

#include "engine/core/Component.h"

namespace blush {

class Routine;

// A screen that joins the post-level prompt sequence: the derived screen registers the routine
// PromptWaiter makes with the UI's prompt list, which runs the prompts one after the other
// before the success panel opens.
class OstelPrompt : public Component {
public:
    // The prompt: shows the screen, waits for the player, hides it; the sequence goes on when
    // the routine ends.
    virtual Routine PromptWaiter() = 0;
};

}  // namespace blush
