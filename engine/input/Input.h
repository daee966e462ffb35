#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace blush {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The pointer and the keys as the game sees them during a frame. The host (window or script)
// reports raw changes at any time; the frame's input step latches them, so "went down this
// frame" holds for exactly one frame even when a press and a release come between two frames.
// Positions are screen pixels, origin bottom left. The pointer is also the first touch.
class Input {
public:
    // Host side.
    void SetPointerPosition(const Vector2& screenPosition);
    void SetPointerPressed(bool pressed);
    void SetKey(std::string_view name, bool pressed);

    // The frame's input step.
    void BeginFrame();

    // Game side. Button 0 is the primary pointer (the finger); other buttons are never held.
    bool GetMouseButtonDown(int button) const { return button == 0 && _pointerDown; }
    bool GetMouseButton(int button) const { return button == 0 && _pointerHeld; }
    bool GetMouseButtonUp(int button) const { return button == 0 && _pointerUp; }
    Vector3 MousePosition() const { return Vector3{_position.x, _position.y, 0.0f}; }
    Vector2 PointerPosition() const { return _position; }
    int TouchCount() const { return _touchActive ? 1 : 0; }
    // Throws std::out_of_range naming "index" when there is no such touch.
    Touch GetTouch(int index) const;
    // Key names are lower case: "escape", "space", "a", "left", "f1", ...
    bool GetKeyDown(std::string_view name) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;

private:
    // Raw state reported by the host since the last frame.
    Vector2 _rawPosition;
    bool _rawPressed = false;
    int _rawPresses = 0;   // press edges since the last frame
    int _rawReleases = 0;  // release edges since the last frame
    std::set<std::string, std::less<>> _rawKeys;
    std::set<std::string, std::less<>> _rawKeyDowns;
    std::set<std::string, std::less<>> _rawKeyUps;

    // Latched for the frame.
    Vector2 _position;
    Vector2 _previousPosition;
    bool _pointerDown = false;
    bool _pointerHeld = false;
    bool _pointerUp = false;
    bool _touchActive = false;
    std::set<std::string, std::less<>> _keys;
    std::set<std::string, std::less<>> _keyDowns;
    std::set<std::string, std::less<>> _keyUps;
};

}  // namespace blush
