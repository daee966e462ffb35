#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace blush {

class Material;

// Tweens of a material's properties. Each targets the material (for Kill and Complete by
// target), stops when it is destroyed, takes its start value when it starts playing and uses
// the library's default ease unless told otherwise.

// The main colour "_Color" or a named colour, only its alpha, or a named number.
Tween DOColor(Material& material, const Color& endValue, float duration);
Tween DOColor(Material& material, const Color& endValue, std::string property, float duration);
Tween DOFade(Material& material, float endValue, float duration);
Tween DOFade(Material& material, float endValue, std::string property, float duration);
Tween DOFloat(Material& material, float endValue, std::string property, float duration);

}  // namespace blush
