#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace blush {

// Random positions, chance, colours, directions, weighted choice and generated names, drawn
// from the engine's generator: a float draw in [a, b] includes both ends, an integer draw in
// [a, b) gives a to b - 1. Coordinates and channels are drawn in the order x, y, z and r, g, b.
class RandomExtensions {
public:
    RandomExtensions() = delete;

    // (uniform in [xMin, xMax], uniform in [yMin, yMax], 0).
    static Vector3 GetRandomPositionWithinRectangle(float xMin, float xMax, float yMin, float yMax);
    static Vector3 GetRandomPositionWithinRectangle(const Vector2& lowerLeft,
                                                    const Vector2& upperRight);
    // Each coordinate drawn between the two ends' coordinates: a point of the box they span.
    static Vector3 GetRandomPositionInLine(const Vector3& startPos, const Vector3& endPos);
    // Whether an integer drawn in [0, chanceMax) is below chance.
    static bool TestChance(int chance, int chanceMax = 100);
    // Opaque, with r, g and b uniform in [0, 1].
    static Color GetRandomColor();
    // normalised (u, v, 0) with u and v uniform in [-1, 1].
    static Vector3 GetRandomDir();
    // normalised (u, 0, v) with u and v uniform in [-1, 1].
    static Vector3 GetRandomDirXZ();

    // A first name: with isRandomGender one draw in [0, 2) picks the list (0 female, 1 male),
    // otherwise isOnlyMale does; then one draw indexes the list, and withSurname adds a blank, an
    // initial drawn from kSurnameInitials and a full stop ("Ava K."). Lists in RandomNames.h.
    static std::string GetRandomName(bool isOnlyMale = false, bool isRandomGender = true,
                                     bool withSurname = false);
    // One of the 126 city names of RandomNames.h, uniformly, from one draw.
    static std::string GetRandomCityName();

    // An item with probability proportional to its integer weight: one draw r in [0, total)
    // over the running totals of the weights, and the first item whose running total exceeds r
    // (the first item when none does). When the total is 0 or less the first item, without a
    // draw; none for no items. Throws std::invalid_argument naming "weights" when it has fewer
    // entries than items.
    template <class T>
    static std::optional<T> GetWeightedRandomItem(const std::vector<T>& items,
                                                  std::span<const int> weights);
};

template <class T>
std::optional<T> RandomExtensions::GetWeightedRandomItem(const std::vector<T>& items,
                                                         std::span<const int> weights) {
    if (weights.size() < items.size())
        throw std::invalid_argument("weights has fewer entries than items");
    if (items.empty())
        return std::nullopt;
    // 64-bit running totals, so that large weights cannot overflow.
    std::vector<long long> cumulative(items.size());
    long long total = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        cumulative[i] = total += weights[i];
    if (total <= 0)
        return items.front();
    const int r =
        Engine::Current().Rng().Range(0, static_cast<int>(std::min<long long>(total, INT_MAX)));
    for (std::size_t i = 0; i < cumulative.size(); ++i) {
        if (r < cumulative[i])
            return items[i];
    }
    return items.front();
}

}  // namespace blush
