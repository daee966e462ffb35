#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace blush {

class RawImage;
class RectTransform;

// One ring effect at a press: a raw image with its own copy of the ring material, whose "_R"
// follows the curve over the animation time (0 to 1: the ring grows and fades) and whose
// "_Color" is the tint; the effect hides itself when done.
class TapFeedback final : public Component {
public:
    static constexpr const char* kRadius = "_R";
    static constexpr const char* kTint = "_Color";
    static constexpr Color kDefaultTint{0.94f, 0.58f, 0.34f, 1.0f};

    // Sets the time (seconds) and the size (length x length UI units), then resets the material.
    void InitParticle(float animationTime, float length);
    // Sets the tint, the curve (copied), the time and the size, then resets the material.
    void InitParticle(const Color& color, const AnimationCurve& timeCurve, float animationTime, float length);
    // Moves the effect's origin to a world position, shows it and plays its animation from the
    // start (a replay of a running effect starts it over).
    void PlayParticle(const Vector3& particlePosition);

    // Seconds into the running animation (0 at rest).
    float CurrentTime() const { return _currentTime; }
    // The effect's own material; none when it has no raw image.
    Material* OwnMaterial() const { return _material.Get(); }

    // Effect creation: takes its raw image and rect, gives the raw image its own copy of the
    // material, and resets it with the default tint and the linear curve (once, also when an
    // InitParticle comes first on an inactive effect). No raw image is logged once.
    void Awake() override;
    // "_animationTime", "_length", "_color", "_timeCurve".
    void Reflect(Fields& fields) override;

private:
    void Create();
    void ResetMaterial();
    void SetLength(float length);
    Routine Animate();

    Ref<RectTransform> _rectTransform;
    Ref<Material> _material;
    float _animationTime = 0.4f;
    float _currentTime = 0.0f;
    float _length = 300.0f;
    Color _color = kDefaultTint;
    AnimationCurve _timeCurve;
    bool _created = false;
    RoutineHandle _animation;
};

}  // namespace blush
