#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// The status of a store tab or item, stored as its number under the tab's or item's id.
// Items: Locked (a candidate for random unlocks), Unlocked (owned), Selected (owned and in use,
// one per tab), NotAvailable (shown locked, never picked). Tabs: Locked (closed to the player),
// Unlocked (available), Selected (the open tab, in memory only).
enum class ContentStatus : int { Locked = -1, Unlocked = 0, Selected = 1, NotAvailable = 2 };

template <>
struct EnumNames<ContentStatus> {
    static constexpr EnumName kNames[] = {
        {-1, "Locked"}, {0, "Unlocked"}, {1, "Selected"}, {2, "NotAvailable"}};
};

// Whether `value` is one of the four statuses.
constexpr bool IsContentStatus(int value) { return value >= -1 && value <= 2; }

}  // namespace blush
