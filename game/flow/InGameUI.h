#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/events/CallbackList.h"

namespace blush {

class Button;
class EventTrigger;
class FillBar;
class GameObject;
class Text;
class Transform;

// The in-game screen: a full-screen touch area that starts the level, the level caption, and
// the success and fail panels with their continue and retry buttons. Its parts are the children
// "FullscreenTapToStart", "FullscreenFail", "FullscreenSuccess" and "LevelBar"; the panels must
// be active when the screen first runs (their buttons are found among active descendants).
class InGameUI final : public Component {
public:
    // Raised on the first tap, before the level starts.
    CallbackList<> OnLevelStart;

    // The first active bar on this screen or below it, cached; logged when there is none.
    Ref<::blush::FillBar> FillBar();

    void OpenSuccessPanel();
    void OpenFailPanel();
    // The first tap starts the level; later taps are ignored.
    void TapToStart();
    // Continue and retry load the current level's scene once, however often they are tapped.
    void TapToContinue();
    void TapToRetry();

    bool IsStarted() const { return isStarted; }

    void Start() override;

private:
    void LoadLevelOnce();

    Ref<Transform> InGameUIPanel;
    Ref<EventTrigger> tapToStartEventTrigger;
    Ref<GameObject> failPanel;
    Ref<Button> tapToRetryBtn;
    Ref<GameObject> successPanel;
    Ref<Button> tapToContinueBtn;
    Ref<Text> levelText;
    Ref<::blush::FillBar> fillBar;
    bool isStarted = false;
    bool isTyringLoadScene = false;
};

}  // namespace blush
