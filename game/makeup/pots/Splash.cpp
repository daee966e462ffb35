#include "game/makeup/pots/Splash.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"
#include "framework/util/Helper.h"

namespace blush {

Renderer* Splash::TakeRenderer() {
    _rend = GetComponent<Renderer>();
    if (!_rend && !_reportedNoRenderer) {
        _reportedNoRenderer = true;
        Engine::Current().Log().Error("Splash on \"" + Name() + "\": the blob has no renderer to show its colour", this);
    }
    return _rend.Get();
}

void Splash::Awake() {
    if (Renderer* renderer = TakeRenderer()) Color = renderer->material()->color();
}

void Splash::SetColor() {
    Renderer* renderer = TakeRenderer();
    if (!renderer) return;
    Material& material = *renderer->material();
    material.SetColor(Color);
    material.SetColor(kEmissionColor, Color);
}

void Splash::OnTriggerEnter(Collider& /*other*/) {
    Helper::Log("Clash");
}

void Splash::Reflect(Fields& fields) {
    fields.Field("MatchColor", MatchColor);
}

}  // namespace blush
