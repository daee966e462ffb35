#include "game/debug/DebugFunctions.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRuntime.h"
#include "framework/util/Helper.h"
#include "framework/util/UsefulFunctions.h"
#include "game/flow/GameSettings.h"
#include "game/flow/InGameUI.h"
#include "game/flow/UIManager.h"

namespace blush {

bool DebugFunctions::IsPointerOverUI() {
    Engine& engine = Engine::Current();
    if (const EventSystem* system = EventSystem::Current(); system && system->IsPointerOverGameObject()) return true;
    const Vector3 pointer = engine.InputState().MousePosition();
    return !UiRuntime::Of(engine).RaycastAll(Vector2{pointer.x, pointer.y}).empty();
}

GameObject* DebugFunctions::CreateDebugUIButton(std::function<void()> action, int priority, const std::string& btnText) {
    if (!GameSettings::DebugControlsOn()) return nullptr;
    Ref<UIManager> ui = UIManager::Instance();
    Ref<InGameUI> screen = ui ? ui->InGameUI() : Ref<InGameUI>();
    if (!screen) return nullptr;
    RectTransform& rect = RectTransform::Create("DebugButton", &screen->transform());
    rect.SetAnchors(Vector2{0.0f, 1.0f}, Vector2{0.0f, 1.0f});
    rect.SetPivot(Vector2{0.0f, 1.0f});
    rect.SetAnchoredPosition(Vector2{60.0f, -90.0f * static_cast<float>(priority) - 120.0f});
    rect.SetSizeDelta(Vector2{225.0f, 80.0f});
    rect.transform().SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
    GameObject& button = rect.gameObject();
    button.AddComponent<Image>()->color = Color{1.0f, 1.0f, 1.0f, 0.647f};
    RectTransform& labelRect = RectTransform::Create("Text", rect);
    labelRect.SetAnchors(Vector2{0.0f, 0.0f}, Vector2{1.0f, 1.0f});
    labelRect.SetSizeDelta(Vector2{});
    Text* label = labelRect.gameObject().AddComponent<Text>();
    label->text = btnText;
    label->resizeTextForBestFit = true;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color{0.3409f, 0.3962f, 0.3226f, 1.0f};
    label->raycastTarget = false;
    button.AddComponent<Button>()->onClick.AddListener([action] {
        if (action) action();
    });
    return &button;
}

void DebugFunctions::DebugDrawLines(const Vector3& position, float size, const std::vector<Vector3>& points,
                                    std::optional<Color> color, float duration) {
    for (std::size_t i = 1; i < points.size(); ++i)
        DebugDraw::DrawLine(position + points[i - 1] * size, position + points[i] * size, color.value_or(Color::Black),
                            duration);
}

void DebugFunctions::DebugDrawCircle(const Vector3& center, float radius, const Color& color, int divisions,
                                     float duration) {
    if (divisions < 1) return;
    const Vector3 top{0.0f, radius, 0.0f};
    const float step = 360.0f / static_cast<float>(divisions);
    for (int i = 0; i <= divisions; ++i) {
        const Vector3 a = Quaternion::AngleAxis(step * static_cast<float>(i), Vector3::Forward) * top;
        const Vector3 b = Quaternion::AngleAxis(step * static_cast<float>(i + 1), Vector3::Forward) * top;
        DebugDraw::DrawLine(center + a, center + b, color, duration);
    }
}

GameObject* DebugFunctions::CreateWorldSprite(const std::string& name, const Vector3& localScale,
                                              const Vector3& localPosition, Transform* parent, Sprite* sprite,
                                              int sortingOrder, std::optional<Color> color) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(parent, false);
    object->transform().SetLocalPosition(localPosition);
    object->transform().SetLocalScale(localScale);
    SpriteRenderer* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSortingOrder(sortingOrder);
    renderer->SetColor(color.value_or(Color::White));
    return object;
}

GameObject* DebugFunctions::CreateUISpriteOnMouse(const std::string& name, const Vector3& localScale, Sprite* sprite,
                                                  int sortingOrder, std::optional<Color> color) {
    if (!Camera::Main()) {
        Engine::Current().Log().Warning("CreateUISpriteOnMouse: no main camera");
        return nullptr;
    }
    const Vector3 at = UsefulFunctions::GetWorldPositionFromUI_Perspective(Engine::Current().InputState().MousePosition());
    return CreateWorldSprite(name, localScale, at, nullptr, sprite, sortingOrder, color);
}

std::vector<Vector3> DebugFunctions::ObliqueLaunchPath(const Vector3& start, const Vector3& targetPos, float maxHeight,
                                                       const Vector3& gravity) {
    const float g = gravity.y;
    const float rise = std::sqrt(-2.0f * maxHeight / g);
    const float fall = std::sqrt(2.0f * (targetPos.y - start.y - maxHeight) / g);
    const float total = rise + fall;
    if (!std::isfinite(total) || total <= 0.0f) {
        Helper::LogWarning("DrawPathObliqueLaunchGizmos: no path peaks", maxHeight, "above the start under gravity", g);
        return {};
    }
    const Vector3 velocity{(targetPos.x - start.x) / total, std::sqrt(-2.0f * g * maxHeight),
                           (targetPos.z - start.z) / total};
    std::vector<Vector3> path{start};
    for (int i = 1; i <= kThrowSegments; ++i) {
        const float t = total * static_cast<float>(i) / static_cast<float>(kThrowSegments);
        path.push_back(start + velocity * t + gravity * (t * t * 0.5f));
    }
    return path;
}

void DebugFunctions::DrawPathObliqueLaunchGizmos(const Transform& transform, const Vector3& targetPos, float maxHeight) {
    const std::vector<Vector3> path = ObliqueLaunchPath(transform.Position(), targetPos, maxHeight, Physics::Gravity());
    for (std::size_t i = 1; i < path.size(); ++i) DebugDraw::DrawLine(path[i - 1], path[i], Color::Green);
}

void DebugFunctions::DrawArrowGizmos(const Vector3& from, const Vector3& to, float arrowPointSize) {
    DebugDraw::DrawLine(from, to);
    const Vector3 direction = (to - from).Normalized();
    DebugDraw::DrawRay(to, (Vector3::Left * 0.5f - direction) * arrowPointSize);
    DebugDraw::DrawRay(to, (Vector3::Right * 0.5f - direction) * arrowPointSize);
}

}  // namespace blush
