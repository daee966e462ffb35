/*
 * Turns the pointer's movement in a frame into screen sizes per second, so a swipe reads alike at
 * different resolutions and frame rates.
 */
#include "framework/input/InputManager.h"

#include "engine/math/Mathf.h"
#include "framework/input/MouseHelper.h"

namespace blush {

Vector2 InputManager::InputVelocity() const {
    Engine& engine = Engine::Current();
    if (!engine.InputState().GetMouseButton(0)) return Vector2{};
    // MouseHelper is not asked while the button is up, so without another reader the first held
    // frame gives zero.
    const Vector2 delta = MouseHelper::mouseDelta();
    const float dt = engine.Clock().DeltaTime();
    if (dt <= 0.0f) return Vector2{};  // a paused frame has no speed
    const auto width = static_cast<float>(engine.ScreenInfo().Width());
    const auto height = static_cast<float>(engine.ScreenInfo().Height());
    // On a screen 1080 wide, 54 pixels in 0.02 s give 2.5; 108 pixels would give 5 and are cut to
    // 3.
    return Vector2{Mathf::Clamp(delta.x / dt / width, -3.0f, 3.0f), Mathf::Clamp(delta.y / dt / height, -3.0f, 3.0f)};
}

}  // namespace blush
