#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"

namespace blush {

// Draws without replacement from the caller's list, which the bag keeps (no copy) and removes
// drawn items from; the list must outlive the bag.
template <class T>
class MarbleBag {
public:
    explicit MarbleBag(std::vector<T>& marbles) : _marbles(marbles) {}

    // A uniformly chosen item (one draw from the engine's generator), removed from the list (the
    // first element equal to it); none, without drawing, when the list is empty.
    std::optional<T> PickRandom() {
        if (_marbles.empty())
            return std::nullopt;
        const int index = Engine::Current().Rng().Range(0, static_cast<int>(_marbles.size()));
        T item = _marbles[static_cast<std::size_t>(index)];
        _marbles.erase(std::find(_marbles.begin(), _marbles.end(), item));
        return item;
    }

    std::vector<T>& marbles() { return _marbles; }

private:
    std::vector<T>& _marbles;
};

}  // namespace blush
