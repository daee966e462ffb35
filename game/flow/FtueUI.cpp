#include "game/flow/FtueUI.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace blush {

namespace {

GameObject* Descendant(Transform& root, const char* name) {
    for (int i = 0; i < root.ChildCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->gameObject().Name() == name) return &child->gameObject();
        if (GameObject* deeper = Descendant(*child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

void FtueUI::Awake() {
    joystickFtue = Descendant(transform(), "JoystickFtue");
    pathDragDropFtue = Descendant(transform(), "PathDragDropFtue");
    dragFtue = Descendant(transform(), "DragFtue");
}

void FtueUI::Show(const Ref<GameObject>& hint, const char* name, bool active) {
    if (hint) {
        hint->SetActive(active);
    } else {
        Engine::Current().Log().Info(std::string(name) + " missing !");
    }
}

void FtueUI::JoystickFtue(bool active) { Show(joystickFtue, "JoystickFtue", active); }
void FtueUI::DragFtue(bool active) { Show(dragFtue, "DragFtue", active); }
void FtueUI::DragDropFtue(bool active) { Show(pathDragDropFtue, "PathDragDropFtue", active); }

}  // namespace blush
