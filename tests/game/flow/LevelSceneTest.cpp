#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/NoiseStage.h"
#include "engine/vcam/VirtualCamera.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/flow/CameraManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEnvironment.h"
#include "game/flow/InGameUI.h"
#include "game/flow/UIManager.h"
#include "game/makeup/outcome/FailManager.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// A level scene of the game's own content, entered directly.
class LevelScene : public ::testing::Test {
protected:
    LevelScene() {
        // Both registrations come before the load, because a scene file names its components by
        // type and the engine has to know those names by then.
        RegisterFrameworkTypes(engine.Types());
        RegisterGameTypes(engine.Types());
        // EXPECT and not ASSERT, since ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(engine.Scenes().LoadScene("GameScene1"));
        engine.Step();
    }

    // Searches by name below the Cameras object, which also finds a camera that has been switched
    // off. Both names must exist, because neither result is checked.
    GameObject* Camera(const char* name) { return engine.Find("Cameras")->transform().Find(name)->GetGameObject(); }
    std::string ActiveCamera() {
        // Before a :: only types and namespaces are looked up, so this names the engine's Camera
        // class and not the helper above.
        VirtualCamera* active = Camera::Main()->GetComponent<CameraBrain>()->ActiveVirtualCamera();
        return active ? active->Name() : "none";
    }
    EventManager& Hub() { return *EventManager::Instance(); }

    Engine engine{test::QuietOptions()};
};

TEST_F(LevelScene, TheStateStartsThenPaintsOnTheFirstTapAndFailsWithTheLevel) {
    EXPECT_EQ(GameEnvironment::Instance()->GameState(), GameState::Start);
    UIManager::Instance()->InGameUI()->TapToStart();
    EXPECT_EQ(GameEnvironment::Instance()->GameState(), GameState::Paint);
    // The hub's event alone moves the state from Paint to Fail, without a call to UIManager.
    Hub().InvokeFailGame();
    EXPECT_EQ(GameEnvironment::Instance()->GameState(), GameState::Fail);
}

TEST_F(LevelScene, TheCamerasFollowTheEndOfTheLevel) {
    EXPECT_EQ(ActiveCamera(), "StartCam");
    EXPECT_TRUE(CameraManager::Instance()->KeptCamera() == Camera("StartCam")->GetComponent<VirtualCamera>());
    // Each of the two end events deactivates the camera that was live and hands over to the next:
    // StartCam, EndGameStartCam, EndgameEndCam. The last name is spelled with a small g.
    Hub().InvokeEndGameStart();
    EXPECT_FALSE(Camera("StartCam")->ActiveSelf());
    EXPECT_EQ(ActiveCamera(), "EndGameStartCam");
    Hub().InvokeEndGameEnd();
    EXPECT_FALSE(Camera("EndGameStartCam")->ActiveSelf());
    EXPECT_EQ(ActiveCamera(), "EndgameEndCam");
}

TEST_F(LevelScene, AFailureSwitchesToTheFailCameraAndOpensTheFailPanel) {
    Hub().InvokeFailGame();
    EXPECT_EQ(ActiveCamera(), "FailGameCam");
    EXPECT_TRUE(engine.FindObjectOfType<FailManager>()->IsFail());
    EXPECT_TRUE(engine.Find("/Canvas/InGameUI/FullscreenFail") != nullptr);
    EXPECT_EQ(Haptics::PlayedTypes(), std::vector<std::string>{"Failure"});
}

TEST_F(LevelScene, TheMakeUpTurnsThePlayCameraStraightAndAGoalShakesIt) {
    VirtualCamera& start = *Camera("StartCam")->GetComponent<VirtualCamera>();
    // The target and the 30 degree turn are set first so that the event has something to clear and
    // to straighten; otherwise the checks would pass without it.
    start.SetLookAt(&engine.Find("Canvas")->transform());
    start.transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    Hub().InvokeStartMakeUp();
    EXPECT_EQ(start.LookAt(), nullptr);
    engine.RunFrames(40);
    // This is the y component of a quaternion and not an angle. The initial 30 degrees give
    // sin(15°), about 0.26, and a straight camera gives 0.
    EXPECT_NEAR(start.transform().LocalRotation().y, 0.0f, 1e-4f);

    Hub().InvokeEndGoalAnimation();
    // The gain jumps to 8 inside the call and has to be back at exactly 0 within the 40 frames
    // that follow.
    EXPECT_FLOAT_EQ(start.GetNoiseStage()->amplitudeGain, 8.0f);
    engine.RunFrames(40);
    EXPECT_FLOAT_EQ(start.GetNoiseStage()->amplitudeGain, 0.0f);
}

TEST_F(LevelScene, ACollectedNodePlaysTheMediumImpact) {
    Hub().InvokeNodeCollected();
    EXPECT_EQ(Haptics::PlayedTypes(), std::vector<std::string>{"MediumImpact"});
}

}  // namespace
}  // namespace blush
