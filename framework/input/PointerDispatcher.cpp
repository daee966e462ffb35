/*
 * Casts a ray through the pointer each frame and relays what it meets as messages, with
 * dokunulanObje carrying the last object hit from one frame to the next. The order in Update
 * matters: the old object gets its leave message before the reference moves on. A miss does not
 * clear the reference, so drag and release still reach that object with the pointer over nothing.
 */
#include "framework/input/PointerDispatcher.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace blush {

namespace {

// Accepts null, so callers can pass an empty reference unchecked.
void Send(GameObject* object, const char* message) {
    if (object) object->SendMessage(message, {}, SendMessageOptions::DontRequireReceiver);
}

}  // namespace

void PointerDispatcher::Reflect(Fields& fields) { fields.Field("mask", _mask); }

void PointerDispatcher::Update() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Input& input = Engine::Current().InputState();
    const Ray ray = camera->ScreenPointToRay(input.MousePosition());
    const auto mask = static_cast<std::uint32_t>(_mask);

    RaycastHit hit;
    // A remembered object that was destroyed compares equal to none and gets nothing.
    if (Physics::Raycast(ray, hit, kRayLength, mask) && dokunulanObje && hit.gameObject != dokunulanObje) {
        Send(dokunulanObje.Get(), "MouseHoldUp");
    }
    // Casts afresh, so the object remembered is the one found after the MouseHoldUp handlers have
    // run.
    if (Physics::Raycast(ray, hit, kRayLength, mask)) {
        dokunulanObje = hit.gameObject;
        Send(dokunulanObje.Get(), "MouseOver");
    }
    if (input.GetMouseButtonDown(0)) {
        // A press over nothing sends no message and keeps the earlier object remembered.
        if (!Physics::Raycast(ray, hit, kRayLength, mask)) return;
        dokunulanObje = hit.gameObject;
        Send(dokunulanObje.Get(), "MouseDown");
    } else if (input.GetMouseButton(0)) {
        Send(dokunulanObje.Get(), "MouseDrag");
    } else if (input.GetMouseButtonUp(0)) {
        Send(dokunulanObje.Get(), "MouseUp");
    }
}

}  // namespace blush
