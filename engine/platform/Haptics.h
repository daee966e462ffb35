#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace blush {

// The haptics package's named effects. None asks for nothing.
enum class HapticEffect : std::int32_t {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

template <>
struct EnumNames<HapticEffect> {
    static constexpr EnumName kNames[] = {
        {0, "Selection"},   {1, "Success"},      {2, "Warning"},     {3, "Failure"},
        {4, "LightImpact"}, {5, "MediumImpact"}, {6, "HeavyImpact"}, {7, "RigidImpact"},
        {8, "SoftImpact"},  {9, "None"},
    };
};

// The haptics package: named effects, advanced patterns (AHAP text), continuous haptics. The
// desktop build has no vibration: every request is logged (an information line), reported as a
// `haptic` trace line and recorded in a list that tests read. State is per engine and every call
// reaches Engine::Current().
//
// Trace types: the effect's name ("LightImpact"); "advanced:<pattern>" for a pattern that plays
// ("advanced" when unnamed); the fallback effect's name when a pattern or a continuous haptic
// falls back; "continuous"; "continuous-stop". Init and Release are recorded and logged, not
// traced.
//
// Init prepares the pattern player behind advanced patterns and continuous haptics. Named effects
// need no Init; without it an advanced pattern or a continuous haptic plays its fallback effect
// instead (nothing for None), with a line saying so.
class Haptics {
public:
    Haptics() = delete;

    enum class RequestKind { Effect, Advanced, Continuous, Stop, Init, Release };

    // One request as the package received it.
    struct Request {
        RequestKind kind = RequestKind::Effect;
        // The trace type; empty when nothing was traced (Init, Release, a fallback of None).
        std::string type{};
        // Effect: the effect. Advanced, Continuous: the fallback effect.
        HapticEffect effect = HapticEffect::None;
        // Advanced: the pattern's name (may be empty).
        std::string pattern{};
        // Advanced, Continuous: the fallback effect was played instead.
        bool fellBack = false;
        // Continuous: the values as played, clamped (intensity, sharpness to [0, 1], duration to
        // seconds >= 0).
        float intensity = 0.0f;
        float sharpness = 0.0f;
        float duration = 0.0f;
        bool fallbackVibration = false;
        bool rumble = false;
        int controllerId = -1;
        std::int64_t frame = 0;  // the frame count when asked
    };

    // Prepares advanced and continuous haptics; a second Init does nothing more.
    static void Init();
    // Stops a continuous haptic and releases the pattern player; does nothing when not initialised.
    static void Release();
    static bool IsInitialized();

    // Plays a named effect. `fallbackVibration`: a plain vibration where the effect is missing;
    // `rumble`: gamepad rumble too; `controllerId` -1: the default controller. None does nothing
    // (no record, no line).
    static void PlayEffect(HapticEffect effect, bool fallbackVibration = false, bool rumble = false,
                           int controllerId = -1);
    // Plays an advanced pattern given as AHAP text (a JSON object with a "Pattern" list).
    // Malformed text (or no Init) logs why and plays `fallback` instead.
    static void PlayAdvanced(std::string_view ahapText, HapticEffect fallback, std::string_view patternName = {},
                             bool rumble = false);
    // Plays a continuous haptic for `duration` seconds of real time; intensity and sharpness are
    // clamped to [0, 1], a negative or non-finite duration is 0. It replaces one that is playing.
    static void PlayContinuous(float intensity, float sharpness, float duration,
                               HapticEffect fallback = HapticEffect::None, bool rumble = false,
                               int controllerId = -1);
    // Stops the continuous haptic (recorded and traced even when none plays).
    static void StopContinuous(bool rumble = false);
    // Whether a continuous haptic plays: started, not stopped, its duration not yet over.
    static bool IsContinuousPlaying();

    // How many requests Requests keeps: a game plays a few dozen haptics a level, and a long
    // session must not keep every one (the trace has them all).
    static constexpr std::size_t kKeptRequests = 1024;
    // The last kKeptRequests requests of this engine's run, in order.
    static const std::vector<Request>& Requests();
    // The trace types of the requests that were traced, in order.
    static std::vector<std::string> PlayedTypes();
    static void ClearRequests();
};

}  // namespace blush
