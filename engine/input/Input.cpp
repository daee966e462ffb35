/*
 * Collects raw pointer and key changes from the host and latches them once per frame for the game
 * to query. The setters touch only raw state; BeginFrame turns it into the down, held and up
 * answers that stay fixed until its next call.
 */
#include "engine/input/Input.h"

#include <stdexcept>

namespace blush {

void Input::SetPointerPosition(const Vector2& screenPosition) { _rawPosition = screenPosition; }

void Input::SetPointerPressed(bool pressed) {
    if (pressed == _rawPressed) return;
    _rawPressed = pressed;
    ++(pressed ? _rawPresses : _rawReleases);
}

void Input::SetKey(std::string_view name, bool pressed) {
    const std::string key(name);
    if (pressed) {
        // Only a real change counts, so a repeated press report adds no second key-down.
        if (_rawKeys.insert(key).second) _rawKeyDowns.insert(key);
    } else if (_rawKeys.erase(key) > 0) {
        _rawKeyUps.insert(key);
    }
}

void Input::BeginFrame() {
    _previousPosition = _position;
    _position = _rawPosition;
    // A press and its release between two frames still show as a press this frame and a
    // release the next, so a quick tap is never lost.
    const bool wasHeld = _pointerHeld;
    // A release and a new press between frames, while held, count as a new press.
    _pointerDown = _rawPresses > 0 && (!wasHeld || _rawReleases > 0);
    _pointerUp = wasHeld && _rawReleases > 0;
    if (_pointerDown && !_rawPressed) {
        _pointerHeld = true;  // released again before this frame: the release comes next frame
        _rawPresses = 0;
        // Leaves one release pending: a tap gives down and held this frame, then up and not held
        // the next.
        _rawReleases = 1;
    } else {
        _pointerHeld = _rawPressed;
        _rawPresses = 0;
        _rawReleases = 0;
    }
    // When both edges fall in one frame, the press wins.
    if (_pointerUp && _pointerDown) _pointerUp = false;
    // The touch outlives the hold by one frame so that Ended can be read.
    _touchActive = _pointerHeld || _pointerUp;

    // Keys get no such delay: one tapped between frames is down and up in the same frame and not
    // held.
    _keys = _rawKeys;
    _keyDowns.swap(_rawKeyDowns);
    _keyUps.swap(_rawKeyUps);
    _rawKeyDowns.clear();
    _rawKeyUps.clear();
}

Touch Input::GetTouch(int index) const {
    if (index != 0 || !_touchActive) throw std::out_of_range("index");
    Touch touch;
    touch.position = _position;
    touch.deltaPosition = _position - _previousPosition;
    if (_pointerDown) {
        touch.phase = TouchPhase::Began;
        // A new touch has no earlier position to move from, so any jump of the pointer is dropped.
        touch.deltaPosition = Vector2{};
    } else if (_pointerUp) {
        touch.phase = TouchPhase::Ended;
    } else {
        touch.phase = touch.deltaPosition.SqrMagnitude() > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    return touch;
}

bool Input::GetKeyDown(std::string_view name) const { return _keyDowns.find(name) != _keyDowns.end(); }
bool Input::GetKey(std::string_view name) const { return _keys.find(name) != _keys.end(); }
bool Input::GetKeyUp(std::string_view name) const { return _keyUps.find(name) != _keyUps.end(); }

}  // namespace blush
