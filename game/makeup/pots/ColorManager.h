#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "framework/Singleton.h"
#include "game/makeup/MatchColor.h"

namespace blush {

class GameObject;
class Prefab;

// The current painting choice: the colour new blobs tend towards, the splash template to paint
// with and its colour family. A pick replaces the whole choice.
class ColorManager final : public Singleton<ColorManager> {
public:
    const ::blush::Color& CurrentColor() const { return _currentColor; }
    // The splash template of the last pick (a pot's template object); none before the first pick.
    GameObject* CurrentSplash() const;
    ::blush::MatchColor CurrentMatchColor() const { return _currentMatchColor; }

    // The current colour becomes the halfway mix of itself and `color` (alpha included).
    void SetColor(const ::blush::Color& color);

    void Start() override;

private:
    Ref<GameObject> _currentSplash;
    ::blush::Color _currentColor{0.0f, 0.0f, 0.0f, 0.0f};
    ::blush::MatchColor _currentMatchColor = ::blush::MatchColor::Red;
};

}  // namespace blush
