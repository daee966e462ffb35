#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace blush {

class Canvas;
class GameObject;
class Graphic;

// One UI element under a screen point. Pointers are valid for the length of the call that
// returned the result.
struct UiRaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    // The canvas whose sorting order placed the element.
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    // Distance along the canvas's ray to the element's plane (world units).
    float distance = 0.0f;
    Vector3 worldPosition;
    Vector2 screenPosition;
};

}  // namespace blush
