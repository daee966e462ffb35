#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

namespace blush {

// What a TweenAnimation animates on its own object. Vector ends come from `endValue`, colour
// ends from `endColor`, numbers (alpha, fill, uniform scale) from `endFloat`.
enum class TweenAnimationType {
    Move,          // world position
    LocalMove,     // local position
    Scale,         // local scale to endValue
    UniformScale,  // local scale to endFloat on every axis
    Rotate,        // world rotation to Euler angles endValue
    LocalRotate,   // local rotation to Euler angles endValue
    AnchorPos,     // the RectTransform's anchored position to (endValue.x, endValue.y)
    Color,         // the Graphic's colour
    Fade,          // the Graphic's alpha
    FillAmount,    // the Image's fill amount
    PunchScale,    // a punch of the local scale by endValue
    ShakeScale,    // a shake of the local scale of strength endValue
};

template <>
struct EnumNames<TweenAnimationType> {
    static constexpr EnumName kNames[] = {
        {0, "Move"},   {1, "LocalMove"},   {2, "Scale"},       {3, "UniformScale"},
        {4, "Rotate"}, {5, "LocalRotate"}, {6, "AnchorPos"},   {7, "Color"},
        {8, "Fade"},   {9, "FillAmount"},  {10, "PunchScale"}, {11, "ShakeScale"},
    };
};

// A tween set up in the editor: plays on its object when the component starts (with
// `autoPlay`), or when Play is called. The tween is made on the first of Start, Play, Pause,
// Restart and Complete, from the fields as they are then; it targets what it animates and is
// killed with the component. A type whose component is missing (a fade without a Graphic) is
// logged and does nothing.
class TweenAnimation final : public Component {
public:
    TweenAnimationType animationType = TweenAnimationType::Move;
    Vector3 endValue;
    Color endColor = Color::White;
    float endFloat = 1.0f;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    // When set, `easeCurve` eases the tween instead of `ease`.
    bool useEaseCurve = false;
    AnimationCurve easeCurve;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    bool isRelative = false;
    // Advance on real time, ignoring the time scale.
    bool ignoreTimeScale = false;
    bool autoPlay = true;
    bool autoKill = true;
    std::string id;

    void Start() override;
    void OnDestroy() override;

    void Play();
    void Pause();
    void Restart();
    void Complete();
    void Kill();
    // The tween (inert before it is made and after it is killed).
    const Tween& GetTween() const { return _tween; }

    // The fields above by their names, and the methods "Play", "Pause", "Restart", "Complete"
    // and "Kill".
    void Reflect(Fields& fields) override;

private:
    void EnsureTween();
    Tween Make();

    Tween _tween;
    bool _made = false;
};

}  // namespace blush
