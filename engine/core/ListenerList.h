#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Subscription.h"

namespace blush {

template <class Signature>
class ListenerList;

// Listeners in registration order, each released by the Subscription that Add returns (safe to
// drop after the list is gone). A listener added or removed while the list is being called takes
// effect from the next call.
template <class... Args>
class ListenerList<void(Args...)> {
public:
    using Listener = std::function<void(Args...)>;

    ListenerList() : _state(std::make_shared<State>()) {}
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    [[nodiscard]] Subscription Add(Listener listener) {
        const std::uint64_t id = _state->nextId++;
        _state->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
        std::weak_ptr<State> weak = _state;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                std::erase_if(state->entries, [id](const Entry& entry) { return entry.id == id; });
            }
        });
    }

    bool Empty() const { return _state->entries.empty(); }
    std::size_t Count() const { return _state->entries.size(); }

    // The listeners as they are now, for calling.
    std::vector<std::shared_ptr<Listener>> Snapshot() const {
        std::vector<std::shared_ptr<Listener>> listeners;
        listeners.reserve(_state->entries.size());
        for (const auto& entry : _state->entries) listeners.push_back(entry.listener);
        return listeners;
    }

    // Calls each listener with the arguments.
    void Invoke(Args... args) const {
        for (const auto& listener : Snapshot()) (*listener)(args...);
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Listener> listener;
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
    };
    std::shared_ptr<State> _state;
};

}  // namespace blush
