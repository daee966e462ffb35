#pragma once

#include "engine/core/Ref.h"
#include "framework/prompt/OstelPrompt.h"

namespace blush {

class Button;
class GameObject;
class LeaderboardController;
class RectTransform;

// The leaderboard's screen and its place in the post-level prompts (priority 1): after a won
// level it shows the board, waits for the continue tap and hides again, and the success panel
// opens after it.
class LeaderboardUI final : public OstelPrompt {
public:
    static constexpr int kPromptOrder = 1;
    static constexpr float kButtonPopSeconds = 0.3f;

    Ref<GameObject> background;
    Ref<::blush::LeaderboardController> leaderboardController;
    Ref<RectTransform> continueBtnImage;
    Ref<Button> continueBtn;
    // Set by the continue tap; never reset (the scene is reloaded before the next showing).
    bool IsCloseButtonClicked = false;

    // Shows the board, waits for the continue tap (tested once per frame), hides the screen.
    Routine PromptWaiter() override;
    // Activates the backdrop and the panel and starts the board.
    void Init();
    // Pops the continue button in over 0.3 s and then lets it be tapped.
    void ButtonAnimation();
    void OnButtonClick();
    void SetJumpStrength(int jumpStrentghIndex);

    // Wires the continue button and the end of the climb, hides the backdrop, the panel and
    // the button.
    void Awake() override;
    // Joins the UI's prompt list.
    void Start() override;
    // "background", "leaderboardController", "continueBtnImage", "continueBtn"; methods
    // "OnButtonClick", "SetJumpStrength".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
