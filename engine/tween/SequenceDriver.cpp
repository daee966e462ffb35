/*
 * Keeps a sequence's steps sorted by inserting at the upper bound; the returned reference holds
 * only until `items` next changes.
 */
#include "engine/tween/SequenceDriver.h"

#include <algorithm>

namespace blush {

SequenceItem& SequenceDriver::Add(double start) {
    const auto at =
        std::upper_bound(items.begin(), items.end(), start,
                         [](double time, const SequenceItem& item) { return time < item.start; });
    SequenceItem& item = *items.insert(at, SequenceItem{});
    item.start = start;
    return item;
}

}  // namespace blush
