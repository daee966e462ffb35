#include "ui/PresentationTypes.h"

#include "engine/core/TypeRegistry.h"
#include "ui/tutorial/Ftue.h"
#include "ui/tutorial/FtueTrigger.h"

namespace blush {

void RegisterPresentationTypes(TypeRegistry& types) {
    // The tutorial.
    types.RegisterComponent<Ftue>("Ftue");
    types.RegisterComponent<FtueTrigger>("FtueTrigger");
}

}  // namespace blush
