#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace blush {

class Image;
class RectTransform;
class Routine;

// A loading indicator of a row of dots (the direct children, in order): the first slides to the
// far end while the others jump, one after another, one home towards the start; then it slides
// back while they jump home again, downwards. Each dot takes its colour from where it is in the
// row: `startColor` at the first home, `endColor` at the last.
class LoadingSphereAnimation final : public Component {
public:
    // UI units; a jump on the way back goes downwards.
    static constexpr float kJumpPower = 100.0f;

    // The dots, their images and their homes (anchored x, y and 0), filled when created.
    std::vector<Ref<RectTransform>> rectTransforms;
    std::vector<Ref<Image>> rectTransformImages;
    std::vector<Vector3> rectTransformStartPos;
    // Jumps per second: one jump lasts 1 / speed seconds, a slide one second per dot. Above 0.
    float speed = 5.0f;
    Color startColor = Color::White;
    Color endColor = Color::White;
    // Last home x - first home x.
    float maxDistance = 0.0f;

    // Fills the lists from the children; a child without a rect is logged and the row stays.
    void Awake() override;
    // Starts the dot routine; no dots or a speed of 0 or less are logged once and nothing moves.
    void Start() override;
    // Colours each dot by its place: the blend from endColor to startColor at
    // (last home x - its x) / maxDistance, clamped (startColor for a row without length).
    void Update() override;
    // "speed", "startColor", "endColor".
    void Reflect(Fields& fields) override;

private:
    Routine Dots();
    // Dot 0 to an anchored position over `seconds`, taking over from a slide still running.
    void Slide(const Vector3& home, float seconds);
    // One jump of dot `dot` to an anchored position, `power` high.
    Tween Hop(int dot, const Vector3& home, float power, float seconds);

    bool _broken = false;
    Tween _slide;
};

}  // namespace blush
