#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subscription.h"

namespace blush {

class Engine;

// The game's events as the bot hears them: every `event` record of the engine's trace (hub
// events such as "StartMakeUp" and the game's other event points), numbered in order. Listens
// from construction until destruction; the engine must outlive it.
class AutoplayEvents {
public:
    explicit AutoplayEvents(Engine& engine);
    AutoplayEvents(const AutoplayEvents&) = delete;
    AutoplayEvents& operator=(const AutoplayEvents&) = delete;

    // The number of events heard so far, to compare with later (Since).
    std::int64_t Mark() const { return _forgotten + static_cast<std::int64_t>(_names.size()); }
    // Whether an event of that name was heard after `mark` (and not forgotten since).
    bool Since(std::int64_t mark, std::string_view name) const;
    // Drops the names heard so far, so that a long run keeps only the current level's; marks
    // go on counting.
    void Forget();

private:
    std::vector<std::string> _names;
    std::int64_t _forgotten = 0;  // names dropped by Forget, all older than `_names`
    Subscription _sink;
};

}  // namespace blush
