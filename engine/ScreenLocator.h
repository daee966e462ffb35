#pragma once

#include <optional>

#include "engine/math/Rect.h"

namespace blush {

class GameObject;

// Where an object shows on the screen, in pixels (origin bottom left): a UI element's rect, or
// the screen rect of a 3D object's collider or renderer bounds seen through the main camera.
// Nothing when the object has neither, or lies behind the camera.
std::optional<Rect> ScreenRectOf(GameObject& object);

}  // namespace blush
