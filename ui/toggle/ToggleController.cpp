#include "ui/toggle/ToggleController.h"

#include <algorithm>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace blush {

namespace {

// The shared progress of one engine run.
struct ToggleStatics {
    float t = 0.0f;
};

float& SharedProgress() { return Engine::Current().Statics<ToggleStatics>().t; }

}  // namespace

float ToggleController::Progress() { return SharedProgress(); }

void ToggleController::SetupToggle() { StartCoroutine(Setup()); }

Routine ToggleController::Setup() {
    co_await WaitForEndOfFrame{};
    RectTransform* knob = handle.Get();
    RectTransform* whole = toggle.Get();
    if (!knob || !whole) {
        Engine::Current().Log().Warning("ToggleController: toggle and handle must be set", this);
        co_return;
    }
    handleSize = knob->GetRect().width;
    const float width = whole->GetRect().width;
    onPosX = width * 0.5f - handleSize * 0.5f - handleSize * 0.1f;
    offPosX = -onPosX;
    ShowPicture(isOn);
    PlaceKnob(Vector3{isOn ? onPosX : offPosX, 0.0f, 0.0f});
}

void ToggleController::Switching() { _switching = true; }

void ToggleController::Toggle(bool toggleStatus) {
    ShowPicture(!toggleStatus);
    const float from = toggleStatus ? onPosX : offPosX;
    const float to = toggleStatus ? offPosX : onPosX;
    PlaceKnob(SmoothMove(handle.Get(), from, to));
}

Vector3 ToggleController::SmoothMove(RectTransform* /*knob*/, float startPosX, float endPosX) {
    const float progress = Advance();
    const float x = Mathf::Lerp(startPosX, endPosX, progress);
    StopSwitching();
    return Vector3{x, 0.0f, 0.0f};
}

void ToggleController::StopSwitching() {
    float& t = SharedProgress();
    if (t > 1.0f) {
        _switching = false;
        t = 0.0f;
        isOn = !isOn;
    }
}

Color ToggleController::SmoothColor(const Color& startCol, const Color& endCol) {
    const float progress = Advance();
    const Color colour = Color::Lerp(startCol, endCol, progress);
    StopSwitching();
    return colour;
}

CanvasGroup* ToggleController::Transparency(GameObject* alphaObj, float startAlpha, float endAlpha) {
    const float progress = Advance();
    CanvasGroup* group = alphaObj ? alphaObj->GetComponent<CanvasGroup>() : nullptr;
    if (group) group->SetAlpha(Mathf::Lerp(startAlpha, endAlpha, progress));
    StopSwitching();
    return group;
}

void ToggleController::Start() {
    if (setupOnStart) SetupToggle();
}

void ToggleController::Update() {
    if (_switching) Toggle(isOn);
}

float ToggleController::Advance() {
    float& t = SharedProgress();
    t += speed * Engine::Current().Clock().DeltaTime();
    return std::clamp(t, 0.0f, 1.0f);
}

void ToggleController::ShowPicture(bool on) {
    if (Image* background = toggleBgImage.Get()) background->sprite = on ? toggleOnBGImage : toggleOffBGImage;
}

void ToggleController::PlaceKnob(const Vector3& localPosition) {
    RectTransform* knob = handle.Get();
    if (!knob) return;
    Transform& own = knob->transform();
    if (knob->ParentRect()) {
        knob->ApplyOwnLayout();
        const Vector3 current = own.LocalPosition();
        const Vector2 base = Vector2{current.x, current.y} - knob->AnchoredPosition();
        knob->SetAnchoredPosition(Vector2{localPosition.x, localPosition.y} - base);
    } else {
        own.SetLocalPosition(Vector3{localPosition.x, localPosition.y, own.LocalPosition().z});
    }
    const Vector3 placed = own.LocalPosition();
    own.SetLocalPosition(Vector3{placed.x, placed.y, localPosition.z});
}

void ToggleController::Reflect(Fields& fields) {
    fields.Field("isOn", isOn);
    fields.Field("toggleOnBGImage", toggleOnBGImage);
    fields.Field("toggleOffBGImage", toggleOffBGImage);
    fields.Field("toggleBgImage", toggleBgImage);
    fields.Field("toggle", toggle);
    fields.Field("handle", handle);
    fields.Field("handleOffset", handleOffset);
    fields.Field("speed", speed);
    fields.Field("setupOnStart", setupOnStart);
    fields.Method("SetupToggle", [this](const MessageArg&) { SetupToggle(); });
    fields.Method("Switching", [this](const MessageArg&) { Switching(); });
    fields.Method("Toggle", [this](const MessageArg& argument) {
        const bool* status = std::get_if<bool>(&argument);
        Toggle(status ? *status : isOn);
    });
    fields.Method("StopSwitching", [this](const MessageArg&) { StopSwitching(); });
    fields.Method("DoYourStaff", [this](const MessageArg&) { DoYourStaff(); });
}

}  // namespace blush
