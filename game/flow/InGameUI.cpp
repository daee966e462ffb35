/*
 * Runs the in-game screen from the first tap to the next scene load. Start finds the parts, wires
 * the three inputs and hides the result panels. The first tap raises OnLevelStart and then starts
 * the level through LevelManager. Continue and retry share one guarded load, and the stored
 * current level decides which scene that brings.
 */
#include "game/flow/InGameUI.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "framework/input/EventTriggerExtensions.h"
#include "game/flow/FillBar.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTrace.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerPrefKeys.h"

namespace blush {

namespace {

// Logs the missing name and returns null, so the lookups in Start can test the parent before
// searching it for a component.
GameObject* Child(Transform& parent, const char* name) {
    Transform* child = parent.Find(name);
    if (!child) Engine::Current().Log().Info(std::string("InGameUI: no child \"") + name + "\"");
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

// Only a found bar is cached; after a miss the next call searches again. The class name needs its
// full qualification because this method hides it.
Ref<FillBar> InGameUI::FillBar() {
    if (!fillBar) fillBar = gameObject().GetComponentInChildren<::blush::FillBar>(false);
    if (!fillBar) Engine::Current().Log().Info("FillBar is missing! Try SetActive UISystems/InGameUI/Fillbar gameobject");
    return fillBar;
}

void InGameUI::Start() {
    InGameUIPanel = &transform();
    GameObject* tapArea = Child(transform(), "FullscreenTapToStart");
    tapToStartEventTrigger = tapArea ? tapArea->GetComponent<EventTrigger>() : nullptr;
    failPanel = Child(transform(), "FullscreenFail");
    tapToRetryBtn = failPanel ? failPanel->GetComponentInChildren<Button>() : nullptr;
    successPanel = Child(transform(), "FullscreenSuccess");
    tapToContinueBtn = successPanel ? successPanel->GetComponentInChildren<Button>() : nullptr;
    GameObject* levelBar = Child(transform(), "LevelBar");
    levelText = levelBar ? levelBar->GetComponentInChildren<Text>() : nullptr;

    levelText->text = "LEVEL " + std::to_string(PlayerPrefKeys::CurrentLevel());
    tapToContinueBtn->onClick.AddListener([this] { TapToContinue(); });
    tapToRetryBtn->onClick.AddListener([this] { TapToRetry(); });
    EventTriggerExtensions::AddListener(*tapToStartEventTrigger, EventTriggerType::PointerDown,
                                        [this](PointerEventData&) { TapToStart(); });
    // The panels are hidden only after their buttons have been found, because the search above
    // covers active descendants.
    successPanel->SetActive(false);
    failPanel->SetActive(false);
    tapToStartEventTrigger->gameObject().SetActive(true);
}

void InGameUI::OpenSuccessPanel() {
    successPanel->SetActive(true);
}

void InGameUI::OpenFailPanel() {
    failPanel->SetActive(true);
}

void InGameUI::TapToStart() {
    if (isStarted) return;
    // Set before the event is raised, so a subscriber that calls TapToStart again returns at once.
    // Subscribers run before LevelManager::StartLevel, so at that point the level is not yet
    // marked as playing.
    isStarted = true;
    TraceGameEvent("InGameUI.OnLevelStart");
    if (OnLevelStart.HasSubscribers()) OnLevelStart.Invoke();
    tapToStartEventTrigger->gameObject().SetActive(false);
    LevelManager::StartLevel();
}

void InGameUI::TapToContinue() {
    LoadLevelOnce();
}

void InGameUI::TapToRetry() {
    LoadLevelOnce();
}

// One flag covers both buttons, so a tap on either blocks the other too. Once InitLevelComplete
// has stored level + 1, this loads the next level; after a failure the stored level is unchanged
// and the same one loads again.
void InGameUI::LoadLevelOnce() {
    if (isTyringLoadScene) return;
    isTyringLoadScene = true;
    GameManager::Instance()->LoadCurrentLevelScene(false);
}

}  // namespace blush
