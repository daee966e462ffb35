#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace blush {

class RectTransform;

// The star burst that ends the player's climb: every child is a star image.
class SpawnStar final : public Component {
public:
    static constexpr float kSpinSeconds = 0.6f;
    static constexpr int kSpins = 3;
    static constexpr float kFlySeconds = 1.2f;
    static constexpr float kFlyDistance = 500.0f;
    static constexpr float kFadeSeconds = 1.3f;

    // Moves the burst onto the leaderboard screen at `targetTR`'s world position, then every
    // star spins three turns, flies 500 units in a random direction and fades out. The burst
    // stays, faded. Without a leaderboard screen the burst stays where it is made.
    void SpawnStars(RectTransform& targetTR);

private:
    // Puts the burst's pivot on a world point, through its anchored position under a rect.
    void PlaceAt(const Vector3& worldPosition);
};

}  // namespace blush
