#pragma once

#include "engine/core/Component.h"
#include "framework/haptics/AdvancedHapticType.h"
#include "framework/haptics/HapticType.h"

namespace blush {

class Fields;

// The game's one way to play haptics. After any effect a short lock (maxTime, 0.1 s of unscaled
// time) ignores further effects, and no effect plays while a continuous haptic runs. The lock
// and the continuous state are per run (Engine::Statics) and are released only by the
// component's per-frame work, so exactly one HapticManager must live from the first scene on:
// it keeps itself across scene loads, initialises the haptics package when enabled and releases
// it when disabled.
class HapticManager final : public Component {
public:
    // The per-run state.
    struct Statics {
        bool isLocked = false;
        bool isContinuousHapticContinue = false;
        float continuousDurationTime = 1.0f;  // seconds left of the continuous haptic
    };

    // Plays the named effect unless locked or a continuous haptic runs; takes the lock.
    static void Haptic(HapticType type);
    // Plays the pattern of the text asset "AHAP/NV<name>" (MediumImpact where patterns are not
    // supported or the asset is unusable) unless locked or a continuous haptic runs; takes the lock.
    static void Haptic(AdvancedHapticType type);
    // Starts a continuous haptic (duration in seconds) unless one runs.
    static void StartContinuousHaptic(float intensity, float sharpness, float duration);
    // Stops the continuous haptic if one runs.
    static void StopContinuousHaptic();

    static bool IsLocked();
    static bool IsContinuousHapticContinue();
    static float ContinuousDurationTime();

    // The lock's duration in seconds.
    float MaxTime() const { return _maxTime; }
    void SetMaxTime(float seconds) { _maxTime = seconds; }
    // Seconds of unscaled time since the lock was taken.
    float CurrentTime() const { return _currentTime; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(Fields& fields) override;

private:
    static Statics& State();

    float _currentTime = 0.0f;
    float _maxTime = 0.1f;
};

}  // namespace blush
