/*
 * Lets a component drive an animator by enum value: the parameter names are hashed once and each
 * setter looks its hash up in the map. Awake finds the animator first and fills the map second,
 * because the hashing step reads the animator's parameter count. The four setters share Target,
 * which supplies both the animator and the hash.
 */
#include "framework/anim/AnimationController.h"

#include <string>

#include "engine/core/Engine.h"

namespace blush {

void AnimationController::Awake() {
    animator = GetComponent<Animator>();
    // Returning here keeps SetupAnimationHashes from dereferencing a missing animator; the map
    // stays empty, so later Set calls stop at the failed lookup.
    if (!animator) {
        Engine::Current().Log().Error("Animator is null", this);
        return;
    }
    SetupAnimationHashes();
}

void AnimationController::SetupAnimationHashes() {
    // Compares counts only, so six parameters pass whatever they are called; the names have to be
    // kept equal to the enum's separately.
    if (animator->parameterCount() != kAnimationTypeCount) {
        Engine::Current().Log().Error("Animator parameter count is not equal to enum", this);
        return;
    }
    for (const EnumName& entry : EnumNames<AnimationType>::kNames) {
        hashDictionary[static_cast<AnimationType>(entry.value)] = Animator::StringToHash(entry.name);
    }
}

Animator* AnimationController::Target(AnimationType type, const char* operation, int& hash) {
    const auto found = hashDictionary.find(type);
    if (found == hashDictionary.end()) {
        // The name table is indexed by the enum's number, so its entries must stay in value order
        // from 0. A value cast from outside the range, such as 9, prints as "?".
        const int number = static_cast<int>(type);
        const std::string_view name =
            number >= 0 && number < kAnimationTypeCount ? EnumNames<AnimationType>::kNames[number].name : "?";
        Engine::Current().Log().Error(std::string(operation) + ": no animator parameter hash for AnimationType " +
                                          std::string(name) + " (" + std::to_string(number) + ")",
                                      this);
        return nullptr;
    }
    hash = found->second;
    // The animator may have been removed since; that is a missing reference like any other.
    return &*animator;
}

void AnimationController::SetTrigger(AnimationType type) {
    int hash = 0;
    if (Animator* target = Target(type, "SetTrigger", hash)) target->SetTrigger(hash);
}

void AnimationController::SetBool(AnimationType type, bool value) {
    int hash = 0;
    if (Animator* target = Target(type, "SetBool", hash)) target->SetBool(hash, value);
}

void AnimationController::SetInt(AnimationType type, int value) {
    int hash = 0;
    if (Animator* target = Target(type, "SetInt", hash)) target->SetInteger(hash, value);
}

void AnimationController::SetFloat(AnimationType type, float value) {
    int hash = 0;
    if (Animator* target = Target(type, "SetFloat", hash)) target->SetFloat(hash, value);
}

}  // namespace blush
