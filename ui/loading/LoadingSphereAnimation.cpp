#include "ui/loading/LoadingSphereAnimation.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace blush {

namespace {

Vector2 Flat(const Vector3& v) { return Vector2{v.x, v.y}; }

}  // namespace

void LoadingSphereAnimation::Awake() {
    rectTransforms.clear();
    rectTransformImages.clear();
    rectTransformStartPos.clear();
    Transform& own = transform();
    for (int i = 0; i < own.ChildCount(); ++i) {
        GameObject& child = own.GetChild(i)->gameObject();
        RectTransform* rect = child.GetComponent<RectTransform>();
        if (!rect) {
            Engine::Current().Log().Error(
                "LoadingSphereAnimation: child " + std::to_string(i) + " (\"" + child.Name() +
                    "\") has no RectTransform; the dots stay still",
                this);
            _broken = true;
            return;
        }
        const Vector2 home = rect->AnchoredPosition();
        rectTransforms.emplace_back(rect);
        rectTransformImages.emplace_back(child.GetComponent<Image>());
        rectTransformStartPos.push_back(Vector3{home.x, home.y, 0.0f});
    }
    if (!rectTransformStartPos.empty()) maxDistance = rectTransformStartPos.back().x - rectTransformStartPos.front().x;
}

void LoadingSphereAnimation::Start() {
    if (_broken) return;
    if (rectTransforms.empty()) {
        Engine::Current().Log().Error("LoadingSphereAnimation: no dots (children) to animate", this);
        _broken = true;
        return;
    }
    if (!(speed > 0.0f)) {
        Engine::Current().Log().Error(
            "LoadingSphereAnimation: speed is " + std::to_string(speed) + "; it must be above 0, so the dots stay still",
            this);
        return;
    }
    StartCoroutine(Dots());
}

void LoadingSphereAnimation::Update() {
    if (_broken || rectTransforms.empty()) return;
    const float lastX = rectTransformStartPos.back().x;
    for (std::size_t i = 0; i < rectTransforms.size(); ++i) {
        Image* image = rectTransformImages[i].Get();
        const RectTransform* dot = rectTransforms[i].Get();
        if (!image || !dot) continue;
        const float t = maxDistance == 0.0f ? 1.0f : Mathf::Clamp01((lastX - dot->AnchoredPosition().x) / maxDistance);
        image->color = Color::Lerp(endColor, startColor, t);
    }
}

Routine LoadingSphereAnimation::Dots() {
    const int n = static_cast<int>(rectTransforms.size());
    const float jump = 1.0f / speed;
    const float slide = static_cast<float>(n) * jump;
    for (;;) {
        co_await NextFrame{};
        Slide(rectTransformStartPos.back(), slide);
        for (int i = 1; i < n; ++i) {
            const Tween hop = Hop(i, rectTransformStartPos[static_cast<std::size_t>(i - 1)], kJumpPower, jump);
            co_await hop.AwaitCompletion();
        }
        Slide(rectTransformStartPos.front(), slide);
        for (int i = n - 1; i >= 1; --i) {
            const Tween hop = Hop(i, rectTransformStartPos[static_cast<std::size_t>(i)], -kJumpPower, jump);
            co_await hop.AwaitCompletion();
        }
    }
}

void LoadingSphereAnimation::Slide(const Vector3& home, float seconds) {
    // Dot 0's slide outlasts the jumps by one of them, so the next one starts while it runs.
    _slide.Kill();
    _slide = DOAnchorPos(*rectTransforms.front(), Flat(home), seconds);
}

Tween LoadingSphereAnimation::Hop(int dot, const Vector3& home, float power, float seconds) {
    return DOJumpAnchorPos(*rectTransforms[static_cast<std::size_t>(dot)], Flat(home), power, 1, seconds);
}

void LoadingSphereAnimation::Reflect(Fields& fields) {
    fields.Field("speed", speed);
    fields.Field("startColor", startColor);
    fields.Field("endColor", endColor);
}

}  // namespace blush
