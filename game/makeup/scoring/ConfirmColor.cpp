#include "game/makeup/scoring/ConfirmColor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/TextForm.h"
#include "engine/ui/Button.h"
#include "framework/haptics/HapticManager.h"
#include "framework/util/BetterWaitForSeconds.h"
#include "framework/util/Helper.h"
#include "framework/util/Utils.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/scoring/ConfirmButton.h"
#include "game/makeup/scoring/PrintChange.h"

namespace blush {

namespace {

float ChannelDistance(std::uint8_t measured, float target) {
    return std::fabs(static_cast<float>(measured) - 255.0f * target);
}

}  // namespace

float ConfirmColor::Score(const Color32& measured, const Color& target) {
    const Color distance{ChannelDistance(measured.r, target.r), ChannelDistance(measured.g, target.g),
                         ChannelDistance(measured.b, target.b), 1.0f};
    const Color scaled = distance / 255.0f;
    const float score = (scaled.r + scaled.g + scaled.b) / -3.0f * 100.0f + 100.0f;
    Helper::Log(ToText(measured) + "   " + ToText(target * 255.0f));
    Helper::Log(ToText(distance) + "KKK");
    Helper::Log(ToText(scaled) + "ortt");
    Helper::Log("ORTTTT " + ToText(score));
    return score;
}

float ConfirmColor::Accuracy(const Color32& measured, const Color& target) {
    const float score = Score(measured, target);
    const float blackScore = Score(Color32{0, 0, 0, 0}, target);
    // Black already scores 100 only for a black target: there is no range to map.
    if (!(blackScore < 100.0f)) return 0.0f;
    const float value = score < blackScore ? blackScore : score;
    const float accuracy = Utils::Remap(value, blackScore, 100.0f, 0.0f, 100.0f);
    // A target that is not a finite colour (damaged data) scores nothing rather than a number
    // that the whole-number accuracy cannot hold.
    return std::isfinite(accuracy) ? std::clamp(accuracy, 0.0f, 100.0f) : 0.0f;
}

Button* ConfirmColor::ConfirmButtonOf() const {
    return _button.Get();
}

void ConfirmColor::Awake() {
    ConfirmButton* marker = Engine::Current().FindObjectOfType<ConfirmButton>(true);
    _button = marker ? marker->GetComponent<Button>() : nullptr;
    if (!_button) Engine::Current().Log().Info("ConfirmButton missing !");
}

void ConfirmColor::Start() {
    const Ref<ConfirmColor> self(this);
    if (_button) {
        _button->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
    EventManager& hub = *EventManager::Instance();
    hub.StartMakeUp.Add([self] {
        if (self) self->StartButtonRoutine();
    });
    hub.EndScan.Add([self] {
        if (self) self->Decide();
    });
    hub.EndGameEnd.Add([self] {
        if (self) self->SetButtonShown(false);
    });
}

void ConfirmColor::OnClick() {
    HapticManager::Haptic(HapticType::HeavyImpact);
    if (Ref<PrintChange> measure = PrintChange::Instance()) {
        measure->ChangeCheck();
    } else {
        Engine::Current().Log().Error("ConfirmColor: no PrintChange in the scene; the region is not measured", this);
    }
    CalculateAccuracy();
}

float ConfirmColor::CalculateAverage(const Color32& measured) const {
    Ref<CharPositionManager> regions = CharPositionManager::Instance();
    const PaintableObject* region = regions ? regions->Region(cur) : nullptr;
    return region ? Score(measured, region->Color) : 0.0f;
}

void ConfirmColor::CalculateAccuracy() {
    Ref<CharPositionManager> regions = CharPositionManager::Instance();
    const PaintableObject* region = regions ? regions->Region(cur) : nullptr;
    if (!region) {
        const std::size_t count = regions ? regions->PaintableObjects().size() : 0;
        Engine::Current().Log().Error("ConfirmColor: no face region " + std::to_string(cur) + " to confirm (the level has " +
                                          std::to_string(count) + ")",
                                      this);
        return;
    }
    const Color target = region->Color;
    Ref<PrintChange> measure = PrintChange::Instance();
    const Color32 measured = measure ? measure->Color() : Color32{0, 0, 0, 0};
    const float accuracy = Accuracy(measured, target);
    ++cur;
    _averageAccuracy = static_cast<float>(static_cast<int>(accuracy));
    EventManager::Instance()->InvokeStartScan();
    SetButtonShown(false);
}

void ConfirmColor::Decide() {
    EventManager& hub = *EventManager::Instance();
    if (_averageAccuracy < kPassingAccuracy) {
        hub.InvokeFailGame();
        return;
    }
    HapticManager::Haptic(HapticType::MediumImpact);
    Ref<CharPositionManager> regions = CharPositionManager::Instance();
    const std::size_t count = regions ? regions->PaintableObjects().size() : 0;
    if (static_cast<std::size_t>(cur) >= count) {
        hub.InvokeEndGameStart();
        if (regions) regions->Move(regions->DefaultPos());
        return;
    }
    hub.InvokeChangeCharPosition(static_cast<CharPosition>(cur));
    StartButtonRoutine();
}

Routine ConfirmColor::ButtonRoutine() {
    // Awaited by name: awaiting the call itself lets the compiler copy the pooled wait.
    BetterWaitForSeconds::WaitForSeconds& wait = BetterWaitForSeconds::Wait(kButtonDelay);
    co_await wait;
    SetButtonShown(true);
}

void ConfirmColor::StartButtonRoutine() {
    StartCoroutine(ButtonRoutine());
}

void ConfirmColor::SetButtonShown(bool shown) {
    if (_button) _button->gameObject().SetActive(shown);
}

void ConfirmColor::Reflect(Fields& fields) {
    fields.Field("_color", _color);
    fields.Field("_bottomAccuracy", _bottomAccuracy);
}

}  // namespace blush
