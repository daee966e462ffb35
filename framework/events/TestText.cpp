#include "framework/events/TestText.h"

#include <string>
#include <utility>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace blush {

void TestText::Awake() {
    _text = GetComponent<Text>();
    if (!_text) Engine::Current().Log().Warning("TestText: its object has no Text", this);
}

void TestText::OnVoidEvent() {
    ++_currentCount;
    Show(std::to_string(_currentCount));
}

void TestText::OnIntEvent(int value) { Show(std::to_string(value)); }

void TestText::OnTransformEvent(Transform* transform) {
    Show(transform && transform->IsAlive() ? transform->gameObject().Name() : std::string());
}

void TestText::Show(std::string text) {
    if (Text* shown = _text.Get()) shown->text = std::move(text);
}

void TestText::Reflect(Fields& fields) {
    fields.Method("OnVoidEvent", [this](const MessageArg&) { OnVoidEvent(); });
    fields.Method("OnIntEvent", [this](const MessageArg& argument) {
        if (const int* value = std::get_if<int>(&argument)) OnIntEvent(*value);
        else Engine::Current().Log().Warning("TestText.OnIntEvent expects an int argument", this);
    });
    fields.Method("OnTransformEvent", [this](const MessageArg& argument) {
        const std::string* path = std::get_if<std::string>(&argument);
        if (!path) {
            Engine::Current().Log().Warning("TestText.OnTransformEvent expects an object path", this);
            return;
        }
        GameObject* object = path->empty() ? nullptr : GameObject::Find(*path);
        if (!path->empty() && !object)
            Engine::Current().Log().Warning("TestText.OnTransformEvent: no active object at " + *path, this);
        OnTransformEvent(object ? object->GetTransform() : nullptr);
    });
}

}  // namespace blush
