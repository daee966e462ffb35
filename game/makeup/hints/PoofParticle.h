#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class ParticleSystem;

// A paint puff: its particle systems (its own and those of its active descendants, gathered
// once when it wakes) play once each time it becomes active, in the detected colour with alpha
// 0.2.
class PoofParticle final : public Component {
public:
    // Sets the start colour of each of its systems to the detected colour with alpha 0.2; without
    // a DetectColorManager the colours stay as they are (logged once).
    void SetColor();

    const std::vector<Ref<ParticleSystem>>& ParticleSystems() const { return _particleSystems; }

    void Awake() override;
    void OnEnable() override;

private:
    static constexpr float kAlpha = 0.2f;

    std::vector<Ref<ParticleSystem>> _particleSystems;
    bool _reportedNoDetector = false;
};

}  // namespace blush
