#include "game/store/MoneyIconAnimations.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace blush {

void MoneyIconAnimations::OnEnable() {
    startPos = transform().Position();
    if (!target) return;
    _flight = DOMove(transform(), target->Position(), duration).SetEase(Ease::InBack).OnComplete([this] {
        onComplete.Invoke();
    });
}

void MoneyIconAnimations::OnDisable() {
    _flight.Kill();
    transform().SetPosition(startPos);
}

void MoneyIconAnimations::Reflect(Fields& fields) {
    fields.Field("target", target);
    fields.Field("duration", duration);
    fields.Field("onComplete", onComplete);
}

}  // namespace blush
