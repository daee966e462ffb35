#pragma once

namespace blush {

class TweenManager;

// Shared by a tween manager and the handles to its tweens; cleared when the manager goes away
// with its engine, so a handle kept longer turns inert instead of dangling.
struct TweenLink {
    TweenManager* manager = nullptr;
};

}  // namespace blush
