#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class LevelUI;
class Transform;

// The level-select grid: one copy of the template button per level, twice as many levels as
// there are game scenes, each shown done, current or locked from the reached level.
class LevelUIController final : public Component {
public:
    Ref<LevelUI> levelTemplate;  // "template" in files
    bool UnlockAll = false;

    // Plays the clicked level; later clicks are ignored.
    void OnLevelUIClicked(int buttonId);

    void Start() override;
    void Reflect(Fields& fields) override;

private:
    Ref<Transform> content;
    bool isLoadingScene = false;
};

}  // namespace blush
