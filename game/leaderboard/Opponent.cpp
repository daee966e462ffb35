#include "game/leaderboard/Opponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace blush {

std::string Opponent::PlaceText(int place) {
    return "#" + std::to_string(place);
}

void Opponent::SetPlacement(int place) {
    placementInt = place;
    if (placement) placement->text = PlaceText(place);
}

void Opponent::Slide(float slideAmount, float duration, int playerToSlide, Ease slideEase) {
    if (RectTransform* rect = gameObject().GetComponent<RectTransform>()) {
        DOAnchorPosY(*rect, slideAmount, duration).SetRelative().SetEase(slideEase);
    }
    UpdateOpponentPlacement(duration, playerToSlide, slideEase);
}

void Opponent::UpdateOpponentPlacement(float duration, int playerToSlide, Ease placementChangeEase) {
    Ref<Opponent> self = this;
    Tween::To([self] { return self ? self->placementInt : 0; },
              [self](int value) {
                  if (self) self->SetPlacement(value);
              },
              placementInt + playerToSlide, duration)
        .SetEase(placementChangeEase)
        .SetTarget(this);
}

void Opponent::Reflect(Fields& fields) {
    fields.Field("flag", flag);
    fields.Field("opponentName", opponentName);
    fields.Field("placement", placement);
    fields.Field("placementInt", placementInt);
}

}  // namespace blush
