#include "game/makeup/hints/TaskManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "game/flow/EventManager.h"

namespace blush {

namespace {

constexpr Color kHighlightColor{1.0f, 0.76f, 0.542f, 1.0f};
constexpr Color kDoneColor{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kPulseGrowth = 0.1f;
constexpr float kPulseSeconds = 0.3f;

// The entry object of a tick: its parent.
GameObject* EntryOf(GameObject* tick) { return tick ? tick->Parent() : nullptr; }

}  // namespace

void TaskManager::Awake() {
    SetRenderersEnabled(false);
    _tasks.assign(kSlots, Ref<GameObject>());

    Ref<EventManager> hub = EventManager::Instance();
    if (!hub) {
        Engine::Current().Log().Error("TaskManager: no EventManager in the scene", this);
        return;
    }
    Ref<TaskManager> self(this);
    hub->StartMakeUp.Add([self] {
        if (self) self->Highlight(self->cur);
    });
    hub->StartMakeUp.Add([self] {
        if (self) self->SetRenderersEnabled(true);
    });
    hub->StartScan.Add([self] {
        if (self) self->TickCurrent();
    });
    const auto hide = [self] {
        if (self) self->gameObject().SetActive(false);
    };
    hub->EndGameStart.Add(hide);
    hub->FailGame.Add(hide);
}

void TaskManager::Register(int orderNumber, GameObject& tick) {
    Logger& log = Engine::Current().Log();
    if (orderNumber < 0 || orderNumber >= static_cast<int>(_tasks.size())) {
        log.Error("TaskManager: the Order of \"" + tick.Path() + "\" is " + std::to_string(orderNumber) +
                      ", outside the task list's slots 0 to " + std::to_string(static_cast<int>(_tasks.size()) - 1) +
                      "; the tick is ignored",
                  this);
        return;
    }
    Ref<GameObject>& slot = _tasks[static_cast<std::size_t>(orderNumber)];
    if (slot && slot.Get() != &tick) {
        log.Warning("TaskManager: slot " + std::to_string(orderNumber) + " holds \"" + slot->Path() +
                        "\" already; \"" + tick.Path() + "\" takes it",
                    this);
    }
    slot = &tick;
}

void TaskManager::Highlight(int entry) {
    GameObject* item = EntryOf(TickAt(entry));
    if (!item) return;
    if (Text* text = EntryText(entry, *item)) text->color = kHighlightColor;
    _tween = DOScale(item->transform(), kPulseGrowth, kPulseSeconds).SetRelative().SetLoops(-1, LoopType::Yoyo);
}

void TaskManager::TickCurrent() {
    GameObject* tick = TickAt(cur);
    GameObject* item = EntryOf(tick);
    if (tick) tick->SetActive(true);
    if (item) {
        if (Text* text = EntryText(cur, *item)) text->color = kDoneColor;
    }
    _tween.Kill();
    if (item) item->transform().SetLocalScale(Vector3::One);
    ++cur;
    if (cur < static_cast<int>(_tasks.size()) - 2) Highlight(cur);
}

void TaskManager::SetRenderersEnabled(bool enabled) {
    for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) renderer->SetEnabled(enabled);
}

GameObject* TaskManager::TickAt(int entry) {
    const bool inside = entry >= 0 && entry < static_cast<int>(_tasks.size());
    GameObject* tick = inside ? _tasks[static_cast<std::size_t>(entry)].Get() : nullptr;
    if (!tick && _reportedSlots.insert(entry).second) {
        Engine::Current().Log().Error("TaskManager: no task entry has Order " + std::to_string(entry) +
                                          "; its highlight and tick are skipped",
                                      this);
    }
    return tick;
}

Text* TaskManager::EntryText(int entry, GameObject& item) {
    Text* text = item.GetComponent<Text>();
    if (!text && _reportedTexts.insert(entry).second) {
        Engine::Current().Log().Error("TaskManager: the task entry \"" + item.Path() + "\" has no Text; its colour is skipped",
                                      this);
    }
    return text;
}

}  // namespace blush
