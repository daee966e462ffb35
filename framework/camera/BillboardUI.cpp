/*
 * Matches the camera's orientation rather than pointing at its position, so billboards in
 * different places stay parallel. Awake caches the camera's transform for LateUpdate, which leaves
 * the rotation alone when that reference is empty.
 */
#include "framework/camera/BillboardUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace blush {

void BillboardUI::Awake() {
    Camera* camera = Camera::Main();
    if (!camera) {
        Engine::Current().Log().Error("Main Camera is empty!", this);
        return;
    }
    _camTransform = &camera->transform();
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas && !canvas->worldCamera)
        canvas->worldCamera = camera;
}

void BillboardUI::LateUpdate() {
    const Transform* camera = _camTransform.Get();
    if (!camera)
        return;
    Transform& own = transform();
    // The target lies ahead of the object itself: at (2, 0, 0) with camera forward (0, 0, 1) it
    // looks at (2, 0, 1).
    own.LookAt(own.Position() + camera->Forward(), camera->Up());
}

}  // namespace blush
