/*
 * Makes the painting components creatable by name: each call pairs a class, given as the template
 * argument, with a string that is spelled like the class. A further component of this group needs
 * its header included above and one more call in the function.
 */
#include "game/makeup/PaintingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/makeup/AccuracyText.h"
#include "game/makeup/CharPositionManager.h"
#include "game/makeup/ColorContainer.h"
#include "game/makeup/ColorDetecter.h"
#include "game/makeup/ColorManager.h"
#include "game/makeup/ColorPicker.h"
#include "game/makeup/ColorReference.h"
#include "game/makeup/ConfirmButton.h"
#include "game/makeup/ConfirmColor.h"
#include "game/makeup/DetectColor.h"
#include "game/makeup/DetectColorManager.h"
#include "game/makeup/InstantiateColor.h"
#include "game/makeup/PainterController.h"
#include "game/makeup/PrintChange.h"
#include "game/makeup/RefreshTextures.h"
#include "game/makeup/ScanController.h"
#include "game/makeup/Splash.h"
#include "game/makeup/TextureColor.h"
#include "game/makeup/UndoButton.h"

namespace blush {

// The string is the key that scene files hold, so a class can be renamed as long as its string
// stays, while a changed string no longer matches the scenes that use it.
void RegisterPaintingTypes(TypeRegistry& types) {
    types.RegisterComponent<ColorContainer>("ColorContainer");
    types.RegisterComponent<Splash>("Splash");
    types.RegisterComponent<ColorManager>("ColorManager");
    types.RegisterComponent<DetectColorManager>("DetectColorManager");
    // ColorDetecter, DetectColor and DetectColorManager are three separate classes with similar
    // names; a string paired with the wrong one would still compile.
    types.RegisterComponent<ColorDetecter>("ColorDetecter");
    types.RegisterComponent<DetectColor>("DetectColor");
    types.RegisterComponent<ColorReference>("ColorReference");
    types.RegisterComponent<ColorPicker>("ColorPicker");
    types.RegisterComponent<CharPositionManager>("CharPositionManager");
    types.RegisterComponent<InstantiateColor>("InstantiateColor");
    types.RegisterComponent<PainterController>("PainterController");
    types.RegisterComponent<UndoButton>("UndoButton");
    types.RegisterComponent<TextureColor>("TextureColor");
    types.RegisterComponent<ConfirmColor>("ConfirmColor");
    types.RegisterComponent<ConfirmButton>("ConfirmButton");
    types.RegisterComponent<PrintChange>("PrintChange");
    types.RegisterComponent<ScanController>("ScanController");
    types.RegisterComponent<AccuracyText>("AccuracyText");
    types.RegisterComponent<RefreshTextures>("RefreshTextures");
}

}  // namespace blush
