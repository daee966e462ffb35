/*
 * Drives a noise stage's amplitude from a coroutine that counts a timer down. Shake stores the
 * intensity and times in fields before it starts the routine, because the first step already reads
 * them. The handle in _routine marks a running shake, and the routine clears it before it calls
 * OnComplete.
 */
#include "framework/camera/CameraShake.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/vcam/NoiseStage.h"
#include "engine/vcam/VirtualCamera.h"

namespace blush {

// Searches again whenever the cached reference is empty, so a camera added after Awake is picked
// up by the next call.
NoiseStage* CameraShake::Perlin() {
    if (!_perlin) {
        if (const VirtualCamera* camera = GetComponent<VirtualCamera>())
            _perlin = camera->GetNoiseStage();
    }
    return _perlin.Get();
}

void CameraShake::Awake() {
    if (NoiseStage* perlin = Perlin()) {
        perlin->amplitudeGain = 0.0f;
        return;
    }
    Engine::Current().Log().Error("CameraShake on \"" + Name() +
                                      "\": no VirtualCamera with a NoiseStage on this object; " +
                                      "shakes only run their time",
                                  this);
}

void CameraShake::Shake(float intensity, float duration, bool isSmooth) {
    if (NoiseStage* perlin = Perlin())
        perlin->amplitudeGain = intensity;
    _startingIntensity = intensity;
    _shakeTimer = duration;
    _shakeTimerTotal = duration;
    // The old routine has to stop first: two routines would both subtract from _shakeTimer and the
    // shake would run out too soon.
    StopCoroutine(_routine);
    // A shake that ends within the call leaves the handle as its end (or its OnComplete) set it.
    RoutineHandle started = StartCoroutine(ShakeRoutine(isSmooth));
    if (started.IsRunning())
        _routine = std::move(started);
}

void CameraShake::Shake(float intensity, float frequency, float duration, bool isSmooth) {
    if (NoiseStage* perlin = Perlin())
        perlin->frequencyGain = frequency;
    Shake(intensity, duration, isSmooth);
}

Routine CameraShake::ShakeRoutine(bool isSmooth) {
    Engine& engine = Engine::Current();
    while (_shakeTimer > 0.0f) {
        const float deltaTime = engine.Clock().DeltaTime();
        _shakeTimer -= deltaTime;
        // A hard shake skips the write until its last step, so the amplitude set in Shake holds
        // until then.
        if (isSmooth || _shakeTimer <= 0.0f) {
            // With intensity 2 and a total of 1 s, 0.25 s left gives Lerp(2, 0, 0.75) = 0.5. The
            // total is above 0 here, since the loop is entered only with a positive timer.
            const float amplitude =
                Mathf::Lerp(_startingIntensity, 0.0f, 1.0f - _shakeTimer / _shakeTimerTotal);
            if (NoiseStage* perlin = Perlin())
                perlin->amplitudeGain = amplitude;
        }
        co_await WaitForSeconds{deltaTime};
    }
    if (NoiseStage* perlin = Perlin()) {
        perlin->amplitudeGain = 0.0f;
        perlin->frequencyGain = 1.0f;
    }
    // A Shake from OnComplete starts afresh instead of stopping this routine.
    _routine = {};
    if (OnComplete) {
        // Calls a copy, so a handler that reassigns OnComplete does not destroy the function it is
        // running in.
        const std::function<void()> callback = OnComplete;
        callback();
    }
}

}  // namespace blush
