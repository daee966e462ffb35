/*
 * Gates haptic requests through two per-run flags before handing them to the haptics package. The
 * static calls set the flags, and the component's Update counts the times down and clears them.
 * One-shot effects are refused while either flag is set; a continuous haptic checks only its own
 * flag, so it can start during the lock.
 */
#include "framework/haptics/HapticManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/platform/Haptics.h"

namespace blush {

// Haptic casts one enum to the other by number. Only SoftImpact and None are checked here, so the
// other values must be kept aligned by hand.
static_assert(static_cast<int>(HapticType::SoftImpact) == static_cast<int>(HapticEffect::SoftImpact) &&
                  static_cast<int>(HapticType::None) == static_cast<int>(HapticEffect::None),
              "HapticType names the package's effects by number");

HapticManager::Statics& HapticManager::State() { return Engine::Current().Statics<Statics>(); }

void HapticManager::Haptic(HapticType type) {
    Statics& state = State();
    if (state.isContinuousHapticContinue || state.isLocked) return;
    state.isLocked = true;
    Haptics::PlayEffect(static_cast<HapticEffect>(type), false, false, -1);
}

void HapticManager::Haptic(AdvancedHapticType type) {
    Statics& state = State();
    if (state.isContinuousHapticContinue || state.isLocked) return;
    // The lock is taken before the asset is loaded, so a missing pattern still uses it up. The
    // text is then empty and is passed on together with the MediumImpact fallback.
    state.isLocked = true;
    const std::string name(EnumText(type));
    const Ref<TextAsset> pattern = Engine::Current().Loaded().Load<TextAsset>("AHAP/NV" + name);
    const std::string text = pattern ? pattern->Text() : std::string();
    Haptics::PlayAdvanced(text, HapticEffect::MediumImpact, name, false);
}

void HapticManager::StartContinuousHaptic(float intensity, float sharpness, float duration) {
    Statics& state = State();
    if (state.isContinuousHapticContinue) return;
    state.continuousDurationTime = duration;
    state.isContinuousHapticContinue = true;
    Haptics::PlayContinuous(intensity, sharpness, duration, HapticEffect::None, false);
}

void HapticManager::StopContinuousHaptic() {
    Statics& state = State();
    if (!state.isContinuousHapticContinue) return;
    // Cleared at once instead of in Update, so a new continuous haptic can start in the same
    // frame. The time left keeps its old value until that start overwrites it.
    state.isContinuousHapticContinue = false;
    Haptics::StopContinuous(false);
}

bool HapticManager::IsLocked() { return State().isLocked; }

bool HapticManager::IsContinuousHapticContinue() { return State().isContinuousHapticContinue; }

float HapticManager::ContinuousDurationTime() { return State().continuousDurationTime; }

void HapticManager::Awake() { Engine::Current().DontDestroyOnLoad(gameObject()); }

void HapticManager::OnEnable() { Haptics::Init(); }

void HapticManager::OnDisable() { Haptics::Release(); }

void HapticManager::Update() {
    // Unscaled: a paused time scale must not hold the lock for ever.
    const float dt = Engine::Current().Clock().UnscaledDeltaTime();
    Statics& state = State();
    if (state.isLocked) {
        // Counts only while locked. With a maxTime of 0.1 and frames of 0.04 s the sum goes 0.04,
        // 0.08, 0.12, so the third update releases the lock.
        _currentTime += dt;
        if (_maxTime <= _currentTime) {
            _currentTime = 0.0f;
            state.isLocked = false;
        }
    }
    if (state.isContinuousHapticContinue) {
        // Running out only clears the flag; nothing is sent to the package, which was given the
        // duration at the start.
        state.continuousDurationTime -= dt;
        if (state.continuousDurationTime <= 0.0f) state.isContinuousHapticContinue = false;
    }
}

void HapticManager::Reflect(Fields& fields) { fields.Field("maxTime", _maxTime); }

}  // namespace blush
