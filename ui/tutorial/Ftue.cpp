#include "ui/tutorial/Ftue.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"

namespace blush {

void Ftue::Start() {
    Ref<EventManager> hub = EventManager::Instance();
    if (!hub) {
        Engine::Current().Log().Info("EventManager missing !");
        return;
    }
    Ref<Ftue> self = this;
    hub->StartMakeUp.Add([self] {
        if (self) self->ShowStep(0, true);
    });
    hub->Ftue.Add([self](int step) {
        if (self) self->OnStep(step);
    });
    hub->FailGame.Add([self] {
        if (self) self->HideAll();
    });
}

GameObject* Ftue::Entry(const std::vector<Ref<GameObject>>& list, const char* name, int step) {
    if (step >= 0 && step < static_cast<int>(list.size())) return list[static_cast<std::size_t>(step)].Get();
    // Once per list and step: a trigger for a step the lists do not have is a content fault.
    const long long key = (static_cast<long long>(step) << 1) | (&list == &_hands ? 0 : 1);
    if (std::find(_reported.begin(), _reported.end(), key) == _reported.end()) {
        _reported.push_back(key);
        Engine::Current().Log().Error("Ftue: step " + std::to_string(step) + " is outside " + name + " (" +
                                          std::to_string(list.size()) + " entries); it is ignored",
                                      this);
    }
    return nullptr;
}

void Ftue::ShowStep(int step, bool shown) {
    if (GameObject* hand = Entry(_hands, "_hands", step)) hand->SetActive(shown);
    if (GameObject* text = Entry(_text, "_text", step)) text->SetActive(shown);
}

void Ftue::OnStep(int step) {
    if (step != _cur || !_active) return;
    if (step < 0 || step >= StepCount()) {
        // A stored step outside the lists (damaged data): nothing to hide or show.
        Entry(_hands, "_hands", step);
        return;
    }
    ShowStep(step, false);
    if (_cur + 1 < StepCount()) ShowStep(step + 1, true);
    ++_cur;
    if (_cur == StepCount()) _active = false;
}

void Ftue::HideAll() {
    for (const Ref<GameObject>& text : _text) {
        if (text) text->SetActive(false);
    }
    for (const Ref<GameObject>& hand : _hands) {
        if (hand) hand->SetActive(false);
    }
}

void Ftue::LateUpdate() {
    if (!_active) return;
    if (!_tipsFound) {
        // The regions and their own material copies stay for the scene: found once.
        Ref<CharPositionManager> regions = CharPositionManager::Instance();
        if (!regions) return;
        _tipsFound = true;
        for (const PaintableObject& region : regions->PaintableObjects()) {
            Renderer* renderer = region.Renderer.Get();
            if (!renderer || region.TipIndex < 0 ||
                region.TipIndex >= static_cast<int>(renderer->sharedMaterials().size()))
                continue;
            _tips.emplace_back(renderer->materials()[static_cast<std::size_t>(region.TipIndex)]);
        }
    }
    for (const Ref<Material>& tip : _tips) {
        if (tip) tip->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    }
}

void Ftue::Reflect(Fields& fields) {
    fields.Field("_hands", _hands);
    fields.Field("_text", _text);
    fields.Field("_cur", _cur);
    fields.Field("_active", _active);
}

}  // namespace blush
