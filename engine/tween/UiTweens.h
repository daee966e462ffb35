#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace blush {

class Graphic;
class Image;
class RectTransform;

// Tweens of UI elements. Each targets the object it writes (for Kill and
// Complete by target), stops when it is destroyed, takes its start value when it starts
// playing and uses the library's default ease unless told otherwise.

// The anchored position; `snapping` rounds to whole units.
Tween DOAnchorPos(RectTransform& rect, const Vector2& endValue, float duration,
                  bool snapping = false);
Tween DOAnchorPosX(RectTransform& rect, float endValue, float duration, bool snapping = false);
Tween DOAnchorPosY(RectTransform& rect, float endValue, float duration, bool snapping = false);
// A move of the anchored position in `numJumps` hops of height `jumpPower` along y.
Tween DOJumpAnchorPos(RectTransform& rect, const Vector2& endValue, float jumpPower, int numJumps,
                      float duration, bool snapping = false);

// A graphic's colour (images, raw images, texts), or only its alpha: each step keeps the r, g
// and b the graphic has at that moment.
Tween DOColor(Graphic& graphic, const Color& endValue, float duration);
Tween DOFade(Graphic& graphic, float endValue, float duration);
// An image's fill amount (0 to 1).
Tween DOFillAmount(Image& image, float endValue, float duration);

}  // namespace blush
