#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/makeup/MatchColor.h"

namespace blush {

class GameObject;

// A colour pot. When it is created it clones its splash template far outside the view (at
// (100, 100, 100)); a tap (the "MouseDown" message of the pointer dispatcher) reads the clone's
// material colour and colour family, logs "Click", raises ColorPicked with this pot, restarts the
// pot's scale shake from its own size and plays LightImpact. The pot needs a collider the
// dispatcher's ray can hit.
//
// The pot's own size is its local scale when it is created (a scene may make its pots smaller
// or larger than 1): every shake starts there and settles back there, so a picked pot keeps
// its size.
class ColorContainer final : public Component {
public:
    const ::blush::Color& Color() const { return _color; }
    void SetColor(const ::blush::Color& color) { _color = color; }
    // The pot's splash template (not its hidden clone); nullptr when none is set.
    GameObject* Splash() const;
    void SetSplash(GameObject* splashTemplate) { _splash = splashTemplate; }
    ::blush::MatchColor MatchColor() const { return _matchColor; }
    void SetMatchColor(::blush::MatchColor matchColor) { _matchColor = matchColor; }
    // The hidden clone the colour is read from; nullptr without a template.
    GameObject* HiddenSplash() const;
    // The local scale the pot was created with, which every shake returns to.
    const Vector3& RestScale() const { return _restScale; }

    // The tap on the pot.
    void MouseDown();

    void Awake() override;
    // "_splash" (a path to the template object); method "MouseDown".
    void Reflect(Fields& fields) override;

    static constexpr float kShakeDuration = 0.5f;
    static constexpr float kShakeStrength = 0.5f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90.0f;

private:
    Ref<GameObject> _splash;
    ::blush::Color _color{0.0f, 0.0f, 0.0f, 0.0f};
    ::blush::MatchColor _matchColor = ::blush::MatchColor::Red;
    Ref<GameObject> _insSplash;
    Vector3 _restScale{1.0f, 1.0f, 1.0f};
};

}  // namespace blush
