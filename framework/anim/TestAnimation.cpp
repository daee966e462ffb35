/*
 * Exercises the trigger, float and int setters, which rely on the hash map built in Awake.
 */
#include "framework/anim/TestAnimation.h"

namespace blush {

void TestAnimation::Start() {
    SetTrigger(AnimationType::Attack);
    SetFloat(AnimationType::Speed, 1.5f);
    SetInt(AnimationType::State, 0);
}

}  // namespace blush
