#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace blush {

class Prefab;
class TapFeedback;

// Tap feedback while no level is playing: every press of the primary button shows a ring at
// the pointer. It owns ten effects cloned from `particleTemplate` under its own object and plays
// them in turn, the oldest first. Its object is a root screen-space overlay canvas, where world
// positions are screen pixels.
class TapFeedbackController final : public Component {
public:
    static constexpr int kParticleCount = 10;

    // Seconds of one effect.
    float animationTime = 1.0f;
    // Width and height of an effect, UI units.
    float size = 300.0f;
    // Normalised time to "_R".
    AnimationCurve timeCurve;
    // One effect: a raw image with a TapFeedback.
    Ref<Prefab> particleTemplate;
    Color32 particleColor{240, 148, 87, 255};
    // The effects in playing order, and the same effects for re-initialising.
    std::deque<Ref<TapFeedback>> particleQueue;
    std::vector<Ref<TapFeedback>> particleList;

    // Plays the effect at the front of the queue at a world position and puts it at the back.
    // Nothing without effects.
    void PlayParticle(const Vector3& position);
    // Re-initialises every effect from particleColor, timeCurve, animationTime and size.
    void UpdateParticles();

    // Clones the ten effects; a missing template, or one without a TapFeedback or a raw image,
    // is logged once and no effect is made. Watches the level's start.
    void Awake() override;
    // A press of the primary button while no level is playing plays an effect at the pointer
    // (pixels, z 0). The press that itself starts the level (the UI reacts to it before this
    // runs) still counts as one made before the level.
    void Update() override;
    void OnDestroy() override;
    // "animationTime", "size", "timeCurve", "particleTemplate", "particleColor"; method
    // "UpdateParticles".
    void Reflect(Fields& fields) override;

private:
    std::uint64_t _levelStartHandler = 0;
    // The frame in which a press started the level (-2: none yet).
    std::int64_t _levelStartPressFrame = -2;
};

}  // namespace blush
