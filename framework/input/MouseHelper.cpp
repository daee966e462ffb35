/*
 * Samples the pointer on demand: each accessor goes through Update, which runs Step, and Step does
 * its work once per frame number. The state sits in the engine's statics, so all callers share one
 * sample.
 */
#include "framework/input/MouseHelper.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace blush {

namespace {

void Step(MouseHelper::State& state, Engine& engine) {
    const long long frame = engine.Clock().FrameCount();
    // A second question in the same frame stops here; sampling again would make last and current
    // equal and wipe out the delta.
    if (state.m_LastFrame >= frame) return;
    const Input& input = engine.InputState();
    // After a gap the stored position is stale, so the present one replaces it and the delta
    // becomes zero. If the last sample was in frame 10, frame 11 reports real movement but frame
    // 13 reports none.
    if (state.m_LastFrame < frame - 1) state.m_CurrentMousePos = input.PointerPosition();
    state.m_LastFrame = frame;
    state.m_LastMousePos = state.m_CurrentMousePos;
    state.m_CurrentMousePos = input.PointerPosition();
    state.m_CurrentDelta = state.m_CurrentMousePos - state.m_LastMousePos;
    for (int i = 0; i < 3; ++i) {
        // The start is stored before the offset is taken, so the offset is measured from the new
        // press and not the previous one.
        if (input.GetMouseButtonDown(i)) state.m_DragStartVector[i] = state.m_CurrentMousePos;
        if (input.GetMouseButton(i)) state.m_DragVector[i] = state.m_CurrentMousePos - state.m_DragStartVector[i];
    }
}

}  // namespace

MouseHelper::State& MouseHelper::Update() {
    Engine& engine = Engine::Current();
    State& state = engine.Statics<State>();
    if (!state.created) {
        state.created = true;
        state.m_CurrentMousePos = engine.InputState().PointerPosition();
        Step(state, engine);
        // Puts the frame mark back so the Step below runs again in this frame, leaving last and
        // current position equal.
        state.m_LastFrame = -1;
    }
    Step(state, engine);
    return state;
}

Vector2 MouseHelper::mousePosition() { return Update().m_CurrentMousePos; }

Vector2 MouseHelper::lastMousePosition() { return Update().m_LastMousePos; }

Vector2 MouseHelper::mouseDelta() { return Update().m_CurrentDelta; }

Vector2 MouseHelper::GetDragStartPoint(int aIndex) {
    if (aIndex < 0 || aIndex > 2) throw std::out_of_range("aIndex");
    return Update().m_DragStartVector[aIndex];
}

Vector2 MouseHelper::GetDragOffset(int aIndex) {
    if (aIndex < 0 || aIndex > 2) throw std::out_of_range("aIndex");
    return Update().m_DragVector[aIndex];
}

}  // namespace blush
