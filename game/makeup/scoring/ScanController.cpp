#include "game/makeup/scoring/ScanController.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "framework/util/BetterWaitForSeconds.h"
#include "game/flow/EventManager.h"
#include "game/flow/HudDock.h"
#include "game/flow/ScreenFootprint.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/scoring/AccuracyText.h"
#include "game/makeup/scoring/ConfirmColor.h"

namespace blush {

void ScanController::Start() {
    if (transform().ChildCount() > 0) {
        _model = transform().GetChild(0)->GetGameObject();
    } else {
        Engine::Current().Log().Error("ScanController on \"" + Name() + "\": no scanner bar (first child); the scan only waits", this);
    }
    if (AccuracyText* display = Engine::Current().FindObjectOfType<AccuracyText>(true)) {
        _textObject = display->GetGameObject();
        _text = display->text;
        _addText = display->addText;
    }
    if (!_text) Engine::Current().Log().Error("ScanController on \"" + Name() + "\": no AccuracyText with a text; the percentage is not shown", this);

    EventManager::Instance()->StartScan.Add([self = Ref<ScanController>(this)] {
        if (self) self->Scan();
    });
}

void ScanController::Scan() {
    if (_model) _model->SetActive(true);
    PlaceDisplay();
    if (_textObject) {
        Transform& display = _textObject->transform();
        display.SetLocalScale(Vector3::Zero);
        DOScale(display, 1.0f, kPopDuration);
        _textObject->SetActive(true);
    }
    const Ref<ScanController> self(this);
    if (_text) {
        const Ref<Transform> textTransform(&_text->transform());
        DOScale(*textTransform, kTextScale, kPopDuration).OnComplete([textTransform] {
            if (!textTransform) return;
            DOScale(*textTransform, Vector3{kPulseGrowth, kPulseGrowth, kPulseGrowth}, kPulseDuration)
                .SetRelative()
                .SetLoops(kPulseLoops, LoopType::Yoyo);
        });
    }
    _count = 0;
    const Ref<ConfirmColor> confirm = ConfirmColor::Instance();
    const int accuracy = confirm ? static_cast<int>(confirm->AverageAccuracy()) : 0;
    Tween::To([self] { return self ? self->_count : 0; }, [self](int value) {
        if (self) self->_count = value;
    }, accuracy, kCountDuration)
        .SetTarget(this)
        .OnUpdate([self] {
            if (self) self->ShowCount();
        });

    if (_model) {
        DOLocalMoveX(_model->transform(), -kSweepDistance, kSweepDuration).SetRelative().OnComplete([self] {
            if (self) self->StartCoroutine(self->ScanEnd());
        });
    } else {
        StartCoroutine(WaitThenEnd());
    }
}

void ScanController::PlaceDisplay() {
    AccuracyText* display = _textObject ? _textObject->GetComponent<AccuracyText>() : nullptr;
    const Camera* camera = Camera::Main();
    const Ref<ConfirmColor> confirm = ConfirmColor::Instance();
    const Ref<CharPositionManager> regions = CharPositionManager::Instance();
    if (!display || !camera || !confirm || !regions) return;
    // The confirm has already moved on to the next region.
    const PaintableObject* scanned = regions->Region(confirm->Cur() - 1);
    if (!scanned) return;
    const Renderer* renderer = scanned->Renderer.Get();
    const std::optional<Rect> region = renderer ? ScreenFootprint(renderer->gameObject(), *camera) : std::nullopt;
    if (!region) return;

    std::vector<Rect> keepOut;
    if (const HudDock* hud = Engine::Current().FindObjectOfType<HudDock>()) keepOut = hud->ItemRects();
    for (const ColorContainer* pot : Engine::Current().FindObjectsOfType<ColorContainer>()) {
        if (const std::optional<Rect> footprint = ScreenFootprint(pot->gameObject(), *camera)) keepOut.push_back(*footprint);
    }
    display->PlaceBeside(*region, keepOut);
}

void ScanController::ShowCount() {
    const Color color = _accuracyGradient.Evaluate(static_cast<float>(_count) / 100.0f);
    if (_text) {
        _text->text = std::to_string(_count) + "%";
        _text->color = color;
    }
    if (_addText) _addText->color = color;
}

Routine ScanController::WaitThenEnd() {
    // Awaited by name: awaiting the call itself lets the compiler copy the pooled wait.
    BetterWaitForSeconds::WaitForSeconds& wait = BetterWaitForSeconds::Wait(kSweepDuration);
    co_await wait;
    co_await ScanEnd();
}

Routine ScanController::ScanEnd() {
    if (_model) {
        Transform& bar = _model->transform();
        bar.SetLocalPosition(bar.LocalPosition() + Vector3{kSweepDistance, 0.0f, 0.0f});
        _model->SetActive(false);
    }
    if (_text) {
        _text->transform().SetLocalScale(Vector3::Zero);
        if (Transform* parent = _text->transform().Parent()) parent->GetGameObject()->SetActive(false);
    }
    EventManager::Instance()->InvokeEndScan();
    co_await NextFrame{};
}

void ScanController::Reflect(Fields& fields) {
    fields.Field("_accuracyGradient", _accuracyGradient);
}

}  // namespace blush
