#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace blush {

// A listener that a data file sets on an event: a method of the target object's components,
// called by name, with a fixed argument or (when it has none) the event's first argument.
struct PersistentCall {
    enum class ArgumentKind { Event, None, Bool, Int, Float, Text };

    Ref<GameObject> target;
    std::string method;
    ArgumentKind argumentKind = ArgumentKind::Event;
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string textArgument;

    void Reflect(Fields& fields);
    // Calls the method (the first component of the target that has it); logs when none has.
    void Invoke(const MessageArg& eventArgument) const;
};

template <>
struct EnumNames<PersistentCall::ArgumentKind> {
    static constexpr EnumName kNames[] = {{0, "event"}, {1, "none"}, {2, "bool"},
                                          {3, "int"},   {4, "float"}, {5, "text"}};
};

// The argument of an event as a message argument (none when it has no such form).
template <class A>
MessageArg ToMessageArg(const A& value) {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, bool>) return MessageArg(value);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return MessageArg(static_cast<int>(value));
    else if constexpr (std::is_floating_point_v<T>) return MessageArg(static_cast<float>(value));
    else if constexpr (std::is_convertible_v<T, std::string>) return MessageArg(std::string(value));
    else return MessageArg();
}

// An event with typed arguments. Data-set listeners (the persistent calls, loaded with the
// object) run first, then run-time listeners in the order they were added.
// RemoveAllListeners removes the run-time ones only.
template <class... Args>
class EngineEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = _nextId++;
        _listeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(_listeners, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int RuntimeListenerCount() const { return static_cast<int>(_listeners.size()); }

    std::vector<PersistentCall>& PersistentCalls() { return _persistent; }
    int GetPersistentEventCount() const { return static_cast<int>(_persistent.size()); }

    // Every listener runs, even when an earlier one throws (that is logged).
    void Invoke(Args... args) {
        MessageArg first;
        if constexpr (sizeof...(Args) > 0) first = ToMessageArg(std::get<0>(std::forward_as_tuple(args...)));
        const std::vector<PersistentCall> persistent = _persistent;
        for (const PersistentCall& call : persistent) call.Invoke(first);
        const std::vector<Entry> listeners = _listeners;
        for (const Entry& entry : listeners) GuardedCall(entry.listener, args...);
    }

    // Data files list the persistent calls: {"calls": [{"target": "/Path", "method": "Name"}]}.
    void Reflect(Fields& fields) { fields.Field("calls", _persistent); }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    static void GuardedCall(const Listener& listener, Args... args);

    std::vector<PersistentCall> _persistent;
    std::vector<Entry> _listeners;
    ListenerId _nextId = 1;
};

// Runs a listener, logging what it throws (defined with the engine).
void GuardEventListener(const std::function<void()>& call);

template <class... Args>
void EngineEvent<Args...>::GuardedCall(const Listener& listener, Args... args) {
    GuardEventListener([&] { listener(args...); });
}

}  // namespace blush
