#pragma once

#include "engine/ui/RectTransform.h"

namespace blush {

class GameObject;

// The sizes a layout sees for an object, combined from its enabled LayoutSource components:
// for each value, the highest priority that has an opinion (not negative) wins, and among
// equal priorities the largest value. Without any opinion min and preferred are 0 and
// flexible is 0. Preferred is never below min.
class LayoutUtility {
public:
    LayoutUtility() = delete;

    static float GetMinSize(const GameObject& object, RectTransform::Axis axis);
    static float GetPreferredSize(const GameObject& object, RectTransform::Axis axis);
    static float GetFlexibleSize(const GameObject& object, RectTransform::Axis axis);
    // Whether a layout group should leave the object out (inactive, or a LayoutElement says so).
    static bool IgnoresLayout(const GameObject& object);
};

}  // namespace blush
