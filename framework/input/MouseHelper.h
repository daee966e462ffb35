#pragma once

#include "engine/math/Vector2.h"

namespace blush {

// The pointer's position, its movement since the previous frame and, per button 0..2, where the
// last press started and how far the pointer has moved since, while held. Updated at most once
// per frame, by whichever accessor is asked first; after frames without a question the first
// movement reported is zero.
class MouseHelper {
public:
    static Vector2 mousePosition();
    static Vector2 lastMousePosition();
    static Vector2 mouseDelta();
    // Buttons 0..2; throws std::out_of_range naming "aIndex" otherwise.
    static Vector2 GetDragStartPoint(int aIndex);
    static Vector2 GetDragOffset(int aIndex);

    // The per-run state (kept in the engine).
    struct State {
        bool created = false;
        Vector2 m_CurrentMousePos;
        Vector2 m_LastMousePos;
        Vector2 m_CurrentDelta;
        Vector2 m_DragStartVector[3];
        Vector2 m_DragVector[3];
        long long m_LastFrame = -1;
    };

private:
    static State& Update();
};

}  // namespace blush
