#include "framework/events/EventTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/events/GameEventListeners.h"
#include "framework/events/GameEvents.h"
#include "framework/events/SampleEventRaiser.h"
#include "framework/events/TestText.h"

namespace blush {

void RegisterEventTypes(TypeRegistry& types) {
    types.RegisterDataAsset<VoidEvent>("VoidEvent");
    types.RegisterDataAsset<IntEvent>("IntEvent");
    types.RegisterDataAsset<FloatEvent>("FloatEvent");
    types.RegisterDataAsset<StringEvent>("StringEvent");
    types.RegisterDataAsset<TransformEvent>("TransformEvent");
    types.RegisterDataAsset<Vector3Event>("Vector3Event");
    types.RegisterComponent<VoidListener>("VoidListener");
    types.RegisterComponent<IntListener>("IntListener");
    types.RegisterComponent<FloatListener>("FloatListener");
    types.RegisterComponent<StringListener>("StringListener");
    types.RegisterComponent<TransformListener>("TransformListener");
    types.RegisterComponent<Vector3Listener>("Vector3Listener");
    types.RegisterComponent<SampleEventRaiser>("SampleEventRaiser");
    types.RegisterComponent<TestText>("TestText");
}

}  // namespace blush
