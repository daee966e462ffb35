#pragma once

#include <functional>
#include <utility>

namespace blush {

// A move-only handle that runs its release action once, when dropped or reset.
// Returned by every listener registration the engine holds for a caller.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> release) : _release(std::move(release)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : _release(std::exchange(other._release, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _release = std::exchange(other._release, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto release = std::exchange(_release, nullptr)) release();
    }
    // Keeps the registration for the life of its owner; the handle no longer releases it.
    void Detach() { _release = nullptr; }
    explicit operator bool() const { return static_cast<bool>(_release); }

private:
    std::function<void()> _release;
};

}  // namespace blush
