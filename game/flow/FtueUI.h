#pragma once

#include "engine/core/Ref.h"
#include "framework/Singleton.h"

namespace blush {

class GameObject;

// A tutorial overlay on the UI canvas with three hint objects, found among its children by
// name ("JoystickFtue", "PathDragDropFtue", "DragFtue"), that can be shown and hidden.
class FtueUI final : public Singleton<FtueUI> {
public:
    void JoystickFtue(bool active);
    void DragFtue(bool active);
    void DragDropFtue(bool active);

    // Finds the three hint objects (inactive ones included); a missing one is logged.
    void Awake() override;

    Ref<GameObject> joystickFtue;
    Ref<GameObject> pathDragDropFtue;
    Ref<GameObject> dragFtue;

private:
    static void Show(const Ref<GameObject>& hint, const char* name, bool active);
};

}  // namespace blush
