#include "game/makeup/outcome/WorldTimer.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenAnimation.h"
#include "game/flow/EventManager.h"

namespace blush {

void WorldTimer::Start() {
    _animation = GetComponent<TweenAnimation>();
    if (_animation) {
        _animation->Pause();
    } else {
        Engine::Current().Log().Error("WorldTimer on \"" + Name() + "\": no TweenAnimation on its object; it does nothing",
                                      this);
    }
    Ref<WorldTimer> self(this);
    EventManager::Instance()->FailGame.Add([self] {
        if (self && self->_animation) self->_animation->Play();
    });
}

}  // namespace blush
