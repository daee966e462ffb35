#pragma once

#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/anim/AnimationType.h"

namespace blush {

// Base of components that drive the animator on their own object through AnimationType values
// instead of parameter names. When created it takes the animator ("Animator is null" is logged
// when there is none) and runs SetupAnimationHashes, which maps every AnimationType to the hash
// of its own name, so the animator's parameters must be "State", "Jump", "Attack", "Success",
// "Speed" and "Health"; an animator with another number of parameters logs "Animator parameter
// count is not equal to enum" and leaves the map empty. A Set call for a type without an
// entry logs an error and sets nothing.
class AnimationController : public Component {
public:
    void SetTrigger(AnimationType type);
    void SetBool(AnimationType type, bool value);
    void SetInt(AnimationType type, int value);
    void SetFloat(AnimationType type, float value);

    Animator* GetAnimator() const { return animator.Get(); }
    const std::map<AnimationType, int>& GetHashDictionary() const { return hashDictionary; }

    void Awake() override;

protected:
    AnimationController() = default;

    virtual void SetupAnimationHashes();

    Ref<Animator> animator;
    std::map<AnimationType, int> hashDictionary;

private:
    // The animator and the parameter hash for `type`, or nullptr after an error line.
    Animator* Target(AnimationType type, const char* operation, int& hash);
};

}  // namespace blush
