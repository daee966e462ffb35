#pragma once

#include <functional>
#include <utility>

#include "engine/tween/TweenManager.h"

namespace blush {

class Object;

// A value tween that writes to `subject`; the getter and setter may hold a raw pointer to it,
// since the tween stops before any step once the subject is destroyed.
template <class T>
Tween SubjectTween(Object& subject, std::function<T()> getter, std::function<void(T)> setter,
                   const T& endValue, float duration) {
    TweenManager& manager = TweenManager::Current();
    TweenCore& core = manager.Create(duration);
    core.SetSubject(&subject);
    auto& driver = core.driver.emplace<ValueDriver<T>>();
    driver.getter = std::move(getter);
    driver.setter = std::move(setter);
    driver.endValue = endValue;
    return manager.Launch(core);
}

}  // namespace blush
