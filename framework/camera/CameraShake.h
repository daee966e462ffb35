#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace blush {

class NoiseStage;

// Shakes the VirtualCamera on its own object for a given time through that camera's NoiseStage:
// the amplitude gain starts at the shake's intensity and either fades linearly to 0 over the
// duration (smooth) or holds and drops to 0 at the end (hard). When a shake ends the amplitude
// gain is 0, the frequency gain 1, and OnComplete runs. One shake runs at a time: a new one
// restarts with its own values and the one it replaces never completes.
//
// Without a NoiseStage (logged once, when created) shakes still run their time and complete,
// writing nothing.
class CameraShake final : public Component {
public:
    // Runs when a shake ends; may be empty.
    std::function<void()> OnComplete;

    // Starts a shake of amplitude gain `intensity` lasting `duration` seconds of game time. The
    // first step runs within the call, so a duration of 0 or less ends (and completes) at once.
    void Shake(float intensity, float duration, bool isSmooth);
    // Sets the frequency gain to `frequency`, then shakes as above.
    void Shake(float intensity, float frequency, float duration, bool isSmooth);
    // Whether a shake is running.
    bool IsShaking() const { return _routine.IsRunning(); }

    void Awake() override;

private:
    Routine ShakeRoutine(bool isSmooth);
    NoiseStage* Perlin();

    Ref<NoiseStage> _perlin;
    float _startingIntensity = 0.0f;
    float _shakeTimer = 0.0f;
    float _shakeTimerTotal = 0.0f;
    RoutineHandle _routine;
};

}  // namespace blush
