#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace blush {

class Image;
class Routine;
class Transform;

// A loading indicator of four squares: three gather into the fourth's corner while shrinking,
// the group turns a quarter (clockwise) taking the next colour, and the three spread out again
// one place further round. It needs this structure: children 0 to 2 are squares 1 to 3, child 3
// is "Pivot" with the child "Corner" first and square 0 second; the squares' places, taken at
// start-up, run clockwise from square 0's.
class LoadingSquareAnimation final : public Component {
public:
    static constexpr int kSquareCount = 4;
    static constexpr float kShrunkScale = 0.4f;
    static constexpr float kQuarterTurn = 90.0f;
    // The share of the turn after which the squares spread out again.
    static constexpr float kTurnShareBeforeSpreading = 0.6f;

    // Seconds.
    float scaleDownDuration = 2.0f;
    float scaleUpDuration = 2.0f;
    float rotationDuration = 2.0f;
    // Child "Pivot", and its child "Corner", found at start-up.
    Ref<Transform> pivot;
    Ref<Transform> corner;
    // The four square places (world space) and the four squares, taken at start-up.
    std::vector<Vector3> positions;
    std::vector<Ref<Image>> images;
    // The colours the squares take in turn; at least one.
    std::vector<Color> colors;
    // The next colour.
    int colorIndex = 0;

    // Finds the squares, colours them and loops; damaged data (no colours, a missing "Pivot",
    // "Corner" or square) is logged once and the squares stay as they are.
    void Start() override;
    // "scaleDownDuration", "scaleUpDuration", "rotationDuration", "colors", "colorIndex".
    void Reflect(Fields& fields) override;

private:
    Routine Run();
    Routine OneLoop();
    // Steps 1 to 3 of the start-up; false (logged) when the structure is not there.
    bool FindSquares();
    // colors[colorIndex], then colorIndex moves on.
    Color TakeColor();
};

}  // namespace blush
