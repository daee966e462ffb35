#include "game/makeup/hints/WarningManager.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"

namespace blush {

namespace {

constexpr float kIdleSeconds = 2.0f;
constexpr double kBlinkSpeed = 2.1;
constexpr float kBlinkPeak = 0.9f;

void SetAlpha(Material& material, float alpha) {
    Color color = material.color();
    color.a = alpha;
    material.SetColor(color);
}

}  // namespace

void WarningManager::Start() {
    Ref<CharPositionManager> regions = CharPositionManager::Instance();
    if (!regions) {
        Engine::Current().Log().Error("WarningManager: no CharPositionManager in the scene; the hint overlay stays off",
                                      this);
    } else {
        if (!regions->PaintableObjects().empty()) TakeRegion(0);
        for (int region = 0; region < RegionCount(); ++region) HideOverlay(region);
    }

    Ref<EventManager> hub = EventManager::Instance();
    if (!hub) {
        Engine::Current().Log().Error("WarningManager: no EventManager in the scene", this);
        return;
    }
    Ref<WarningManager> self(this);
    hub->StartMakeUp.Add([self] {
        if (!self) return;
        self->_timeInterval = 0.0f;
        self->_isStart = true;
        self->_activate = false;
    });
    // The handler counts regions itself; the event's index is not read.
    hub->ChangeCharPosition.Add([self](CharPosition) {
        if (!self) return;
        ++self->_index;
        if (self->_index < self->RegionCount()) self->TakeRegion(self->_index);
        self->_timeInterval = 0.0f;
        self->_activate = false;
        if (self->_index - 1 >= 0) self->HideOverlay(self->_index - 1);
    });
    const auto end = [self] {
        if (!self) return;
        self->HideCurrentOverlay();
        self->_isStart = false;
    };
    hub->EndGameStart.Add(end);
    hub->FailGame.Add(end);
}

void WarningManager::Update() {
    if (_index >= RegionCount() || !_isStart) return;
    Engine& engine = Engine::Current();
    const bool held = engine.InputState().GetMouseButton(0);
    Material* overlay = CurrentOverlay();

    if (!held && _activate) {
        if (overlay) {
            const float alpha = Mathf::PingPong(static_cast<float>(engine.Clock().GameTime() * kBlinkSpeed), kBlinkPeak);
            overlay->SetColor(Color{_currentColor.r, _currentColor.g, _currentColor.b, alpha});
        }
        _timeInterval = 0.0f;
    }

    float idle = 0.0f;
    if (held) {
        if (overlay) SetAlpha(*overlay, 0.0f);
        _activate = false;
    } else {
        idle = _timeInterval;
        if (idle > kIdleSeconds) _activate = true;
    }
    _timeInterval = idle + engine.Clock().DeltaTime();
}

void WarningManager::TakeRegion(int region) {
    const PaintableObject& entry = CharPositionManager::Instance()->PaintableObjects()[static_cast<std::size_t>(region)];
    _currentRenderer = entry.Renderer;
    _currentMatIndex = entry.TipIndex;
    _currentColor = entry.Color;
    RegionOverlay(region);  // reports a region whose overlay is missing
}

void WarningManager::HideOverlay(int region) {
    if (Material* overlay = RegionOverlay(region)) SetAlpha(*overlay, 0.0f);
}

void WarningManager::HideCurrentOverlay() {
    if (Material* overlay = CurrentOverlay()) SetAlpha(*overlay, 0.0f);
}

Material* WarningManager::RegionOverlay(int region) {
    if (region < 0 || region >= RegionCount()) return nullptr;
    const PaintableObject& entry = CharPositionManager::Instance()->PaintableObjects()[static_cast<std::size_t>(region)];
    Renderer* renderer = entry.Renderer.Get();
    const int slots = renderer ? static_cast<int>(renderer->sharedMaterials().size()) : 0;
    if (renderer && entry.TipIndex >= 0 && entry.TipIndex < slots) {
        return renderer->materials()[static_cast<std::size_t>(entry.TipIndex)];
    }
    if (_reportedRegions.insert(region).second) {
        const std::string what = renderer ? "TipIndex " + std::to_string(entry.TipIndex) + " is outside its renderer's " +
                                                std::to_string(slots) + " materials"
                                          : "it has no Renderer";
        Engine::Current().Log().Error("WarningManager: region " + std::to_string(region) + " has no hint overlay: " +
                                          what + "; its hint is skipped",
                                      this);
    }
    return nullptr;
}

Material* WarningManager::CurrentOverlay() const {
    Renderer* renderer = _currentRenderer.Get();
    if (!renderer || _currentMatIndex < 0 ||
        _currentMatIndex >= static_cast<int>(renderer->sharedMaterials().size())) {
        return nullptr;
    }
    return renderer->materials()[static_cast<std::size_t>(_currentMatIndex)];
}

int WarningManager::RegionCount() const {
    Ref<CharPositionManager> regions = CharPositionManager::Instance();
    return regions ? static_cast<int>(regions->PaintableObjects().size()) : 0;
}

}  // namespace blush
