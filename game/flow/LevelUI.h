#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/LevelUIStage.h"

namespace blush {

class Button;
class GameObject;
class LevelUIController;
class Text;

// One button of the level-select grid: its number, and one of three status objects under the
// child "StatusHolder" ("SuccessPanel", "CurrentLevelPanel", "LockedPanel").
class LevelUI final : public Component {
public:
    // Shows `levelID` in `stage`; a locked level's button cannot be clicked. Throws
    // std::out_of_range naming "stage" for a value outside the three stages.
    void Setup(int levelID, LevelUIController* controller, LevelUIStage stage);

    int LevelId() const { return levelID; }
    LevelUIStage Stage() const { return _stage; }

    void Awake() override;

private:
    int levelID = 0;
    LevelUIStage _stage = LevelUIStage::Locked;
    Ref<LevelUIController> controller;
    Ref<Text> levelText;
    Ref<Button> button;
    Ref<GameObject> successPanel;
    Ref<GameObject> currentLevelPanel;
    Ref<GameObject> lockedPanel;
};

}  // namespace blush
