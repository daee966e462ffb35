#include "ui/splash/SplashLoadingScreen.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/flow/GameConfigsSO.h"

namespace blush {

namespace {

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void SplashLoadingScreen::Setup() {
    const Ref<GameConfigsSO> configs = GameConfigsSO::GetGameConfigsSO();
    if (!configs) return;
    if (gameIconAnimation) gameIconAnimation->texture = configs->icon;
    else Engine::Current().Log().Error("SplashLoadingScreen: no gameIconAnimation to show the icon in", this);
    if (productNameText) productNameText->text = UpperCase(configs->productName);
    else Engine::Current().Log().Error("SplashLoadingScreen: no productNameText to show the product name in", this);
}

void SplashLoadingScreen::Awake() {
    currentIndex = 0;
    if (!loadingText || loadingTextArray.empty()) {
        Engine::Current().Log().Error(
            "SplashLoadingScreen: the caption needs loadingText and at least one frame in loadingTextArray", this);
    } else {
        loadingText->text = loadingTextArray[0];
        StartCoroutine(CaptionRoutine());
    }
    if (!gameIconAnimation) {
        Engine::Current().Log().Error("SplashLoadingScreen: no gameIconAnimation; the icon does not sweep", this);
    } else {
        StartCoroutine(IconRoutine());
    }
}

Routine SplashLoadingScreen::CaptionRoutine() {
    for (;;) {
        co_await WaitForSeconds{kCaptionSeconds};
        currentIndex = (currentIndex + 1) % static_cast<int>(loadingTextArray.size());
        if (loadingText) loadingText->text = loadingTextArray[static_cast<std::size_t>(currentIndex)];
    }
}

Routine SplashLoadingScreen::IconRoutine() {
    for (;;) {
        co_await Sweep(1.0f, 3.0f);
        co_await Sweep(-0.5f, 0.5f);
    }
}

Routine SplashLoadingScreen::Sweep(float from, float to) {
    SetProgression(from);
    const Tween sweep = Tween::To([this] { return _progression; }, [this](float value) { SetProgression(value); },
                                  to, duration)
                            .SetDelay(kSweepDelay)
                            .SetEase(animationCurve)
                            .SetTarget(this);
    co_await sweep.AwaitCompletion();
}

void SplashLoadingScreen::SetProgression(float value) {
    _progression = value;
    if (gameIconAnimation) gameIconAnimation->InstanceMaterial().SetFloat(kProgression, value);
}

void SplashLoadingScreen::Reflect(Fields& fields) {
    fields.Field("gameIconAnimation", gameIconAnimation);
    fields.Field("productNameText", productNameText);
    fields.Field("loadingText", loadingText);
    fields.Field("loadingTextArray", loadingTextArray);
    fields.Field("currentIndex", currentIndex);
    fields.Field("duration", duration);
    fields.Field("animationCurve", animationCurve);
    fields.Method("Setup", [this](const MessageArg&) { Setup(); });
}

}  // namespace blush
