#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/EngineEvent.h"

namespace blush {

// A plain multicast callback: handlers run synchronously in the order they were added; a handler
// added twice runs twice. A handler that throws is logged and the others still run. Handlers added
// or removed while the list runs take effect from the next call.
template <class... Args>
class CallbackList {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = std::uint64_t;

    HandlerId Add(Handler handler) {
        const HandlerId id = _nextId++;
        _handlers.push_back({id, std::move(handler)});
        return id;
    }
    // Removes the handler that Add returned `id` for; unknown ids are ignored.
    void Remove(HandlerId id) {
        std::erase_if(_handlers, [id](const Entry& entry) { return entry.id == id; });
    }
    bool HasSubscribers() const { return !_handlers.empty(); }
    int Count() const { return static_cast<int>(_handlers.size()); }

    void Invoke(Args... args) const {
        const std::vector<Entry> handlers = _handlers;
        for (const Entry& entry : handlers) GuardEventListener([&] { entry.handler(args...); });
    }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    HandlerId _nextId = 1;
};

}  // namespace blush
