#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace blush {

class Routine;

// Routines kept by priority, run in ascending order. Each entry makes its routine when it is
// started.
class SortedEnumerator {
public:
    using RoutineFactory = std::function<Routine()>;

    // Stores the routine under `order`, or the next free priority above it when taken.
    void AddListener(RoutineFactory routine, int order);
    // The routines in ascending priority (empty while the map is absent).
    std::vector<RoutineFactory> GetInvocationList() const;
    // True until the first routine is added, and again after SetNull.
    bool IsNull() const { return !_routines; }
    // Drops the map and every routine in it.
    void SetNull() { _routines.reset(); }

private:
    std::unique_ptr<std::map<int, RoutineFactory>> _routines;
};

}  // namespace blush
