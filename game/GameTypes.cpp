#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/debug/CreativeToggle.h"
#include "game/flow/AnalyticsManager.h"
#include "game/flow/ButtonController.h"
#include "game/flow/CameraManager.h"
#include "game/flow/EndGameStartCam.h"
#include "game/flow/EndgameCamPivot.h"
#include "game/flow/EndgameEndCam.h"
#include "game/flow/EventManager.h"
#include "game/flow/FailGameCam.h"
#include "game/flow/FillBar.h"
#include "game/flow/FtueUI.h"
#include "game/flow/GameConfigsSO.h"
#include "game/flow/GameEnvironment.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettingsSO.h"
#include "game/flow/HapticController.h"
#include "game/flow/HudDock.h"
#include "game/flow/InGameUI.h"
#include "game/flow/InitializeCameras.h"
#include "game/flow/LevelUI.h"
#include "game/flow/LevelUIController.h"
#include "game/flow/RestartScene.h"
#include "game/flow/SceneLoadSettingsSO.h"
#include "game/flow/StartCam.h"
#include "game/flow/UIManager.h"
#include "game/leaderboard/LeaderboardTypes.h"
#include "game/makeup/MakeupTypes.h"
#include "game/store/StoreTypes.h"

namespace blush {

void RegisterGameTypes(TypeRegistry& types) {
    types.RegisterDataAsset<GameSettingsSO>("GameSettingsSO");
    types.RegisterDataAsset<SceneLoadSettingsSO>("SceneLoadSettingsSO");
    types.RegisterDataAsset<GameConfigsSO>("GameConfigsSO");

    types.RegisterComponent<EventManager>("EventManager");
    types.RegisterComponent<GameManager>("GameManager");
    types.RegisterComponent<AnalyticsManager>("AnalyticsManager");
    types.RegisterComponent<UIManager>("UIManager");
    types.RegisterComponent<InGameUI>("InGameUI");
    types.RegisterComponent<HudDock>("HudDock");
    types.RegisterComponent<FillBar>("FillBar");
    types.RegisterComponent<FtueUI>("FtueUI");
    types.RegisterComponent<LevelUIController>("LevelUIController");
    types.RegisterComponent<LevelUI>("LevelUI");
    types.RegisterComponent<RestartScene>("RestartScene");
    types.RegisterComponent<GameEnvironment>("GameEnvironment");
    types.RegisterComponent<CameraManager>("CameraManager");
    types.RegisterComponent<StartCam>("StartCam");
    types.RegisterComponent<EndGameStartCam>("EndGameStartCam");
    types.RegisterComponent<EndgameEndCam>("EndgameEndCam");
    types.RegisterComponent<FailGameCam>("FailGameCam");
    types.RegisterComponent<EndgameCamPivot>("EndgameCamPivot");
    types.RegisterComponent<InitializeCameras>("InitializeCameras");
    types.RegisterComponent<HapticController>("HapticController");
    types.RegisterComponent<ButtonController>("ButtonController");
    // The creative build's controls.
    types.RegisterComponent<CreativeToggle>("CreativeToggle");
    types.RegisterComponent<CreativePanel>("CreativePanel");
    RegisterMakeupTypes(types);
    RegisterStoreTypes(types);
    RegisterLeaderboardTypes(types);
}

}  // namespace blush
