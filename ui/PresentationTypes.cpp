#include "ui/PresentationTypes.h"

#include "engine/core/TypeRegistry.h"
#include "ui/loading/LoadingSphereAnimation.h"
#include "ui/loading/LoadingSquareAnimation.h"
#include "ui/pixel/ScreenPointPixel.h"
#include "ui/splash/SplashLoadingScreen.h"
#include "ui/tapfeedback/TapFeedback.h"
#include "ui/tapfeedback/TapFeedbackController.h"
#include "ui/toggle/ToggleButton.h"
#include "ui/toggle/ToggleController.h"
#include "ui/tutorial/Ftue.h"
#include "ui/tutorial/FtueTrigger.h"
#include "ui/tutorial/PathFtue.h"

namespace blush {

void RegisterPresentationTypes(TypeRegistry& types) {
    // The splash and loading screens, and the tap feedback.
    types.RegisterComponent<SplashLoadingScreen>("SplashLoadingScreen");
    types.RegisterComponent<LoadingSquareAnimation>("LoadingSquareAnimation");
    types.RegisterComponent<LoadingSphereAnimation>("LoadingSphereAnimation");
    types.RegisterComponent<TapFeedbackController>("TapFeedbackController");
    types.RegisterComponent<TapFeedback>("TapFeedback");
    types.RegisterComponent<ToggleController>("ToggleController");
    types.RegisterComponent<ToggleButton>("ToggleButton");
    types.RegisterComponent<ScreenPointPixel>("ScreenPointPixel");
    // The tutorial.
    types.RegisterComponent<Ftue>("Ftue");
    types.RegisterComponent<FtueTrigger>("FtueTrigger");
    types.RegisterComponent<PathFtue>("PathFtue");
}

}  // namespace blush
