#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Text;
class Transform;

// A sample display for event responses, on an object with a UI text. Its operations are meant
// to be bound as listener responses; data-set calls reach them by the same names.
class TestText final : public Component {
public:
    // Takes the text of its own object (a warning when there is none; the operations then count
    // and show nothing).
    void Awake() override;

    // Adds 1 to the count and shows it: 1, 2, 3, ...
    void OnVoidEvent();
    // Shows the value in decimal.
    void OnIntEvent(int value);
    // Shows the transform's object name (empty for none).
    void OnTransformEvent(Transform* transform);

    int CurrentCount() const { return _currentCount; }

    // Methods "OnVoidEvent" (no argument), "OnIntEvent" (an int) and "OnTransformEvent" (the
    // object's path as text, as a transform event's data-set calls pass it).
    void Reflect(Fields& fields) override;

private:
    void Show(std::string text);

    Ref<Text> _text;
    int _currentCount = 0;
};

}  // namespace blush
