#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/EngineEvent.h"
#include "framework/events/IGameEventListener.h"

namespace blush {

// An event that is a data asset ("data/<Name>.json", {"type": "IntEvent"}): everything that
// names the asset shares it, across objects and scenes. It keeps its listeners for as long as it
// stays loaded; it does not own them (listener components unregister when they become inactive,
// which the engine does before destroying them).
template <class T>
class BaseGameEvent : public DataAsset {
public:
    // Calls every registered listener, the last registered first. A listener may register or
    // unregister listeners (itself included) during the raise: one registered meanwhile is not
    // called by this raise, one unregistered before its turn is not called. A listener that
    // throws is logged and the others are still called.
    void Raise(const T& item) {
        std::size_t index = _eventListeners.size();
        _walks.push_back(&index);
        struct WalkScope {
            std::vector<std::size_t*>& walks;
            ~WalkScope() { walks.pop_back(); }
        } scope{_walks};
        while (index > 0) {
            --index;
            IGameEventListener<T>* listener = _eventListeners[index];
            GuardEventListener([&] { listener->OnEventRaised(item); });
        }
    }

    // Adds the listener unless it is already registered.
    void RegisterListener(IGameEventListener<T>* listener) {
        if (!listener || Contains(listener)) return;
        _eventListeners.push_back(listener);
    }

    // Removes the listener when it is registered.
    void UnregisterListener(IGameEventListener<T>* listener) {
        const auto found = std::find(_eventListeners.begin(), _eventListeners.end(), listener);
        if (found == _eventListeners.end()) return;
        const auto removed = static_cast<std::size_t>(found - _eventListeners.begin());
        _eventListeners.erase(found);
        // A walk past the removed entry shifts down with the entries after it.
        for (std::size_t* walk : _walks) {
            if (removed < *walk) --*walk;
        }
    }

    bool Contains(const IGameEventListener<T>* listener) const {
        return std::find(_eventListeners.begin(), _eventListeners.end(), listener) != _eventListeners.end();
    }
    int ListenerCount() const { return static_cast<int>(_eventListeners.size()); }

protected:
    BaseGameEvent() = default;

private:
    std::vector<IGameEventListener<T>*> _eventListeners;
    // The positions of the raises under way (a listener may raise again).
    std::vector<std::size_t*> _walks;
};

}  // namespace blush
