/*
 * Shows one level button and passes its clicks to the grid controller. Awake finds the parts and
 * wires the click; Setup then fills in the number, owner and stage. Awake must run first, because
 * Setup writes through the references it finds.
 */
#include "game/flow/LevelUI.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelUIController.h"

namespace blush {

namespace {

// Accepts a null holder, so a missing "StatusHolder" gives one log line per status object, and
// Show later skips each of them.
GameObject* Status(Transform* holder, const char* name) {
    Transform* found = holder ? holder->Find(name) : nullptr;
    if (!found) Engine::Current().Log().Info(std::string("LevelUI: no status object \"") + name + "\"");
    return found ? &found->gameObject() : nullptr;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void LevelUI::Awake() {
    // Passing true includes inactive children in the search.
    levelText = gameObject().GetComponentInChildren<Text>(true);
    button = gameObject().GetComponentInChildren<Button>(true);
    Transform* holder = transform().Find("StatusHolder");
    successPanel = Status(holder, "SuccessPanel");
    currentLevelPanel = Status(holder, "CurrentLevelPanel");
    lockedPanel = Status(holder, "LockedPanel");
    if (!button) {
        Engine::Current().Log().Info("LevelUI: no button on " + Name());
        return;
    }
    // levelID and controller are read at click time, not captured now, so the values that Setup
    // assigns later are the ones used.
    button->onClick.AddListener([this] { controller->OnLevelUIClicked(levelID); });
}

void LevelUI::Setup(int id, LevelUIController* owner, LevelUIStage stage) {
    levelID = id;
    controller = owner;
    // All three are hidden first, so calling Setup again with another stage leaves just one status
    // object showing.
    Show(successPanel, false);
    Show(currentLevelPanel, false);
    Show(lockedPanel, false);
    levelText->text = std::to_string(id);
    switch (stage) {
        case LevelUIStage::Success:
            button->interactable = true;
            Show(successPanel, true);
            break;
        case LevelUIStage::CurrentLevel:
            button->interactable = true;
            Show(currentLevelPanel, true);
            break;
        case LevelUIStage::Locked:
            button->interactable = false;
            Show(lockedPanel, true);
            break;
        default:
            // By now the panels are hidden and the number has changed, but _stage keeps its
            // earlier value.
            throw std::out_of_range("stage: " + std::to_string(static_cast<int>(stage)));
    }
    _stage = stage;
}

}  // namespace blush
