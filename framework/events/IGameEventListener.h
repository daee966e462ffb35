#pragma once

namespace blush {

// Something a BaseGameEvent<T> calls when it is raised.
template <class T>
class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised(const T& item) = 0;
};

}  // namespace blush
