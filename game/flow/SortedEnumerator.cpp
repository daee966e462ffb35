/*
 * Keeps routine factories in an ordered map made on the first add, so that an absent map is the
 * null state.
 */
#include "game/flow/SortedEnumerator.h"

#include <utility>

#include "engine/core/Routine.h"

namespace blush {

// The earlier routine keeps its priority: with 1 and 2 taken, another 1 lands on 3.
void SortedEnumerator::AddListener(RoutineFactory routine, int order) {
    if (!_routines) _routines = std::make_unique<std::map<int, RoutineFactory>>();
    while (_routines->contains(order)) ++order;
    _routines->emplace(order, std::move(routine));
}

std::vector<SortedEnumerator::RoutineFactory> SortedEnumerator::GetInvocationList() const {
    std::vector<RoutineFactory> routines;
    if (!_routines) return routines;
    routines.reserve(_routines->size());
    for (const auto& [order, routine] : *_routines) routines.push_back(routine);
    return routines;
}

}  // namespace blush
