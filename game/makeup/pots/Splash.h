#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/physics/TriggerListener.h"
#include "game/makeup/MatchColor.h"

namespace blush {

class Renderer;

// A paint blob, or the splash template blobs are cloned from. When created it takes its
// renderer's own material colour as Color; SetColor shows Color on the blob. A collider that
// enters its trigger logs "Clash" and nothing else.
class Splash final : public Component, public TriggerListener {
public:
    static constexpr const char* kEmissionColor = "_EmissionColor";

    ::blush::Color Color{0.0f, 0.0f, 0.0f, 0.0f};
    ::blush::MatchColor MatchColor = ::blush::MatchColor::Red;

    // Shows Color as the material colour and the "_EmissionColor" of the blob's own material.
    void SetColor();

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    // "MatchColor".
    void Reflect(Fields& fields) override;

private:
    // The blob's renderer, taken again when it is missing; logged once when there is none.
    Renderer* TakeRenderer();

    Ref<Renderer> _rend;
    bool _reportedNoRenderer = false;
};

}  // namespace blush
