#include "framework/events/SampleEventRaiser.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "framework/events/GameEvents.h"

namespace blush {

namespace {

void WarnUnset(const SampleEventRaiser& raiser, const char* field) {
    Engine::Current().Log().Warning(std::string("SampleEventRaiser: ") + field + " is not set", &raiser);
}

}  // namespace

void SampleEventRaiser::Update() {
    const Input& input = Engine::Current().InputState();
    if (input.GetKeyDown("space")) {
        if (VoidEvent* event = onPressedSpace.Get()) event->Raise();
        else WarnUnset(*this, "onPressedSpace");
    }
    if (input.GetKeyDown("e")) {
        if (IntEvent* event = onPressedE.Get()) event->Raise(intEventValue);
        else WarnUnset(*this, "onPressedE");
    }
    if (input.GetKeyDown("t")) {
        if (TransformEvent* event = onPressedT.Get()) event->Raise(TransformPayload(transformValue.Get()));
        else WarnUnset(*this, "onPressedT");
    }
}

void SampleEventRaiser::Reflect(Fields& fields) {
    fields.Field("onPressedSpace", onPressedSpace);
    fields.Field("onPressedE", onPressedE);
    fields.Field("intEventValue", intEventValue);
    fields.Field("onPressedT", onPressedT);
    fields.Field("transformValue", transformValue);
}

}  // namespace blush
