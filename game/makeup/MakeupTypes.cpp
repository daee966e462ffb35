#include "game/makeup/MakeupTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/makeup/customer/EnvironmentController.h"
#include "game/makeup/customer/Eyeleashes.h"
#include "game/makeup/customer/ModelController.h"
#include "game/makeup/customer/NPCController.h"
#include "game/makeup/customer/PlayerFollower.h"
#include "game/makeup/customer/PreserveRotation.h"
#include "game/makeup/customer/ReMesh.h"
#include "game/makeup/customer/TableCollider.h"
#include "game/makeup/customer/Waypoint.h"
#include "game/makeup/hints/Order.h"
#include "game/makeup/hints/ParticleManager.h"
#include "game/makeup/hints/ParticlePosition.h"
#include "game/makeup/hints/PoofParticle.h"
#include "game/makeup/hints/TaskManager.h"
#include "game/makeup/hints/WarningManager.h"
#include "game/makeup/outcome/DebugLevelPanel.h"
#include "game/makeup/outcome/EndGamePanel.h"
#include "game/makeup/outcome/FacePortrait.h"
#include "game/makeup/outcome/FailManager.h"
#include "game/makeup/outcome/OutcomeResults.h"
#include "game/makeup/outcome/ScanResults.h"
#include "game/makeup/outcome/SelfDestroy.h"
#include "game/makeup/outcome/StageEndController.h"
#include "game/makeup/outcome/SuccessManager.h"
#include "game/makeup/outcome/UIController.h"
#include "game/makeup/outcome/WorldTimer.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/painting/InstantiateColor.h"
#include "game/makeup/painting/PainterController.h"
#include "game/makeup/painting/RefreshTextures.h"
#include "game/makeup/painting/RegionFollower.h"
#include "game/makeup/painting/TextureColor.h"
#include "game/makeup/painting/UndoButton.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/pots/ColorDetecter.h"
#include "game/makeup/pots/ColorManager.h"
#include "game/makeup/pots/ColorPicker.h"
#include "game/makeup/pots/PaletteFit.h"
#include "game/makeup/pots/ColorReference.h"
#include "game/makeup/pots/DetectColor.h"
#include "game/makeup/pots/DetectColorManager.h"
#include "game/makeup/pots/Splash.h"
#include "game/makeup/scoring/AccuracyText.h"
#include "game/makeup/scoring/ConfirmButton.h"
#include "game/makeup/scoring/ConfirmColor.h"
#include "game/makeup/scoring/PrintChange.h"
#include "game/makeup/scoring/ScanController.h"

namespace blush {

void RegisterMakeupTypes(TypeRegistry& types) {
    // The colour pots and picking.
    types.RegisterComponent<ColorContainer>("ColorContainer");
    types.RegisterComponent<ColorManager>("ColorManager");
    types.RegisterComponent<Splash>("Splash");
    types.RegisterComponent<ColorPicker>("ColorPicker");
    types.RegisterComponent<ColorReference>("ColorReference");
    types.RegisterComponent<DetectColor>("DetectColor");
    types.RegisterComponent<DetectColorManager>("DetectColorManager");
    types.RegisterComponent<ColorDetecter>("ColorDetecter");
    types.RegisterComponent<PaletteFit>("PaletteFit");
    // Painting the face regions.
    types.RegisterComponent<CharPositionManager>("CharPositionManager");
    types.RegisterComponent<InstantiateColor>("InstantiateColor");
    types.RegisterComponent<RegionFollower>("RegionFollower");
    types.RegisterComponent<PainterController>("PainterController");
    types.RegisterComponent<UndoButton>("UndoButton");
    types.RegisterComponent<TextureColor>("TextureColor");
    types.RegisterComponent<RefreshTextures>("RefreshTextures");
    // Measuring, accuracy and the scan.
    types.RegisterComponent<ConfirmColor>("ConfirmColor");
    types.RegisterComponent<ConfirmButton>("ConfirmButton");
    types.RegisterComponent<PrintChange>("PrintChange");
    types.RegisterComponent<ScanController>("ScanController");
    types.RegisterComponent<AccuracyText>("AccuracyText");
    // The customer and her stage.
    types.RegisterComponent<NPCController>("NPCController");
    types.RegisterComponent<Waypoint>("Waypoint");
    types.RegisterComponent<ReMesh>("ReMesh");
    types.RegisterComponent<EnvironmentController>("EnvironmentController");
    types.RegisterComponent<TableCollider>("TableCollider");
    types.RegisterComponent<PreserveRotation>("PreserveRotation");
    types.RegisterComponent<PlayerFollower>("PlayerFollower");
    types.RegisterComponent<ModelController>("ModelController");
    types.RegisterComponent<Eyeleashes>("Eyeleashes");
    // The level's outcome.
    types.RegisterComponent<DebugLevelPanel>("DebugLevelPanel");
    types.RegisterComponent<SuccessManager>("SuccessManager");
    types.RegisterComponent<ScanResults>("ScanResults");
    types.RegisterComponent<OutcomeResults>("OutcomeResults");
    types.RegisterComponent<FacePortrait>("FacePortrait");
    types.RegisterComponent<FailManager>("FailManager");
    types.RegisterComponent<StageEndController>("StageEndController");
    types.RegisterComponent<UIController>("UIController");
    types.RegisterComponent<EndGamePanel>("EndGamePanel");
    types.RegisterComponent<WorldTimer>("WorldTimer");
    types.RegisterComponent<SelfDestroy>("SelfDestroy");
    // Hints, the task list and paint puffs.
    types.RegisterComponent<WarningManager>("WarningManager");
    types.RegisterComponent<TaskManager>("TaskManager");
    types.RegisterComponent<Order>("Order");
    types.RegisterComponent<ParticleManager>("ParticleManager");
    types.RegisterComponent<PoofParticle>("PoofParticle");
    types.RegisterComponent<ParticlePosition>("ParticlePosition");
}

}  // namespace blush
