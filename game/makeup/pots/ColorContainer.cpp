#include "game/makeup/pots/ColorContainer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "framework/haptics/HapticManager.h"
#include "framework/util/Helper.h"
#include "game/flow/EventManager.h"
#include "game/makeup/pots/Splash.h"

namespace blush {

namespace {

const Vector3 kHiddenPosition{100.0f, 100.0f, 100.0f};

}  // namespace

GameObject* ColorContainer::Splash() const {
    return _splash.Get();
}

GameObject* ColorContainer::HiddenSplash() const {
    return _insSplash.Get();
}

void ColorContainer::Awake() {
    _restScale = transform().LocalScale();
    if (!_splash) {
        Engine::Current().Log().Error("ColorContainer on \"" + Name() + "\": no splash template is set; a tap keeps the pot's colour",
                                      this);
        return;
    }
    _insSplash = Instantiate(*_splash, kHiddenPosition, Quaternion::Identity);
}

void ColorContainer::MouseDown() {
    if (GameObject* clone = _insSplash.Get()) {
        if (Renderer* renderer = clone->GetComponent<Renderer>()) _color = renderer->material()->color();
        if (const ::blush::Splash* splash = clone->GetComponent<::blush::Splash>()) _matchColor = splash->MatchColor;
    }
    Helper::Log("Click");
    EventManager::Instance()->InvokeColorPicked(this);

    Transform& pot = transform();
    TweenManager::Current().Kill(pot, false);
    pot.SetLocalScale(_restScale);
    DOShakeScale(pot, kShakeDuration, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
    HapticManager::Haptic(HapticType::LightImpact);
}

void ColorContainer::Reflect(Fields& fields) {
    fields.Field("_splash", _splash);
    fields.Method("MouseDown", [this](const MessageArg&) { MouseDown(); });
}

}  // namespace blush
